// Story triggers of the home make-over; the stories come with the decoration views.
#pragma once
#include <cstdint>

#include "framework/core/SubSystem.h"
#include "home/resources/StoryDataConfigManager.h"

class StorySubSystem : public Framework::GlobalSystem<StorySubSystem> {
 public:
  void InitStoryTrigger() { triggersStarted = true; }
  // Starts the story of a trigger for an id; the stories come with the decoration views, so none starts.
  bool TriggerStory(StoryTriggerType type, int32_t id) {
    (void)type;
    (void)id;
    return false;
  }
  bool triggersStarted = false;
};
