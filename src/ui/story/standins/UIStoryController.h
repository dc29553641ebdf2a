// Stand-in for the story dialogue window: it shows no line and ends each chain at once on its last row, so the
// chain's finish action still runs.
#pragma once
#include <unordered_set>

#include "framework/core/StandInCalls.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/IStoryDialogue.h"
#include "home/story/StorySubSystem.h"

class UIStoryController : public Home::Story::IStoryDialogue {
 public:
  void StartStory(const StoryDataConfig& row) override {
    Framework::StandInCalls::Note("UIStoryController.StartStory");
    const StoryDataConfig* last = &row;
    std::unordered_set<int32_t> seen{row.id};
    auto* table = StoryDataConfigManager::Instance();
    while (last->next_id > 0 && seen.insert(last->next_id).second) {
      const StoryDataConfig* next = table->GetStoryDataConfig(last->next_id);
      if (!next) break;
      last = next;
    }
    StorySubSystem::Instance()->StoryEnd(last);
  }
};
