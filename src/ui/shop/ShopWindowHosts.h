// What the shop rows ask of the windows that hold them: the shop window, the endless-shop window and the
// rewarded-video shop window implement these.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/media/Animator.h"
#include "monetisation/ShopRows.h"

class ShopDiscountCoinItem;

class IShopWindowHost {
 public:
  virtual ~IShopWindowHost() = default;
  // Removes the discounted bundle row from the list and releases it.
  virtual void RemoveDiscountItem(ShopDiscountCoinItem* item) = 0;
};

class IEndlessShopWindowHost {
 public:
  virtual ~IEndlessShopWindowHost() = default;
  // Rewards the chain's current step.
  virtual void OnReward(GiftBuyType type) = 0;
  // The current step was taken (its rewards window closed); `finished` when its list is done.
  virtual void OnTaken(bool finished) = 0;
  // Rewards the current step for `cost` diamonds when they are held, otherwise leads to the shop.
  virtual void OnBuyWithGold(int32_t cost) = 0;
  // The window object that runs the rows' delays and animation waits.
  virtual engine::Behaviour* RoutineHost() = 0;
  engine::Ref<engine::Animator> aniBubble;
  bool IsBubbleShowing = false;
};

class IRVShopWindowHost {
 public:
  virtual ~IRVShopWindowHost() = default;
  virtual void OnWatchRVShop(int32_t index) = 0;
  virtual engine::Behaviour* RoutineHost() = 0;
};
