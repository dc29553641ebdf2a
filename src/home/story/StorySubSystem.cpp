// The story triggers: the table, the match rules, the one-time record and the finish actions.
#include "home/story/StorySubSystem.h"

#include <algorithm>
#include <exception>

#include "framework/core/EventDispatcher.h"
#include "framework/core/WindowPort.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "home/RoomData.h"
#include "home/RoomManager.h"
#include "home/story/StoryLines.h"
#include "home/story/StoryPlayerName.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

namespace {


// Picks a story chain for a home event, records it as played and hands its first row to the story
// window. InitStoryTrigger must fill m_StoryTriggers first; TriggerStory and PlayDueStory then
// take a row from it and pass through Start, which records, commits and shows in that order.
// NoteDueNodeStories writes ids to the save's due list, and PlayDueStory later works that list
// off. When the window reports the end, StoryEnd runs the row's finish action, which may start the
// next chain. Without a main save, TriggerStory still plays stories but nothing is recorded.
StorageMain* MainSave() {
  if (!Framework::Manager<StorageManager>::HasInstance()) return nullptr;
  try {
    return StorageManager::Instance()->GetStorage<StorageMain>();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

// The room model owns the node.
bool IsNodeOwned(const Room& room, int32_t nodeId) {
  const RoomData* data = room.Data();
  return data && data->IsNodeOwned(nodeId);
}

}  // namespace

void StorySubSystem::InitStoryTrigger() {
  m_StoryTriggers.clear();
  StorageMain* main = MainSave();
  for (const auto& row : StoryDataConfigManager::Instance()->GetAllStoryData()) {
    if (row->triggerType == StoryTriggerType::None) continue;
    if (main && main->StoryData().FinishedStoryTrigger().Contains(row->id)) continue;
    // A played group blocks its other rows too; a storyGroup of 0 or less means the row belongs to
    // none.
    if (main && row->storyGroup > 0 && main->StoryData().FinishedStoryGroup().Contains(row->storyGroup)) continue;
    m_StoryTriggers[row->triggerType].push_back(row);
  }
}

// Null means the type had no row at the last rebuild; once its rows have played, the list is empty
// but not null. The pointer is to the live list, which Start shortens.
const std::vector<std::shared_ptr<StoryDataConfig>>* StorySubSystem::Candidates(StoryTriggerType type) const {
  auto it = m_StoryTriggers.find(type);
  return it == m_StoryTriggers.end() ? nullptr : &it->second;
}

// What param1 holds depends on the trigger type: a node, level or room id, or the row's own id;
// DefaultOpen and CloseNameUI ignore it.
bool StorySubSystem::Matches(const StoryDataConfig& row, int32_t param1) const {
  switch (row.triggerType) {
    case StoryTriggerType::None: return false;
    case StoryTriggerType::DefaultOpen:
    case StoryTriggerType::CloseNameUI: return true;
    case StoryTriggerType::RoomNode: {
      const auto& nodes = row.triggerData.RoomNodeID;
      // With nodes {3, 4}, param1 4 matches once 3 and 4 are both owned in the room; param1 5 does
      // not, whatever is owned.
      if (std::find(nodes.begin(), nodes.end(), param1) == nodes.end()) return false;
      Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
      return room && NodesOwned(row, *room);
    }
    case StoryTriggerType::CompleteTileLevel: return param1 == row.triggerData.LevelID;
    case StoryTriggerType::CloseBluePrintUI:
    case StoryTriggerType::Manual: return param1 == row.id;
    case StoryTriggerType::CloseCompareNewNOld:
    case StoryTriggerType::EnterRoom: return param1 == row.triggerData.RoomResID;
  }
  return true;
}

bool StorySubSystem::NodesOwned(const StoryDataConfig& row, const Room& room) const {
  const auto& nodes = row.triggerData.RoomNodeID;
  // Without this, the loop below would pass a row with no nodes as fully owned.
  if (nodes.empty()) return false;
  for (int32_t node : nodes)
    if (!IsNodeOwned(room, node)) return false;
  return true;
}

bool StorySubSystem::TriggerStory(StoryTriggerType type, int32_t param1) {
  auto it = m_StoryTriggers.find(type);
  if (it == m_StoryTriggers.end()) return false;
  auto& list = it->second;
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& row) { return Matches(*row, param1); });
  if (found == list.end()) return false;
  // The copy keeps the row alive and reachable, as erase destroys the list's pointer and
  // invalidates found.
  std::shared_ptr<StoryDataConfig> row = *found;
  list.erase(found);
  Start(std::move(row));
  return true;
}

// Taking the row by value matters: PlayDueStory passes an element of the very list that is erased
// from here. After TriggerStory the row is already out and the erase finds nothing.
void StorySubSystem::Start(std::shared_ptr<StoryDataConfig> row) {
  auto& list = m_StoryTriggers[row->triggerType];
  list.erase(std::remove(list.begin(), list.end(), row), list.end());
  CommonUtils::Log(TextFormat::Format("Begin trigger story {0}", row->id), ColorOfLog::magenta);
  if (MainSave()) {
    // Recorded and committed before the first line shows: leaving mid-story does not replay it. A chain that
    // asks for the name puts the default name in that commit, so a player who leaves before the name window
    // still has a name.
    Record(*row);
    const StoryDataConfig* last = Home::Story::LastLine(*row);
    if (last && last->finishActionType == StoryFinishActionType::PopUpNameUI) Home::Story::StoryPlayerName::EnsureStored();
    StorageManager::Instance()->SaveToLocal();
  }
  Show(*row);
  // Drops a handler left from an earlier story, so a handler for this chain has to be set after
  // the start.
  m_StoryEndHandler = nullptr;
}

void StorySubSystem::Record(const StoryDataConfig& row) {
  StorageMain* main = MainSave();
  if (!main) return;
  auto& record = main->StoryData();
  if (!record.FinishedStoryTrigger().Contains(row.id)) record.FinishedStoryTrigger().Add(row.id);
  if (row.storyGroup > 0 && !record.FinishedStoryGroup().Contains(row.storyGroup))
    record.FinishedStoryGroup().Add(row.storyGroup);
  while (record.DueStoryTrigger().Contains(row.id)) record.DueStoryTrigger().Remove(row.id);
}

void StorySubSystem::NameAnswered(const std::string* name) {
  const bool renamed = name && Home::Story::StoryPlayerName::Confirm(*name);
  // Commits only a changed name; closing the window, an empty entry or the same name writes
  // nothing.
  if (renamed && MainSave()) StorageManager::Instance()->SaveToLocal();
}

void StorySubSystem::NoteDueNodeStories(const Room& room) {
  StorageMain* main = MainSave();
  const auto* candidates = Candidates(StoryTriggerType::RoomNode);
  if (!main || !candidates) return;
  auto& due = main->StoryData().DueStoryTrigger();
  for (const auto& row : *candidates)
    if (NodesOwned(*row, room) && !due.Contains(row->id)) due.Add(row->id);
}

bool StorySubSystem::PlayDueStory() {
  StorageMain* main = MainSave();
  if (!main) return false;
  auto& due = main->StoryData().DueStoryTrigger();
  // Each pass starts a story or removes an id, so the loop ends. With due ids 7 and 9 and 7 no
  // longer a candidate, 7 is removed and 9 starts.
  while (due.Count() > 0) {
    const int32_t id = due[0];
    for (auto& [type, list] : m_StoryTriggers)
      for (const auto& row : list)
        if (row->id == id) {
          // Start changes the list being iterated, so the return must follow at once; Record takes
          // the id off the due list.
          Start(row);
          return true;
        }
    // Played already, or no longer in the table: nothing is due; the next commit drops it.
    due.Remove(id);
  }
  return false;
}

void StorySubSystem::Show(const StoryDataConfig& row) {
  if (dialogue_) dialogue_->StartStory(row);
}

void StorySubSystem::SetEndHandler(std::function<void()> h) {
  if (h) m_StoryEndHandler = std::move(h);
}

void StorySubSystem::StoryEnd(const StoryDataConfig* story) {
  if (!story) {
    CommonUtils::LogError("End a null story");
    return;
  }
  CommonUtils::Log(TextFormat::Format("story {0} end", story->id), ColorOfLog::magenta);
  const int32_t action = static_cast<int32_t>(story->finishActionType);
  if (action < 0 || action > 5) {
    CommonUtils::LogError(TextFormat::Format("Unhandled story end cond {0}", action));
    return;
  }
  switch (story->finishActionType) {
    case StoryFinishActionType::None: {
      // The handler is moved out and the member cleared before the call, so a handler that sets a
      // successor does not have it wiped afterwards.
      auto handler = std::move(m_StoryEndHandler);
      m_StoryEndHandler = nullptr;
      if (handler) handler();
      break;
    }
    case StoryFinishActionType::PopUpNameUI:
      // Without the name window the story goes on as if the player had closed it.
      if (!Framework::WindowPort::Open(kNameWindow)) {
        NameAnswered(nullptr);
        TriggerStory(StoryTriggerType::CloseNameUI, 0);
      }
      break;
    case StoryFinishActionType::CompareOldNNew:
      Framework::EventDispatcher::Instance()->DispatchEvent(kReviewEvent);
      break;
    case StoryFinishActionType::OpenActivityWindow: {
      const std::string& name = story->finishActionParam.window_name;
      if (name.empty()) {
        CommonUtils::LogError(TextFormat::Format("story {0} open null activity window", story->id));
        break;
      }
      try {
        Framework::WindowPort::Open(name, Framework::WindowHost::Activity);
      } catch (const std::exception& e) {
        CommonUtils::LogError(e.what());
      }
      break;
    }
    // These two end the story with no action here, and the end handler is not run.
    case StoryFinishActionType::PopUpBluePrint:
    case StoryFinishActionType::UnlockNewRoom: break;
  }
}

void StorySubSystem::DEBUG_StartStory(int32_t id) {
  if (const StoryDataConfig* row = StoryDataConfigManager::Instance()->GetStoryDataConfig(id)) Show(*row);
}
