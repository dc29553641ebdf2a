// Story character rows by character id, as far as the framework reads them.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"

struct StoryNpcDataJson {
  int32_t npcid = 0;
  int32_t gender = 0;
  std::string spine_name;  // the character's skeletal-animation asset
  std::string nameKey;
};

class StoryDataConfigManager : public Framework::Singleton<StoryDataConfigManager> {
 public:
  // Filled by the story table reader; a later row of one id replaces the earlier.
  void SetNpcRows(const std::vector<StoryNpcDataJson>& rows);
  // Null, with "Can't get story npc {0}" in the SDK error log, for an id without a row.
  const StoryNpcDataJson* GetNpcData(int32_t npcid) const;

 private:
  std::unordered_map<int32_t, StoryNpcDataJson> m_NpcData;
};
