// The weekly challenge of the triple-match mode; its rounds, collect items and rewards come with the mode's windows.
#pragma once
#include <cstdint>

#include "framework/core/SubSystem.h"

class WeeklyChallengeSystem : public Framework::GlobalSystem<WeeklyChallengeSystem>, public Framework::IInitable {
 public:
  void Init() override {}
  void Release() override { modelInited = false; }
  void InitModel() { modelInited = true; }
  // Opens the challenge's window when it is due; no round runs, so it never is.
  bool TryOpenView() { return false; }
  bool modelInited = false;
  int32_t CurCollectItemId = 0;  // the level item id the running week collects; 0 outside a week
};
