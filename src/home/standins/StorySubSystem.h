// Stand-in for the story triggers of the home make-over: there are no stories, so none starts.
#pragma once
#include <cstdint>

#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"
#include "home/resources/StoryDataConfigManager.h"

class StorySubSystem : public Framework::GlobalSystem<StorySubSystem> {
 public:
  void InitStoryTrigger() { Framework::StandInCalls::Note("StorySubSystem.InitStoryTrigger"); }
  // Starts the story of a trigger for an id; true when one started.
  bool TriggerStory(StoryTriggerType type, int32_t id) {
    (void)type;
    (void)id;
    Framework::StandInCalls::Note("StorySubSystem.TriggerStory");
    return false;
  }
};
