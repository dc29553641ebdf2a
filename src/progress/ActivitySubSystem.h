// Live activities; the activity list and entrances come with level progress.
#pragma once
#include "framework/core/SubSystem.h"

class ActivitySubSystem : public Framework::GlobalSystem<ActivitySubSystem> {
 public:
  void Init() { inited_ = true; }
  bool IsInited() const { return inited_; }

 private:
  bool inited_ = false;
};
