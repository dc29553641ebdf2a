// Stand-in for the level-start boosts: none acts at a level's start; its set-up and release are recorded.
#pragma once
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class TMatchLevelBoostSystem : public Framework::GlobalSystem<TMatchLevelBoostSystem>, public Framework::IInitable {
 public:
  void Init() override { Framework::StandInCalls::Note("TMatchLevelBoostSystem.Init"); }
  void Release() override { Framework::StandInCalls::Note("TMatchLevelBoostSystem.Release"); }
};
