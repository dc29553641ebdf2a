// The level-start boosts: at the level's start, the clock and the lightning the player switched on (or
// that an unlimited period grants) are each used one second later.
#pragma once
#include <cstdint>

#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"

class TMatchLevelBoostSystem : public Framework::GlobalSystem<TMatchLevelBoostSystem>, public Framework::IInitable {
 public:
  static constexpr int32_t kDelayMs = 1000;
  void Init() override;
  void Release() override;

 private:
  void StartBoost(bool switchedOn, int32_t unlimitedItem, int32_t boosterId);
  Framework::EventListener onStart_;
  bool listening_ = false;
};
