// Tutorial guides; the guides themselves come with level progress.
#pragma once
#include "framework/core/SubSystem.h"

class GuideSubSystem : public Framework::GlobalSystem<GuideSubSystem> {
 public:
  void Init() { inited = true; }
  bool inited = false;
};
