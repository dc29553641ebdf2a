// The chosen level carried into the match-3 scene, and the mission-chain counts carried back out.
#include "match3/MatchGameData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "match3/ConstData.h"

namespace MatchGame {

// Must run before the scene's CreateLevel, which reads CurLayout and leaves the board empty when
// it is null.
void MatchGameData::SetLevelLayout(int32_t lid) {
  CurLayout = GameResWrapper::GetLayoutData(lid);
  CurLevelID = lid;
}

void MatchGameData::SetPreItem(BlockType bt) {
  // FetchPreItems empties the list, so a type is a repeat only until the next fetch.
  if (std::find(m_PreItems.begin(), m_PreItems.end(), bt) != m_PreItems.end()) {
    engine::Debug::LogError("Repeat set pre item " + BlockTypeName(bt));
    return;
  }
  m_PreItems.push_back(bt);
}

void MatchGameData::SetCollectTargets(const std::vector<BlockType>& t) {
  m_CollectTargets.clear();
  for (BlockType bt : t) m_CollectTargets[bt] = 0;
}

void MatchGameData::ClearCollectCount() {
  // The keys stay, so the same targets count again from zero.
  for (auto& [bt, count] : m_CollectTargets) count = 0;
}

bool MatchGameData::CollectTarget(BlockType bt, int32_t count) {
  auto it = m_CollectTargets.find(bt);
  // FetchCollectResult empties the map, so every type is refused until targets are set again.
  if (it == m_CollectTargets.end()) return false;
  it->second += count;
  return true;
}

}  // namespace MatchGame
