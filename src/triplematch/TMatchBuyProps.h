// The rule of the booster buy popup: a bundle of `BoosterBuyLimit` pieces for that many times the price in
// the mode's coins, with the change reason of where it is bought (before a level, in a running level, or
// after its outcome).
#pragma once
#include <cstdint>

#include "analytics/QLBI.h"
#include "config/tables/GameConfigManager.h"

class TMatchBuyProps {
 public:
  using ItemConfig = Quenlow::Config::Game::ItemConfig;
  static constexpr int32_t kCoin = 50001;
  enum class Result : int32_t { Bought = 0, NotEnough = 1, Failed = 2 };

  static int32_t BuyCount();
  // Price × BuyCount; -1 for a bundle whose price does not fit a count.
  static int64_t Total(const ItemConfig& item);
  static QLBI::ItemChangeReasonArgs GetBI(uint32_t failReason);
  // Takes the coins and gives the bundle; NotEnough leaves everything as it was (the shop opens), and an add
  // that fails after the payment gives the coins back.
  static Result Buy(const ItemConfig& item, uint32_t failReason);
};
