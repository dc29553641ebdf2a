// What the story sub-system needs of the story window: play a chain from its first row. The window layer
// registers its implementation; it reports the chain's end back through StorySubSystem::StoryEnd.
#pragma once

class StoryDataConfig;

namespace Home::Story {

class IStoryDialogue {
 public:
  virtual ~IStoryDialogue() = default;
  virtual void StartStory(const StoryDataConfig& row) = 0;
};

}  // namespace Home::Story
