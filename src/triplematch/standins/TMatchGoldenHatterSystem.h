// Stand-in for the golden hatter: it drops no bonus items; its set-up and release are recorded.
#pragma once
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class TMatchGoldenHatterSystem : public Framework::GlobalSystem<TMatchGoldenHatterSystem>, public Framework::IInitable {
 public:
  void Init() override { Framework::StandInCalls::Note("TMatchGoldenHatterSystem.Init"); }
  void Release() override { Framework::StandInCalls::Note("TMatchGoldenHatterSystem.Release"); }
};
