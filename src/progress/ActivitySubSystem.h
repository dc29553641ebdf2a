// Live activities; the activity list and entrances come with level progress.
#pragma once
#include "framework/core/SubSystem.h"

class ActivitySubSystem : public Framework::GlobalSystem<ActivitySubSystem> {
 public:
  void Init() { inited_ = true; }
  bool IsInited() const { return inited_; }
  // No activity runs yet: no guide to run and nothing to pop up.
  bool ActivityDoGuide() { return false; }
  bool PopAtReturnHome() { return false; }
  bool PopUpActivity() { return false; }
  // No seasonal event counts levels yet.
  void LevelPassed(bool /*passed*/) {}

 private:
  bool inited_ = false;
};
