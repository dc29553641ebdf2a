// The shuffle booster on the board: draws the movable pieces into the middle of the screen and lays them out
// again, each pair trading cells.
#pragma once
#include <cstdint>
#include <vector>

#include "match3/boosters/LogicAniClock.h"
#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class GamePowerShuffle : public GameBaseObject {
 public:
  static constexpr const char* InputHolder = "GamePowerShuffle";
  // The hold on the input and the cells while the pieces are in the air.
  static constexpr const char* SwapHolder = "GamePowerShuffleSwap";
  static constexpr const char* ControllerPath = "Animations/Match/PowerShuffle";
  static constexpr int32_t ShrinkTime = 10;
  static constexpr int32_t ExpandTime = 10;
  static constexpr int32_t LifeFrames = 90;  // three seconds of logic frames

  explicit GamePowerShuffle(BlockType type) : GameBaseObject(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain&) override {}
  int32_t GetBoardPosX() const override { return 0; }
  int32_t GetBoardPosY() const override { return 0; }

  // The board's shuffle hands over the pairs: org[i] and norder[i] trade cells.
  void OnBeginShuffle(const std::vector<GameBaseObject*>& org, const std::vector<GameBaseObject*>& norder);
  void Shrink();
  void OnReceive() { Shrink(); }
  void OnEffect();
  bool IsHoldingBoard() const { return m_Holding; }

 private:
  // The pieces still on the board, by their ids in m_Org and m_Dest; null for one that went meanwhile.
  GameBaseObject* Live(int32_t id) const;
  engine::Vector3 Centre() const;
  void ShrinkStep();
  void ExpandStep();
  void Swap();
  // Gives back the input and the cells in the generation step.
  void FreeBoard();

  int32_t m_FrameCount = 0;
  std::vector<int32_t> m_Org, m_Dest;
  bool m_IsShrink = false;
  int32_t m_ShrinkStart = 0;
  bool m_IsExpand = false;
  int32_t m_ExpandStart = 0;
  bool m_Holding = false;  // OnBeginShuffle's holds are not yet given back
  MatchGameMain* m_Main = nullptr;
  LogicAniClock m_Clock;
};

}  // namespace MatchGame
