// One level-start boost button (lightning or clock): the count held, a tick while switched on, a buy tag
// when none is left, a lock below its unlock level, or the time left while unlimited. A tap switches the
// stored boost on or off, or opens the buy-props window when none is held.
#pragma once
#include <cstdint>
#include <string>

#include "config/tables/GameConfigManager.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class UITMatchBoostItem : public engine::Behaviour {
 public:
  void Awake() override;
  void Init(int32_t itemId);
  int32_t GetUnlockLevel() const;
  std::string GetItemId() const;
  bool GetUseItemStorage() const;
  void RefreshBoostItem();
  void LockBoostItem();
  void BoosetItemOnClick();
  // While unlimited: the time left, and the limited look once it has run out.
  void Update() override;

  bool m_itemIsInfinite = false;
  engine::Ref<engine::Text> m_infiniteTimeText;
  Quenlow::Config::Game::ItemConfig m_itemCfg;
  bool m_IsLighting = false;
  bool m_IsClock = false;

 private:
  void Show(const char* child, bool show);
  engine::Text* TextAt(const char* path) const;
  int64_t lastShownSeconds_ = -1;
};
