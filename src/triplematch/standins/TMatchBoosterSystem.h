// Stand-in for the in-level boosters: no booster is used in a level; its set-up and release are recorded.
#pragma once
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class TMatchBoosterSystem : public Framework::GlobalSystem<TMatchBoosterSystem>, public Framework::IInitable {
 public:
  void Init() override { Framework::StandInCalls::Note("TMatchBoosterSystem.Init"); }
  void Release() override { Framework::StandInCalls::Note("TMatchBoosterSystem.Release"); }
};
