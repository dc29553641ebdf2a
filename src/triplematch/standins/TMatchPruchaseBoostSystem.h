// Stand-in for the purchase-boost counters: nothing is counted; its set-up and release are recorded.
#pragma once
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class TMatchPruchaseBoostSystem : public Framework::GlobalSystem<TMatchPruchaseBoostSystem>, public Framework::IInitable {
 public:
  void Init() override { Framework::StandInCalls::Note("TMatchPruchaseBoostSystem.Init"); }
  void Release() override { Framework::StandInCalls::Note("TMatchPruchaseBoostSystem.Release"); }
};
