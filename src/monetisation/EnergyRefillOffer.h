// What the out-of-lives windows offer, without a window: a full refill for diamonds, a free refill by a
// rewarded video of the ad control row, and one video step of the energy-fill chain.
#pragma once
#include <cstdint>
#include <functional>

#include "economy/ResourceId.h"
#include "monetisation/StrategySubSystem.h"

class EnergyRefillOffer {
 public:
  enum class BuyResult { Bought, AlreadyFull, NeedDiamonds };

  // The currency a refill takes.
  static constexpr ResourceId kCurrency = ResourceId::Diamond;
  // The diamond price of a full refill (`EnergyGemPrice`).
  static int32_t Price();
  // Energy given by the free video: 0 without an energy video row, its bonus row, or a bonus of energy.
  static int32_t GetCurAdEnergyCount();
  // An energy video is configured and one can play now.
  static bool CanWatchVideo();
  // Full lives are not sold; too few diamonds buy nothing.
  static BuyResult BuyRefill();
  // Plays the energy video with its daily limit; `done(true)` once it was watched and granted.
  static void WatchVideo(std::function<void(bool)> done);
  // Plays the step's video without the daily limit; a watched one moves the chain on before `done(true)`.
  static void WatchFillStep(const EnergyFillStrategyJson& step, std::function<void(bool)> done);
};
