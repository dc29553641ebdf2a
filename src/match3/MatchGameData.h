// The chosen level carried into the match-3 scene, and the mission-chain counts carried back out.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/Manager.h"
#include "match3/BlockType.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

class MatchGameData : public Framework::Singleton<MatchGameData> {
 public:
  std::shared_ptr<MatchLayoutJson> CurLayout;
  int32_t CurLevelID = 0;
  bool UseEnergy = false;

  void SetLevelLayout(int32_t lid);
  // A repeat logs "Repeat set pre item {name}" and changes nothing.
  void SetPreItem(BlockType bt);
  std::vector<BlockType> FetchPreItems() { return std::exchange(m_PreItems, {}); }
  void SetWinChallengeItem(BlockType bt) { m_WinChallengeItems.push_back(bt); }
  std::vector<BlockType> FetchWinChallengeItems() { return std::exchange(m_WinChallengeItems, {}); }
  void SetCollectTargets(const std::vector<BlockType>& t);
  void ClearCollectCount();
  bool CollectTarget(BlockType bt, int32_t count);
  // Ordered by type so that callers walk the counts the same way on every run.
  std::map<BlockType, int32_t> FetchCollectResult() { return std::exchange(m_CollectTargets, {}); }
  std::map<BlockType, int32_t> QueryCollectCount() const { return m_CollectTargets; }

 private:
  std::vector<BlockType> m_PreItems;
  std::vector<BlockType> m_WinChallengeItems;
  std::map<BlockType, int32_t> m_CollectTargets;
};

}  // namespace MatchGame
