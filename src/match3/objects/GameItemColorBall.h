// The colour ball: a ball of one fixed colour that, when fired, marks every piece of its colour one every third
// logic frame and then matches them all at once. It never combines with other specials.
#pragma once
#include <cstdint>
#include <vector>

#include "match3/objects/GameItemBase.h"

namespace MatchGame {

class GameItemColorBall : public GameItemBase {
 public:
  static constexpr const char* LockHolder = "GameItemColorBall";
  static constexpr const char* InputHolder = "GameItemColorBall";

  explicit GameItemColorBall(BlockType type = BlockType::ColorBall) : GameItemBase(type) {
    m_LockBlocks.reserve(32);
    m_ExplodeList.reserve(32);
  }

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void OnTapped(MatchGameMain& main) override { OnFinalUse(main, this); }
  // Reports nothing; released early (the board rebuilt) it gives back what it held.
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;

  void OnFinalUse(MatchGameMain& main, GameBaseObject* obj);
  void Activate(MatchGameMain& main, bool delay, BlockType change_type);

  BlockType DestColor() const { return m_DestColor; }
  int32_t SmashFrameCount() const { return m_SmashFrameCount; }
  size_t MarkedCount() const { return m_ExplodeList.size(); }

 private:
  void UpdateSmash(MatchGameMain& main);

  int32_t m_SmashFrameCount = 0;
  BlockType m_DestColor = BlockType::Dummy;
  BlockType m_ChangeType = BlockType::Dummy;
  bool m_IsWaitTime = false;
  std::vector<int32_t> m_ExplodeList;  // piece ids
  bool m_Holds = false;  // the input and generator holds taken when it fired
  void ReleaseHolds(MatchGameMain& main);
};

}  // namespace MatchGame
