// The wallet side of boosters and pre-level items: bought with their row's price, unlocked with their first
// amount at their level, used before a level; each checks first, then changes the wallet and commits once.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "economy/ResourceId.h"

namespace Quenlow {
struct BoostDataJson;
}

class BoosterPurchase {
 public:
  enum class Outcome { Bought, TooFew, NoRow };
  // Spends the row's price (costType, costAmount) and grants its buyCount of the booster, in one commit on disk
  // before it returns; `bought` (may be empty) runs once the price is known to be paid, before the amounts
  // change. TooFew, nothing spent, when the wallet holds less than the price.
  static Outcome Buy(const Quenlow::BoostDataJson* row, const std::function<void()>& bought = nullptr);
  // Grants each of `ids` its first amount once its unlock level is reached, once ever (the save's booster
  // states remember it); `reason` is the item-change reason. The number unlocked; with `commit`, committed
  // when any was.
  static int32_t Unlock(std::initializer_list<int32_t> ids, int32_t level, int32_t reason, bool commit);
  // The pre-level items at the level's start window.
  static int32_t UnlockPreLevelItems(int32_t level);
  // A pre-level item taken into the level: one spent and counted for the offers.
  static void UsePreLevelItem(ResourceId item);
};
