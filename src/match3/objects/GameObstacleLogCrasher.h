// A straight log over several cells of a row or column from a start cell: every hit takes the far end, whose
// cell opens to falling pieces when its 15-frame shrink ends; hits during a shrink queue; at length 0 it goes.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class GameObstacleLogCrasher : public GameBaseObject {
 public:
  static constexpr int32_t ShrinkFrames = 15;  // half a second of logic frames
  explicit GameObstacleLogCrasher(BlockType type = BlockType::LogCrasher) : GameBaseObject(type) {}

  // data_sub_param "direction_length": 0 up, 1 right, 2 down, 3 left; it covers length + 1 cells.
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  int32_t GetBoardPosX() const override { return m_StartX; }
  int32_t GetBoardPosY() const override { return m_StartY; }
  void FrameEnd(MatchGameMain&) override { m_MatchedColor.clear(); }
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  // One hit per colour per logic frame, whatever the state.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  // One hit per hitter.
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) override;
  engine::Vector3 GetFlyToPos() const override;
  // The cells still drawn, pending hits included, beyond the start cell.
  int32_t GetCurSmashLevel() const override { return m_Length; }
  static void CacheRes(MatchGameMain& main, BlockType bt);

  // The unit step of a direction; (0, 0) for any other value.
  static std::pair<int32_t, int32_t> GetDir(int32_t dir);
  int32_t Dir() const { return m_Dir; }
  int32_t DestLen() const { return m_DestLen; }
  bool IsShrinking() const { return m_IsShrinking; }
  int32_t LogIndex() const { return m_LogIndex; }

 private:
  void InitShow();
  void UpdateSortingOrder();
  void StretchArt();
  void Shrink(MatchGameMain& main);
  void DoShrink(MatchGameMain& main);
  // The cell i steps from the start along the log.
  std::pair<int32_t, int32_t> CellAt(int32_t i) const;

  int32_t m_Dir = 0;
  int32_t m_Length = 0;
  int32_t m_StartX = 0, m_StartY = 0;
  std::vector<int32_t> m_SmashedIds;
  std::vector<BlockType> m_MatchedColor;
  bool m_IsShrinking = false;
  int32_t m_DestLen = 0;
  engine::Ref<engine::Animator> m_ClickAni;
  int32_t m_LogIndex = 0;
};

}  // namespace MatchGame
