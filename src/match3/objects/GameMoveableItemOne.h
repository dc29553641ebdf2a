// A one-cell piece that changes cells: it finds its own way down, waits until the way is clear, moves a cell
// at a time at a speed that grows with the distance and hands cells over as it goes; it also flies onto the
// board to a given cell.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/scene/ThrowCurve.h"
#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class BoardBlock;

enum class AppearOccupyType : int32_t { ReplaceLater = 0, OccupyFirst = 1 };

// Where an arriving piece lands and whether it takes the cell at once or when it lands.
struct AppearTarget {
  int32_t x = 0, y = 0;
  AppearOccupyType occupy_type = AppearOccupyType::OccupyFirst;
};

class GameMoveableItemOne : public GameBaseObject {
 public:
  using Cell = std::pair<int32_t, int32_t>;
  static constexpr int32_t NoGenPos = -100;

  explicit GameMoveableItemOne(BlockType type) : GameBaseObject(type) { m_Moveable = true; }

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void UpdateRenderPos(float dt) override;
  void SetInMask(bool is_in) override;
  engine::Vector3 GetFlyToPos() const override;

  // Gravity: the straight pass and a generator ask with true, the slanted pass with false.
  void TryDrop(MatchGameMain& main, bool is_straight);
  void AddMovePath(int32_t x, int32_t y) override;
  void BeginMove(MatchGameMain& main) override;
  void ResetMoveDis() override;
  void AddExtraGenDis(int32_t dis) override { m_MoveDistance += dis; }
  // The path is empty, or holds only the cell the piece is in.
  bool IsMoveDone() const;
  void SetXY(int32_t x, int32_t y) {
    BoardPosX = x;
    BoardPosY = y;
  }
  void SetGenPos(int32_t x, int32_t y) {
    m_GenX = x;
    m_GenY = y;
  }
  bool IsAtGenPos() const { return BoardPosX == m_GenX && BoardPosY == m_GenY; }
  void NotReleaseBlock() { m_NotReleaseBlock = true; }
  bool IsNotReleaseBlock() const { return m_NotReleaseBlock; }
  void FlyAppearTo(MatchGameMain& main, const AppearTarget& at);

  // Counts the piece for the level targets; OnTargetUpdateSuc follows when it counted.
  virtual void TryFinishTarget(MatchGameMain& main);
  virtual void OnTargetUpdateSuc(MatchGameMain&) {}
  // The fall has ended.
  virtual void OnMoveDone(MatchGameMain&) {}
  // A fall is planned.
  virtual void OnBeginMove(MatchGameMain&) {}

  const std::vector<Cell>& Path() const { return m_MovePath; }
  float MoveSpeed() const { return m_MoveSpeed; }
  float MovePercent() const { return m_MovePercent; }
  int32_t MoveDistance() const { return m_MoveDistance; }
  bool IsAppearing() const { return m_AppearTarget.has_value(); }
  float AppearVy() const { return m_AppearVy; }

 protected:
  // The piece stops where it is: released when it never left its generation position.
  void CancelFall(MatchGameMain& main, bool land);
  void ClearMove(MatchGameMain& main);
  void PlayLandAni();

  BoardBlock* Here(MatchGameMain& main) const;
  MatchGameMain* m_Main = nullptr;  // the board that owns the piece

 private:
  void SearchDropPath(MatchGameMain& main, bool is_straight);
  // Some path cell holds a resting, waiting or arriving piece: the way will not clear by itself.
  bool IsBlockedForGood(MatchGameMain& main) const;
  void CheckNextMove(MatchGameMain& main);
  void MoveStep(MatchGameMain& main);
  void AppearStep(MatchGameMain& main);
  void FinishAppear(MatchGameMain& main);
  void UnpauseCell(MatchGameMain& main, Cell c);
  void DropReservation(MatchGameMain& main);

  std::vector<Cell> m_MovePath;
  int64_t m_FrameCount = -1;
  Cell m_MoveOrg{0, 0};
  int32_t m_MoveDistance = 0;
  float m_MoveSpeed = 0;
  float m_MovePercent = 0;
  bool m_NotReleaseBlock = false;
  std::vector<Cell> m_PauseSlopeBlocks;
  int32_t m_GenX = NoGenPos, m_GenY = NoGenPos;
  std::optional<AppearTarget> m_AppearTarget;
  float m_AppearVy = 0;
  ThrowCurve m_CurveSim;
  // The cell that waits for this piece at the end of its path.
  std::optional<Cell> m_Reserved;
  bool m_AppearLocked = false;
  bool m_AppearFinishing = false;
  int32_t m_ShowImageAfterFrame = -1;  // the "image" child comes back in the drawn frame after this one
};

}  // namespace MatchGame
