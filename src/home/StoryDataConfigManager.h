// The story table "Configs/Home/storydata": its character rows by character id, as far as the framework
// reads them; the dialogue steps are checked and kept with the document until the stories read them.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/tables/PackagedTableDocument.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"

struct StoryNpcDataJson {
  int32_t npcid = 0;
  int32_t gender = 0;
  std::string spine_name;  // the character's skeletal-animation asset
  std::string nameKey;
  TABLE_COLUMNS(StoryNpcDataJson, npcid, gender, spine_name, nameKey);
};

class StoryDataConfigManager : public Framework::Singleton<StoryDataConfigManager>,
                               public Quenlow::Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/storydata";
  StoryDataConfigManager() : PackagedTableDocument(kAssetPath, "storydata", {"story", "npc"}) {}

  // Filled by the story table reader; a later row of one id replaces the earlier.
  void SetNpcRows(const std::vector<StoryNpcDataJson>& rows);
  // Null, with "Can't get story npc {0}" in the SDK error log, for an id without a row.
  const StoryNpcDataJson* GetNpcData(int32_t npcid) const;

 private:
  void OnDocument(const nlohmann::json& document) override;
  std::unordered_map<int32_t, StoryNpcDataJson> m_NpcData;
};
