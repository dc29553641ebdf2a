// The grounds under the pieces.
#include "match3/objects/GameObstacleGrass.h"

#include "match3/MatchGameMain.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
// Grass counts levels down and flower ground goes in one hit, but both follow the same course. A
// hit reaches LevelDown, which plays the effect, reports to the goals and hands the piece to the
// board for release; ReleaseBoardBlocks then refreshes the goal display and asks for the joins to
// be regrouped. A piece spawned with Appear keeps m_ShowBoard false while it grows, so
// UpdateConnector leaves its joins alone until a delayed call sets the flag. That call outlives
// the code that scheduled it, so it checks the board's serial and the piece in the cell before it
// touches anything.
constexpr const char* kGrassEffect = "Prefabs/MatchEffect/Grass_Effect";
constexpr const char* kFlowerEffect = "Prefabs/MatchEffect/FlowerGround_White_Effect";

// A join is shown with the child named by the neighbour's level, or hidden when there is none.
void ShowJoin(engine::GameObject* join, int32_t level) {
  Obstacle::Show(join, level >= 1);
  if (level >= 1) Obstacle::ShowOnlyChild(join, std::to_string(level));
}
}  // namespace

// ---- grass -----------------------------------------------------------------------------------------------

void GameObstacleGrass::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                             GameBaseObjectAppearState aps) {
  GameGroundItemOne::Init(main, x, y, data, aps);
  m_Board = &main;
  m_Level = data.data_param;
  UpdateLevel();
  if (aps != GameBaseObjectAppearState::Appear) return;
  m_ShowBoard = false;
  PlayAni("Generate");
  // The factory numbers the piece after Init: it is found again by its cell.
  MatchGameMain* board = &main;
  // The serial identifies the board as built now. If the board is rebuilt before the delay ends,
  // the numbers differ and the call does nothing, so it can't alter a piece of the next board.
  const uint32_t serial = main.BuildSerial();
  const int32_t cx = x, cy = y;
  GameObstacleGrass* self = this;
  main.DelayCall(
      [board, serial, cx, cy, self] {
        if (board->BuildSerial() != serial) return;
        // A grass released in the meantime is not touched; the redraw is asked for all the same.
        if (auto* g = dynamic_cast<GameObstacleGrass*>(Obstacle::KindAt(*board, cx, cy, BlockType::Grass)); g == self)
          g->m_ShowBoard = true;
        board->ReGroupGrass();
      },
      ConstData::LogicFramePerSecond);
  main.PlaySound("Sfx_grass_3");
  Obstacle::Show(Obstacle::Node(*this, "up"), false);
  Obstacle::Show(Obstacle::Node(*this, "right"), false);
}

void GameObstacleGrass::UpdateLevel() { Obstacle::ShowOnlyChild(View.get(), std::to_string(m_Level)); }

// An empty cell gives a null pointer, which dynamic_cast passes through, so "no grass" comes out
// as 0 and ShowJoin hides the join.
int32_t GameObstacleGrass::LevelAt(const MatchGameMain& main, int32_t x, int32_t y) {
  auto* g = dynamic_cast<GameObstacleGrass*>(Obstacle::KindAt(main, x, y, BlockType::Grass));
  return g ? g->m_Level : 0;
}

// A cell draws only its upper and right joins, so each border between two cells has one owner.
// Grass at (3, 4) reads the levels at (3, 5) and (4, 4); its left and lower borders belong to the
// grass at (2, 4) and (3, 3).
void GameObstacleGrass::UpdateConnector(const MatchGameMain& main) {
  if (!m_ShowBoard) return;
  ShowJoin(Obstacle::Node(*this, "up"), LevelAt(main, m_CurBoardX, m_CurBoardY + 1));
  ShowJoin(Obstacle::Node(*this, "right"), LevelAt(main, m_CurBoardX + 1, m_CurBoardY));
}

// Level 2 takes two hits: the first leaves level 1 and returns before the goal is touched, the
// second reaches 0, counts once and releases the piece. A further hit finds the level below 1 and
// stops, so the goal can't be counted twice.
void GameObstacleGrass::LevelDown(MatchGameMain& main) {
  if (m_Level < 1) return;
  main.PlaySound("Sfx_grass_2");
  const int32_t before = m_Level--;
  // The level is already 1 here, so a neighbour that reads LevelAt for its join gets the new value
  // and not 2.
  if (before == 2) main.ReGroupGrass();
  UpdateLevel();
  Obstacle::Effect(main, kGrassEffect, Obstacle::CellPos(m_CurBoardX, m_CurBoardY));
  if (m_Level != 0) return;
  main.GoalStepMng().TargetUpdate(BlockType::Grass);
  CurState = GameBaseObjectCurrentState::Disappearing;
  main.ReleaseGameItem(this);
}

// The level is set before the redraw is requested because the neighbours' joins read it through
// LevelAt. m_Board stays null until Init has run, and the redraw is then skipped.
void GameObstacleGrass::ResetFullBlood() {
  m_Level = 2;
  UpdateLevel();
  PlayAni("Generate");
  // Its own joins went with the level's redraw; the neighbours draw theirs towards level 2.
  if (m_Board) m_Board->ReGroupGrass();
}

void GameObstacleGrass::ReleaseBoardBlocks(MatchGameMain& main) {
  GameGroundItemOne::ReleaseBoardBlocks(main);
  if (main.IsReleasing) return;  // the whole board goes: nothing is counted or redrawn
  main.ReGroupGrass();
  main.GoalStepMng().TargetShowUpdate(BlockType::Grass);
}

void GameObstacleGrass::OnTapped(MatchGameMain& main) {
  PlayAni("Click");
  main.PlaySound("Sfx_grass_1");
}

// The fewer hits are left, the higher the result: level 2 gives 0.5 and level 1 gives 1. The test
// for 0 also keeps the division from running on a spent piece.
float GameObstacleGrass::SimItemResult(BlockType, int32_t, int32_t, int32_t) const {
  return m_Level > 0 ? 1.0f / static_cast<float>(m_Level) : 0.0f;
}

void GameObstacleGrass::CacheRes(MatchGameMain& main, BlockType) {
  Obstacle::CacheSounds(main, {"Sfx_grass_2", "Sfx_grass_1"});
  main.Factory().CacheRes(kGrassEffect);
}

// ---- flower ground ---------------------------------------------------------------------------------------

void GameObstacleFlowerGround::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                    GameBaseObjectAppearState aps) {
  GameGroundItemOne::Init(main, x, y, data, aps);
  if (aps != GameBaseObjectAppearState::Appear) return;
  m_ShowBoard = false;
  // Child "2" stands in while the ground grows, and the delayed call swaps it for child "1".
  Obstacle::Show(Obstacle::Node(*this, "2"), true);
  Obstacle::Show(Obstacle::Node(*this, "1"), false);
  PlayAni("Generate");
  MatchGameMain* board = &main;
  const uint32_t serial = main.BuildSerial();
  GameObstacleFlowerGround* self = this;
  main.DelayCall(
      [board, serial, x, y, self] {
        if (board->BuildSerial() != serial) return;
        // The captured pointer is only compared here. It is used further down only if the cell
        // still holds this very piece; otherwise the call ends without a redraw, unlike the grass.
        if (Obstacle::KindAt(*board, x, y, BlockType::FlowerGround) != self) return;
        Obstacle::Show(Obstacle::Node(*self, "2"), false);
        Obstacle::Show(Obstacle::Node(*self, "1"), true);
        self->m_ShowBoard = true;
        board->ReGroupFlowerGround();
      },
      ConstData::LogicFramePerSecond);
  Obstacle::Show(Obstacle::Node(*this, "up"), false);
  Obstacle::Show(Obstacle::Node(*this, "right"), false);
}

void GameObstacleFlowerGround::UpdateConnector(const MatchGameMain& main) {
  if (!m_ShowBoard) return;
  Obstacle::Show(Obstacle::Node(*this, "up"), Obstacle::KindAt(main, m_CurBoardX, m_CurBoardY + 1, BlockType::FlowerGround));
  Obstacle::Show(Obstacle::Node(*this, "right"), Obstacle::KindAt(main, m_CurBoardX + 1, m_CurBoardY, BlockType::FlowerGround));
}

// There is no level to run out, so the Disappearing state is what keeps a second hit from
// counting. It is set after ReleaseGameItem, which therefore has to leave the object usable until
// this method returns.
void GameObstacleFlowerGround::LevelDown(MatchGameMain& main) {
  if (CurState == GameBaseObjectCurrentState::Disappearing) return;
  Obstacle::Effect(main, kFlowerEffect, Obstacle::CellPos(m_CurBoardX, m_CurBoardY));
  main.ReleaseGameItem(this);
  main.GoalStepMng().TargetUpdate(BlockType::FlowerGround);
  CurState = GameBaseObjectCurrentState::Disappearing;
}

void GameObstacleFlowerGround::ReleaseBoardBlocks(MatchGameMain& main) {
  GameGroundItemOne::ReleaseBoardBlocks(main);
  if (main.IsReleasing) return;  // the whole board goes: nothing is counted or redrawn
  main.GoalStepMng().TargetShowUpdate(BlockType::FlowerGround);
  main.ReGroupFlowerGround();
}

float GameObstacleFlowerGround::SimItemResult(BlockType, int32_t, int32_t, int32_t) const {
  return CurState == GameBaseObjectCurrentState::Disappearing ? 0.0f : 1.0f;
}

void GameObstacleFlowerGround::CacheRes(MatchGameMain& main, BlockType) { main.Factory().CacheRes(kFlowerEffect); }

}  // namespace MatchGame
