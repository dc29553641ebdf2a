// The story sub-system: which dialogue chain plays when something happens at home, recorded so each plays once
// per player, handed to the story window, and the chain's finish action when the window reports its end.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/SubSystem.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/IStoryDialogue.h"

class Room;

class StorySubSystem : public Framework::GlobalSystem<StorySubSystem> {
 public:
  static constexpr const char* kNameWindow = "Story/UIYourName";
  static constexpr const char* kReviewEvent = "REVIEW_CUR_ROOM_DECOR";

  // Rebuilds the trigger table from the story table and the story save record.
  void InitStoryTrigger();
  // True when a story was found, recorded and started; the end handler is then empty. A chain that ends by
  // asking for the name is recorded with the default name, which the name window's answer may replace.
  bool TriggerStory(StoryTriggerType type, int32_t param1);
  // The name window's answer: the confirmed name (committed), or null when the player closed it.
  void NameAnswered(const std::string* name);
  // For a purchase, before its commit: the node stories of `room` whose nodes are all owned now are recorded as
  // due, so that the purchase's commit keeps them until they play.
  void NoteDueNodeStories(const Room& room);
  // Starts the first due story that has not played; true when one started.
  bool PlayDueStory();
  // A null handler is ignored and the stored one stays.
  void SetEndHandler(std::function<void()> h);
  // Runs the finish action of the row on which the chain closed.
  void StoryEnd(const StoryDataConfig* story);
  // Starts a row in the story window at once, with no rule or bookkeeping; an unknown id starts nothing.
  void DEBUG_StartStory(int32_t id);

  bool IsShowing() const { return isShowing_; }
  void SetIsShowing(bool v) { isShowing_ = v; }

  // The story window the chains play in; without one a chain is recorded but shown nowhere.
  void SetDialogue(std::shared_ptr<Home::Story::IStoryDialogue> dialogue) { dialogue_ = std::move(dialogue); }

  // The rows that can still fire for a type, in table order.
  const std::vector<std::shared_ptr<StoryDataConfig>>* Candidates(StoryTriggerType type) const;

 private:
  bool Matches(const StoryDataConfig& row, int32_t param1) const;
  bool NodesOwned(const StoryDataConfig& row, const Room& room) const;
  // Takes the row out of the candidates, records it and shows it.
  void Start(std::shared_ptr<StoryDataConfig> row);
  // The row and its group as played, and no longer due; committed by the caller.
  void Record(const StoryDataConfig& row);
  void Show(const StoryDataConfig& row);

  bool isShowing_ = false;
  std::map<StoryTriggerType, std::vector<std::shared_ptr<StoryDataConfig>>> m_StoryTriggers;
  std::function<void()> m_StoryEndHandler;
  std::shared_ptr<Home::Story::IStoryDialogue> dialogue_;
};
