// The story table and its character rows.
#include "home/StoryDataConfigManager.h"

#include "sdk/util/DebugUtil.h"

// Turns the "npc" part of the story document into a map by npcid, which GetNpcData searches.
// Loading replaces the whole map, so pointers handed out by GetNpcData do not survive the next
// SetNpcRows.
void StoryDataConfigManager::SetNpcRows(const std::vector<StoryNpcDataJson>& rows) {
  m_NpcData.clear();
  for (const auto& row : rows) m_NpcData[row.npcid] = row;
}

const StoryNpcDataJson* StoryDataConfigManager::GetNpcData(int32_t npcid) const {
  auto it = m_NpcData.find(npcid);
  if (it != m_NpcData.end()) return &it->second;
  QuenlowSDK::DebugUtil::LogError("Can't get story npc {0}", npcid);
  return nullptr;
}

void StoryDataConfigManager::OnDocument(const nlohmann::json& document) {
  SetNpcRows(Quenlow::Config::BindTable<StoryNpcDataJson>(document.at("npc")));
}
