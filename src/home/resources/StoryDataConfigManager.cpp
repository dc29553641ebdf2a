// The story table and its character rows.
#include "home/resources/StoryDataConfigManager.h"

#include <charconv>
#include <stdexcept>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace {

// Strict reading: the entire text must be one number that fits 32 bits. Errors are thrown, so that
// the caller can leave out the row concerned.
int32_t Whole(std::string_view text) {
  int32_t value = 0;
  std::string_view t = text;
  // std::from_chars does not take a leading plus, so it is removed first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // "12a" stops at the a with ptr short of the end, and 2147483648 sets ec; both are refused, as
  // is an empty text.
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a whole number");
  return value;
}

// Returns a reference into root, so root must outlive its use. A missing list is an error here,
// not an empty table.
const nlohmann::json& List(const nlohmann::json& root, const char* key) {
  auto it = root.find(key);
  if (it == root.end()) throw std::invalid_argument(std::string("storydata: the list \"") + key + "\" is missing");
  if (!it->is_array()) throw std::invalid_argument(std::string("storydata: \"") + key + "\" must be a list of rows");
  return *it;
}

// A story whose steps lead back to one they passed never ends: its dialogue would play for ever. Each loop is
// one error line naming the step where it closes; its steps and every step leading into it are left out, so
// play goes on without that story.
void LeaveOutLoops(std::vector<std::shared_ptr<StoryDataConfig>>& all,
                   std::unordered_map<int32_t, std::shared_ptr<StoryDataConfig>>& byId) {
  enum class Mark { Ends, Loops };
  std::unordered_map<int32_t, Mark> known;
  // Walks the chain from each row. Steps judged by an earlier walk are in known, so no step is
  // followed twice.
  for (const auto& start : all) {
    std::vector<int32_t> path;
    std::unordered_map<int32_t, size_t> onPath;
    int32_t id = start->id;
    Mark mark = Mark::Ends;
    for (;;) {
      // Meeting a judged step passes its mark to this whole path, which is how steps leading into
      // a known loop are left out too.
      if (auto k = known.find(id); k != known.end()) {
        mark = k->second;
        break;
      }
      auto row = byId.find(id);
      if (row == byId.end()) break;  // a next id without a row ends the story there
      // For 1 > 2 > 3 > 2 the path is 1, 2, 3 and step 2 was seen at index 1, so the line names
      // the loop as 2 > 3 > 2 without the lead-in 1.
      if (auto seen = onPath.find(id); seen != onPath.end()) {
        std::string through;
        for (size_t i = seen->second; i < path.size(); ++i) through += std::to_string(path[i]) + " > ";
        engine::Debug::LogError(TextFormat::Format(
            "{0}: the story step {1} leads back to itself ({2}{1}); the story is left out",
            StoryDataConfigManager::kAssetPath, id, through));
        mark = Mark::Loops;
        break;
      }
      onPath.emplace(id, path.size());
      path.push_back(id);
      if (row->second->next_id <= 0) break;
      id = row->second->next_id;
    }
    // The whole path takes the mark, lead-in included: in that example step 1 is dropped along
    // with 2 and 3.
    for (int32_t step : path) known[step] = mark;
  }
  // Both containers are cleaned alike, so a story can't be listed in one and missing in the other.
  std::erase_if(all, [&](const auto& row) { return known[row->id] == Mark::Loops; });
  std::erase_if(byId, [&](const auto& entry) { return known[entry.first] == Mark::Loops; });
}

}  // namespace

// Throws when a parameter that must be a number is not one; InitConfigsFromText catches that for
// each row.
void StoryDataConfig::Init(const StoryDataJson& data) {
  id = data.id;
  next_id = data.next_id;
  triggerType = static_cast<StoryTriggerType>(data.triggerType);
  // Reset first, because RoomNodeID is appended to and would otherwise keep nodes from an earlier
  // Init.
  triggerData = TriggerData{};
  switch (triggerType) {
    case StoryTriggerType::CloseCompareNewNOld:
    case StoryTriggerType::EnterRoom:
      triggerData.RoomResID = Whole(data.triggerParam);
      break;
    case StoryTriggerType::CompleteTileLevel:
      triggerData.LevelID = Whole(data.triggerParam);
      break;
    case StoryTriggerType::RoomNode: {
      std::string_view rest = data.triggerParam;
      while (true) {
        auto at = rest.find(',');
        // "101,102" gives 101 and then 102. Without a comma the whole rest is read as one number,
        // and a trailing comma leaves an empty piece, which Whole refuses.
        triggerData.RoomNodeID.push_back(Whole(rest.substr(0, at)));
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
      }
      break;
    }
    // The other trigger types ignore their parameter, so odd text there is no error.
    default:
      break;
  }
  finishActionType = static_cast<StoryFinishActionType>(data.stepFinishActionType);
  finishActionParam = FinishActionData{};
  if (finishActionType == StoryFinishActionType::OpenActivityWindow)
    finishActionParam.window_name = data.stepFinishActionParam;
  else if (finishActionType == StoryFinishActionType::PopUpBluePrint)
    finishActionParam.next_story = Whole(data.stepFinishActionParam);
  npc_id = data.npc_id;
  emotion_id = data.emotion_id;
  position = data.position;
  dialogueBox = data.dialogueBox;
  can_skip = data.skip;
  text_key = data.en;
  storyGroup = data.storyGroup;
  storyRoomRes = data.storyRoomRes;
  storyRoom = data.storyRoom;
  opposite_npc = data.opposite_npc;
  opposite_emotion_id = data.opposite_emotion_id;
}

void StoryDataConfigManager::InitConfigs() {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(kAssetPath);
  if (!asset || asset->text.empty()) {
    // Returns before anything is touched: tables from an earlier load stay, and loaded_ keeps its
    // value.
    engine::Debug::LogError("Load storydata error!");
    return;
  }
  InitConfigsFromText(asset->text);
}

// Everything is built in local containers and moved into the members at the end. A malformed
// document throws before that and leaves the previous tables as they were.
void StoryDataConfigManager::InitConfigsFromText(const std::string& text) {
  auto root = engine::ParseJsonText(text);
  if (!root.is_object()) throw std::invalid_argument("storydata must be a JSON object");
  auto rows = Quenlow::Config::BindTable<StoryDataJson>(List(root, "story"));
  auto npcs = Quenlow::Config::BindTable<StoryNpcDataJson>(List(root, "npc"));

  std::vector<std::shared_ptr<StoryDataConfig>> all;
  std::unordered_map<int32_t, std::shared_ptr<StoryDataConfig>> byId;
  all.reserve(rows.size());
  for (const auto& row : rows) {
    // Caught for each row, so one bad row costs a warning and not the whole table.
    try {
      auto config = std::make_shared<StoryDataConfig>();
      config->Init(row);
      all.push_back(config);
      // emplace keeps the first row of an id, so lookups by id give that one. The later row is
      // already in the list at this point and stays there.
      if (!byId.emplace(row.id, config).second)
        throw std::invalid_argument(TextFormat::Format("the id {0} is used twice", row.id));
    } catch (const std::exception& e) {
      CommonUtils::LogWarning(TextFormat::Format("Story {0} got error", row.id));
      CommonUtils::LogWarning(e.what());
    }
  }
  // Needs both containers complete, since a step may lead to a row further down the table.
  LeaveOutLoops(all, byId);
  AllStoryConfigs = std::move(all);
  m_StoryConfigs = std::move(byId);
  SetNpcRows(npcs);
  loaded_ = true;
  CommonUtils::Log("Storydata config init suc");
}

// The manager keeps ownership; the pointer must not be held across another load, which replaces
// the map.
const StoryDataConfig* StoryDataConfigManager::GetStoryDataConfig(int32_t id) const {
  auto it = m_StoryConfigs.find(id);
  if (it != m_StoryConfigs.end()) return it->second.get();
  QuenlowSDK::DebugUtil::LogError("Can't get story config data {0}", id);
  return nullptr;
}

void StoryDataConfigManager::SetNpcRows(const std::vector<StoryNpcDataJson>& rows) {
  m_NpcData.clear();
  // Here the last row of an id wins, unlike the story rows, where the first one does.
  for (const auto& row : rows) m_NpcData[row.npcid] = row;
}

// The pointer leads into the map and ends with the next SetNpcRows, which clears it.
const StoryNpcDataJson* StoryDataConfigManager::GetNpcData(int32_t npcid) const {
  auto it = m_NpcData.find(npcid);
  if (it != m_NpcData.end()) return &it->second;
  QuenlowSDK::DebugUtil::LogError("Can't get story npc {0}", npcid);
  return nullptr;
}
