// Story triggers of the home make-over; the stories come with the decoration views.
#pragma once
#include "framework/core/SubSystem.h"

class StorySubSystem : public Framework::GlobalSystem<StorySubSystem> {
 public:
  void InitStoryTrigger() { triggersStarted = true; }
  bool triggersStarted = false;
};
