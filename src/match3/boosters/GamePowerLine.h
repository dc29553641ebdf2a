// The plane and the vertical rocket boosters on the board: each sweeps one line of cells, one cell per logic
// frame, with the line and the board's input locked until it is past the board.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "match3/boosters/LogicAniClock.h"
#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class BoardBlock;

class GamePowerLine : public GameBaseObject {
 public:
  static constexpr float FLY_SPEED = 1.0f;
  static constexpr int32_t OutFrames = 30;

  using GameBaseObject::GameBaseObject;
  int32_t GetBoardPosX() const override { return m_CurBoardX; }
  int32_t GetBoardPosY() const override { return m_CurBoardY; }
  void ReleaseBoardBlocks(MatchGameMain&) override {}
  bool IsOut() const { return m_IsOut; }

 protected:
  // Takes the input and every cell of the line that is no hole.
  void LockLine(MatchGameMain& main, bool vertical, int32_t line, const char* holder);
  // One logic frame of the sweep along x (or y when vertical); cells at limit and beyond are past the board.
  void SweepStep(MatchGameMain& main, bool vertical, int32_t limit, const char* holder);
  // Gives the input and the cells back once the sweep is past the board.
  virtual void OnOut(MatchGameMain& main, const char* holder);
  void SmashFoward(MatchGameMain& main, int32_t x, int32_t y);
  void SmashBack(MatchGameMain& main, int32_t x, int32_t y);
  void Place(engine::Vector3 p);

  int32_t m_CurBoardX = 0, m_CurBoardY = 0;
  int32_t m_FrameCount = 0;
  std::vector<BoardBlock*> m_LockBlocks;
  bool m_IsOut = false;
  engine::Vector3 m_Last;
  engine::Vector3 m_LogicPos;
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> m_SmashItem;
  std::set<std::pair<int32_t, int32_t>> m_ForwardBlock;
  LogicAniClock m_Clock;
};

// The plane: flies in, then sweeps its row from column -6 to the right.
class GamePowerHorizon : public GamePowerLine {
 public:
  static constexpr const char* Holder = "GamePowerHorizon";
  static constexpr const char* ControllerPath = "Animations/Match/PowerHorizon";
  static constexpr int32_t FlyInFrames = 60;

  explicit GamePowerHorizon(BlockType type) : GamePowerLine(type) {}
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void UpdateRenderPos(float dt) override;

 private:
  void ShowParts(bool show);
  int32_t m_MoveFrameCount = 0;
  int32_t m_HiddenAtFrame = -1;  // drawn frame in which the parts were hidden for one drawn frame
};

// The vertical booster: waits for its animation's "FlyGo", then sweeps its column from the start height up.
class GamePowerVertical : public GamePowerLine {
 public:
  static constexpr const char* Holder = "GamePowerVertical";
  static constexpr const char* ControllerPath = "Animations/Match/PowerVertical";

  explicit GamePowerVertical(BlockType type) : GamePowerLine(type) {}
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;

  // Animation events of the template.
  void EnterReady() { m_Clock.Play("Open"); }
  void FlyGo() { CurState = GameBaseObjectCurrentState::Smashing; }

 protected:
  void OnOut(MatchGameMain& main, const char* holder) override;
};

}  // namespace MatchGame
