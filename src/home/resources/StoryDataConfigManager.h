// The story table "Configs/Home/storydata": dialogue steps with their trigger and finish-action parameters
// parsed, and the characters by id.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"

enum class StoryTriggerType : int32_t {
  None = 0, DefaultOpen = 1, RoomNode = 2, CloseNameUI = 3, CompleteTileLevel = 4, CloseBluePrintUI = 5,
  CloseCompareNewNOld = 6, EnterRoom = 7, Manual = 8
};

enum class StoryFinishActionType : int32_t {
  None = 0, PopUpNameUI = 1, PopUpBluePrint = 2, CompareOldNNew = 3, UnlockNewRoom = 4, OpenActivityWindow = 5
};

struct StoryDataJson {
  int32_t id = 0;
  int32_t next_id = 0;
  int32_t triggerType = 0;
  std::string triggerParam;
  int32_t npc_id = 0;
  std::string emotion_id;
  int32_t position = 0;
  int32_t opposite_npc = 0;
  std::string opposite_emotion_id;
  int32_t dialogueBox = 0;
  bool skip = false;
  std::string en;
  int32_t stepFinishActionType = 0;
  std::string stepFinishActionParam;
  int32_t storyGroup = 0;
  int32_t storyRoomRes = 0;
  int32_t storyRoom = 0;
  TABLE_COLUMNS(StoryDataJson, id, next_id, triggerType, triggerParam, npc_id, emotion_id, position, opposite_npc,
                opposite_emotion_id, dialogueBox, skip, en, stepFinishActionType, stepFinishActionParam, storyGroup,
                storyRoomRes, storyRoom);
};

struct StoryNpcDataJson {
  int32_t npcid = 0;
  int32_t gender = 0;
  std::string spine_name;  // the character's skeletal-animation asset
  std::string nameKey;
  TABLE_COLUMNS(StoryNpcDataJson, npcid, gender, spine_name, nameKey);
};

class StoryDataConfig {
 public:
  struct TriggerData {
    std::vector<int32_t> RoomNodeID;
    int32_t LevelID = 0;
    int32_t RoomResID = 0;
  };
  struct FinishActionData {
    int32_t next_story = 0;
    std::string window_name;
  };

  int32_t id = 0;
  int32_t next_id = 0;
  StoryTriggerType triggerType = StoryTriggerType::None;
  TriggerData triggerData;
  int32_t npc_id = 0;
  std::string emotion_id;
  int32_t opposite_npc = 0;
  std::string opposite_emotion_id;
  int32_t position = 0;
  int32_t dialogueBox = 0;
  bool can_skip = false;
  std::string text_key;
  StoryFinishActionType finishActionType = StoryFinishActionType::None;
  FinishActionData finishActionParam;
  int32_t storyGroup = 0;
  int32_t storyRoomRes = 0;
  int32_t storyRoom = 0;

  // Throws std::invalid_argument for a parameter that its type reads as a whole number and is not one.
  void Init(const StoryDataJson& data);
};

class StoryDataConfigManager : public Framework::Singleton<StoryDataConfigManager> {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/storydata";

  // Reads the asset; a missing or empty one logs "Load storydata error!" and changes nothing.
  void InitConfigs();
  // Throws, keeping the rows held before, unless the text is one object with the lists "story" and "npc" of
  // row objects. A story row whose parameter cannot be read is left out with two warning lines.
  void InitConfigsFromText(const std::string& text);
  bool IsLoaded() const { return loaded_; }
  const char* AssetPath() const { return kAssetPath; }

  const std::vector<std::shared_ptr<StoryDataConfig>>& GetAllStoryData() const { return AllStoryConfigs; }
  // Null, with "Can't get story config data {0}" in the SDK error log, for an id without a row.
  const StoryDataConfig* GetStoryDataConfig(int32_t id) const;
  // Null, with "Can't get story npc {0}" in the SDK error log, for an id without a row.
  const StoryNpcDataJson* GetNpcData(int32_t npcid) const;
  // Replaces the character rows; a later row of one id replaces the earlier.
  void SetNpcRows(const std::vector<StoryNpcDataJson>& rows);

 private:
  std::vector<std::shared_ptr<StoryDataConfig>> AllStoryConfigs;
  std::unordered_map<int32_t, std::shared_ptr<StoryDataConfig>> m_StoryConfigs;
  std::unordered_map<int32_t, StoryNpcDataJson> m_NpcData;
  bool loaded_ = false;
};
