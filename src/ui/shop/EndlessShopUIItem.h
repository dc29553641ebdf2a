// One step of the endless shop: free, for real money or for diamonds, taken in order; later steps are locked.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "monetisation/ShopRows.h"
#include "ui/shop/ShopWindowHosts.h"

// Drives the nodes of one shop step and passes its taps to the window host. Init() must come
// first, as it binds the nodes and loads the row; UpdateState() then compares _index with the
// current step to set the lock and buttons. Release() detaches the buy buttons and expires
// callbacks still pending.
class EndlessShopUIItem {
 public:
  ~EndlessShopUIItem();
  void Init(engine::GameObject* go, int32_t shopListIndex, int32_t index, IEndlessShopWindowHost* parent,
            const EndlessShopListJson& data);
  void UpdateState();
  void OnRewarded();
  bool IsReward() const;
  void FlyOut();
  void Release();

  void OnRewardBagClicked();
  void OnBtnFreeClicked();
  void OnBtnBuyWithMoneyClicked();
  void OnBtnBuyWithGoldClicked();
  void ShowTipOnLocked();

  bool IsItemRewarded() const { return m_IsItemRewarded; }
  bool Locked() const { return _lock; }

  int32_t shopID = 0;
  int32_t _index = 0;

 private:
  void ShowRewards();
  void Bind(engine::GameObject* button, void (EndlessShopUIItem::*handler)());

  IEndlessShopWindowHost* _parent = nullptr;
  engine::Ref<engine::GameObject> _go;
  // Empty when the step's list index has no config row; the tap handlers that need it check first.
  std::optional<EndlessShopDiscountJson> discountData;
  bool _lock = true;
  EndlessShopListJson shopListData;
  engine::Ref<engine::GameObject> objBtnFree, objBtnBuyMoney, objBtnBuyGold, objFinished;
  engine::Ref<engine::Text> txtCoinCost, txtMoneyCost;
  engine::Ref<engine::GameObject> objBubbleBox;
  std::vector<engine::Ref<engine::GameObject>> objRewards;
  bool m_IsItemRewarded = false;
  bool m_Buying = false;
  // Callbacks keep weak copies of this token to learn whether the item still stands.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
