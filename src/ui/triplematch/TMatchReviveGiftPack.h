// The revive gift pack shown inside a revive popup: the coins large, the other items, the discount tag and
// the store price; buying it grants the pack and frees the popup's next continue.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "triplematch/TMatchReviveModel.h"

class TMatchReviveGiftPack : public engine::Behaviour {
 public:
  static constexpr const char* kAsset = "Prefabs/UI/TMatch/UITMatchMain/UIReviveGift";

  void Awake() override;
  // False, showing nothing, when the model has no pack to show.
  bool Init(int32_t showReason);
  void OnBuyClick();
  void OnBuySuccess();
  void OnDisable() override { Hidden(); }
  void OnDestroy() override { Hidden(); }

  int32_t m_showReason = 0;
  engine::Ref<engine::GameObject> m_descText, m_tagText, _discountTag, m_reviveTypeImage, m_coinText, m_itemsGroup,
      m_item1, m_buyText;
  engine::Ref<engine::Button> m_buyButton;
  std::optional<TMatchReviveModel::ReviveGiftPack> m_reviveGiftpack;
  std::vector<engine::Ref<engine::GameObject>> _itemList;
  bool _buySuccess = false;

 private:
  void InitViewData();
  void UpdateDes();
  void UpdateGift();
  void BuySuccess();
  void Hidden();
  bool shown_ = false;
  bool hidden_ = false;
};
