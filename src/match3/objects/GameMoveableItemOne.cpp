// A one-cell piece that changes cells.
#include "match3/objects/GameMoveableItemOne.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "match3/BoardBlock.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/GameMatchItem.h"

namespace MatchGame {

namespace {
using S = GameBaseObjectCurrentState;

bool IsMovingState(S s) { return s == S::Moving || s == S::PendingMove; }

engine::Vector3 CellPos(int32_t x, int32_t y) { return engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f); }

// Speeds are in cells per logic frame. From rest a piece covers 0.3, 0.6, 0.9 and 1.2 of the first
// cell, carries 0.2 into the next and goes on at 0.4, then 0.5, then 0.6.
constexpr float kStartSpeed = 0.3f;
constexpr float kSpeedStep = 0.1f;
constexpr float kMaxSpeed = 0.6f;
// Just below a half, so a sum of 0.5 that comes out slightly short still changes the cell.
constexpr float kCellChange = 0.499f;
// Lies between the steps 0.4 and 0.5: from a start at 0.3, a fall of one cell lands with the small
// jump and one of two or more with the big one.
constexpr float kBigJumpSpeed = 0.49f;
// Sums of tenths land a hair under 1 in single precision.
constexpr float kStepEnd = 1.0f - 1e-5f;
}  // namespace

void GameMoveableItemOne::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson&, GameBaseObjectAppearState aps) {
  m_Main = &main;
  SetXY(x, y);
  MoveToImmediately(CellPos(x, y));
  if (aps != GameBaseObjectAppearState::Hold) return;
  // Outside the board only colour pieces would register; the factory refuses those, so none does.
  if (BoardBlock* bb = main.GetBlock(x, y)) bb->RegisterOnBlockObject(this);
}

engine::Vector3 GameMoveableItemOne::GetFlyToPos() const { return CellPos(BoardPosX, BoardPosY); }

BoardBlock* GameMoveableItemOne::Here(MatchGameMain& main) const { return main.GetBlock(BoardPosX, BoardPosY); }

// True also when the last cell of the path is the one already entered: from (2,5) to (2,4) the
// piece is registered in (2,4) from the middle of the step, while the path still holds that cell.
bool GameMoveableItemOne::IsMoveDone() const {
  return m_MovePath.empty() || (m_MovePath.size() == 1 && m_MovePath[0] == Cell(BoardPosX, BoardPosY));
}

void GameMoveableItemOne::AddMovePath(int32_t x, int32_t y) {
  m_MovePath.emplace_back(x, y);
  ++m_MoveDistance;
}

void GameMoveableItemOne::BeginMove(MatchGameMain& main) {
  CurState = S::PendingMove;
  m_MoveDistance = static_cast<int32_t>(m_MovePath.size());
  OnBeginMove(main);
}

void GameMoveableItemOne::ResetMoveDis() {
  m_MoveDistance = 0;
  m_MovePercent = 0;
}

// Lifts a pause if this piece set it, and removes one entry per lift, so each PauseSlopeCall(true)
// is matched by one false.
void GameMoveableItemOne::UnpauseCell(MatchGameMain& main, Cell c) {
  auto it = std::find(m_PauseSlopeBlocks.begin(), m_PauseSlopeBlocks.end(), c);
  if (it == m_PauseSlopeBlocks.end()) return;
  if (BoardBlock* bb = main.GetBlock(c.first, c.second)) bb->PauseSlopeCall(false);
  m_PauseSlopeBlocks.erase(it);
}

void GameMoveableItemOne::DropReservation(MatchGameMain& main) {
  if (!m_Reserved) return;
  // The cell may have been promised to another piece since, and that promise must stand.
  if (BoardBlock* bb = main.GetBlock(m_Reserved->first, m_Reserved->second); bb && bb->WaitingObject() == this)
    bb->SetWaitingObj(nullptr);
  m_Reserved.reset();
}

// Gives back all that a planned fall holds on the board. CurState and the drawn position are left
// for the caller to settle.
void GameMoveableItemOne::ClearMove(MatchGameMain& main) {
  m_MovePath.clear();
  for (Cell c : m_PauseSlopeBlocks)
    if (BoardBlock* bb = main.GetBlock(c.first, c.second)) bb->PauseSlopeCall(false);
  m_PauseSlopeBlocks.clear();
  DropReservation(main);
  ResetMoveDis();
}

// Walks from the current cell, taking the first open direction of DropDirs each time, without
// going back on a choice, until none is open. It appends to m_MovePath, so the old path has to be
// cleared first.
void GameMoveableItemOne::SearchDropPath(MatchGameMain& main, bool is_straight) {
  const bool slants = ConstData::IsItem(ObjectType) || ConstData::IsMatchItem(ObjectType);
  int32_t cx = BoardPosX, cy = BoardPosY;
  while (true) {
    bool stepped = false;
    for (ConnectDirection dir : ConstData::DropDirs) {
      const bool straight = dir == ConnectDirection::Down;
      if (!straight && !slants) continue;
      auto [dx, dy] = ConstData::ToMoveStep(dir);
      int32_t tx = cx + dx, ty = cy + dy;
      BoardBlock* t = main.GetBlock(tx, ty);
      if (!t) continue;
      if (t->IsHole) {
        if (!straight) continue;
        while (t && t->IsHole) t = main.GetBlock(tx, --ty);
        if (!t || t->IsGenerator()) continue;
      }
      if (t->IsBlockedLayer()) continue;
      // A cell promised to another piece is closed, so two pieces never plan to end in the same
      // one.
      if (t->HasWaitingObject() && t->WaitingObject() != this) continue;
      if (!is_straight && t->IsSlopeLock()) continue;
      // An occupied cell is open if its piece is on the way out. One at rest, or one that has
      // already entered its last cell, is going to stay.
      if (GameBaseObject* m = t->GetObjectFillLayer(BlockType::MatchLayer); m && m != this) {
        if (!IsMovingState(m->CurState)) continue;
        if (auto* mv = dynamic_cast<GameMoveableItemOne*>(m); mv && mv->IsMoveDone()) continue;
      }
      // These bars apply to slanted steps. A straight path may include a locked cell;
      // CheckNextMove then waits for the lock to go.
      if (!straight && (t->IsSlopeLock() || t->IsStaightGenerateable() || t->IsLock())) continue;
      m_MovePath.emplace_back(tx, ty);
      cx = tx;
      cy = ty;
      stepped = true;
      break;
    }
    if (!stepped) return;
  }
}

// Plans the fall, reserves its last cell and starts it as PendingMove. With no way down the error
// is logged and the state is left as it was.
void GameMoveableItemOne::TryDrop(MatchGameMain& main, bool is_straight) {
  ClearMove(main);
  SearchDropPath(main, is_straight);
  if (m_MovePath.empty()) {
    engine::Debug::LogError(fmt::format("{0} TryDrop with 0 path at frame {1}", BlockTypeName(ObjectType), main.CurFrameCount()));
    return;
  }
  const Cell last = m_MovePath.back();
  main.GetBlock(last.first, last.second)->SetWaitingObj(this);
  m_Reserved = last;
  BeginMove(main);
  // Paused for the whole path and noted cell by cell, so that UnpauseCell can lift the pauses one
  // at a time as the piece passes.
  for (Cell c : m_MovePath) {
    main.GetBlock(c.first, c.second)->PauseSlopeCall(true);
    m_PauseSlopeBlocks.push_back(c);
  }
}

// Looks for a piece on the path that is not about to move away. Pieces in Moving or PendingMove do
// not count, since waiting for them makes sense.
bool GameMoveableItemOne::IsBlockedForGood(MatchGameMain& main) const {
  for (Cell c : m_MovePath) {
    BoardBlock* bb = main.GetBlock(c.first, c.second);
    GameBaseObject* m = bb ? bb->GetObjectFillLayer(BlockType::MatchLayer) : nullptr;
    if (m && m != this && (m->CurState == S::Normal || m->CurState == S::Wait || m->CurState == S::Appearing)) return true;
  }
  return false;
}

void GameMoveableItemOne::GameUpdate(MatchGameMain& main) {
  const int64_t frame = main.CurFrameCount();
  // One step per logic frame: a second update in the same frame would move the piece at double
  // speed.
  if (m_FrameCount == frame) {
    engine::Debug::LogError(fmt::format("{0} update twice at frame {1}", Name(), frame));
    return;
  }
  switch (CurState) {
    case S::Appearing: AppearStep(main); break;
    case S::PendingMove: CheckNextMove(main); break;
    case S::Moving: MoveStep(main); break;
    default: break;
  }
  m_FrameCount = frame;
}

// Ends a fall whose way is shut. With land set the piece was already moving, so it stops with its
// landing animation; without it the piece had not set off yet.
void GameMoveableItemOne::CancelFall(MatchGameMain& main, bool land) {
  if (land) {
    CurState = S::Normal;
    // m_MoveSpeed survives ClearMove, so PlayLandAni can still choose the jump by the speed
    // reached.
    ClearMove(main);
    PlayLandAni();
  }
  if (IsAtGenPos()) {
    // Never entered the board: it goes without freeing a cell it never took.
    engine::Debug::LogWarning(fmt::format("{0} discarded at its generation position {1} {2}: its way is blocked", Name(),
                                          m_GenX, m_GenY));
    NotReleaseBlock();
    main.ReleaseGameItem(this);
    return;
  }
  if (BoardBlock* here = Here(main); here && here->IsGenerator()) here->ClearGenerated();
  // Back onto the cell the piece is registered in, as it may have been drawn part of the way to
  // the next.
  SetPos(CellPos(BoardPosX, BoardPosY));
  if (land) return;
  ClearMove(main);
  CurState = S::Normal;
}

// Each plain return below leaves the piece in PendingMove to try again on the next frame.
void GameMoveableItemOne::CheckNextMove(MatchGameMain& main) {
  if (m_MovePath.empty()) {
    engine::Debug::LogError("Empty Move Path when CheckNextMove");
    CurState = S::Normal;
    return;
  }
  // Tested before the waits, because a resting piece on the path would otherwise keep this one
  // pending for as long as it stays there.
  if (IsBlockedForGood(main)) {
    CancelFall(main, false);
    return;
  }
  for (Cell c : m_MovePath) {
    BoardBlock* bb = main.GetBlock(c.first, c.second);
    if (!bb) {
      engine::Debug::LogError(fmt::format("{0} MovePath {1} {2} is null block", Name(), c.first, c.second));
      continue;
    }
    GameBaseObject* other = bb->GetObjectFillLayer(ObjectType);
    if (other && other != this && (other->CurState == S::Normal || other->CurState == S::PendingMove)) return;
    if (bb->IsLock()) return;
  }
  BoardBlock* first = main.GetBlock(m_MovePath[0].first, m_MovePath[0].second);
  if (first && !first->CanDropIn()) return;
  CurState = S::Moving;
  m_MoveOrg = Cell(BoardPosX, BoardPosY);
  const float extra = static_cast<float>(m_MoveDistance - static_cast<int32_t>(m_MovePath.size()));
  // A piece coming from outside the board may start faster: an extra of 2 gives 0.5, and from 3 on
  // the cap of 0.6 holds.
  m_MoveSpeed = main.IsXYInBound(BoardPosX, BoardPosY) ? kStartSpeed : std::min(kMaxSpeed, kStartSpeed + kSpeedStep * extra);
  // The first step is made at once, so no frame passes between the decision and the movement.
  MoveStep(main);
}

void GameMoveableItemOne::MoveStep(MatchGameMain& main) {
  // A way that will not clear ends the fall where the piece is, whatever else is going on: going on would put
  // it into a cell that another piece holds.
  if (IsBlockedForGood(main)) {
    CancelFall(main, true);
    return;
  }
  m_MovePercent += m_MoveSpeed;
  const Cell next = m_MovePath.front();
  // The piece changes cells about halfway through the step. The order matters: Here follows
  // BoardPosX and BoardPosY, so the old cell must be released before SetXY and the new one
  // registered after it.
  if (m_MovePercent >= kCellChange && next != Cell(BoardPosX, BoardPosY)) {
    if (BoardBlock* leave = Here(main); leave && !leave->IsHole) leave->ReleaseFilledObject(ObjectType, this);
    UnpauseCell(main, Cell(BoardPosX, BoardPosY));
    SetXY(next.first, next.second);
    if (BoardBlock* enter = Here(main)) enter->RegisterOnBlockObject(this);
    if (m_Reserved == next) m_Reserved.reset();
  }
  if (m_MovePercent >= kStepEnd) {
    // The overshoot is carried over, so 1.2 becomes 0.2 of the next step. As the speed never
    // exceeds 0.6, one frame finishes at most one step.
    m_MovePercent = std::max(0.0f, m_MovePercent - 1.0f);
    m_MoveOrg = next;
    m_MovePath.erase(m_MovePath.begin());
    m_MoveSpeed = std::min(kMaxSpeed, m_MoveSpeed + kSpeedStep);
    engine::GameObject* go = View.get();
    engine::Transform* root = main.GameBoard ? main.GameBoard->transform() : nullptr;
    // The first finished step takes the view out of the generator's mask and under the board,
    // keeping its place on screen.
    if (go && root && go->transform()->parent() != root) {
      go->transform()->SetParent(root, true);
      SetInMask(false);
    } else if (!go && InMask) {
      SetInMask(false);
    }
  }
  if (!m_MovePath.empty()) {
    const Cell to = m_MovePath.front();
    const float dx = static_cast<float>(to.first - m_MoveOrg.first), dy = static_cast<float>(to.second - m_MoveOrg.second);
    SetPos(engine::Vector3(static_cast<float>(m_MoveOrg.first) + dx * m_MovePercent,
                           static_cast<float>(m_MoveOrg.second) + dy * m_MovePercent, 0.0f));
    return;
  }
  SetPos(CellPos(BoardPosX, BoardPosY));
  // Set before RefreshAggregate, because a colour piece joins a group only while it is Normal.
  CurState = S::Normal;
  PlayLandAni();
  UnpauseCell(main, Cell(BoardPosX, BoardPosY));
  DropReservation(main);
  main.RefreshAggregate();
  OnMoveDone(main);
}

void GameMoveableItemOne::PlayLandAni() {
  // A running "Generate" animation is allowed to finish and not cut short by the landing.
  if (IsCurAniState("Generate")) return;
  PlayAni(m_MoveSpeed >= kBigJumpSpeed ? "JumpBig" : "JumpSmall");
}

// Starts the flight of a new piece to its cell, which stays locked until FinishAppear. OccupyFirst
// takes the cell now; otherwise the colour piece there is held in Wait until this one arrives to
// replace it.
void GameMoveableItemOne::FlyAppearTo(MatchGameMain& main, const AppearTarget& at) {
  m_AppearTarget = at;
  BoardBlock* bb = main.GetBlock(at.x, at.y);
  if (bb) {
    bb->Lock("Appear");
    m_AppearLocked = true;
  }
  if (at.occupy_type == AppearOccupyType::OccupyFirst) {
    if (bb) bb->RegisterOnBlockObject(this);
    SetXY(at.x, at.y);
  } else if (auto* m = bb ? dynamic_cast<GameMatchItem*>(bb->GetObjectFillLayer(BlockType::MatchLayer)) : nullptr) {
    m->SetState(S::Wait);
  } else {
    engine::Debug::LogError(fmt::format("{0} appear to {1} {2} with no matchitem", Name(), at.x, at.y));
  }
  CurState = S::Appearing;
  m_AppearFinishing = false;
  const engine::Vector3 from = m_NextPos;  // the logic's point, not the drawn one
  const float h = static_cast<float>(at.y) - from.y;
  // sqrt(2 * h * Gravity) is the least speed that reaches height h; rounding up and adding 1 lifts
  // the arc above the target. With h = 2, a Gravity of 9 would give 6 + 1 = 7. For a target level
  // with the start or below it, the speed is twice the sideways distance.
  m_AppearVy = h > 0 ? std::ceil(std::sqrt(2.0f * h * ConstData::Gravity)) + 1.0f
                     : 2.0f * std::fabs(static_cast<float>(at.x) - from.x);
  m_CurveSim.Init(from, CellPos(at.x, at.y), m_AppearVy, -ConstData::Gravity);
  m_CurveSim.Simulate(ConstData::LogicFrameTime(), false);
  PlayAni("Fly");
}

void GameMoveableItemOne::AppearStep(MatchGameMain& main) {
  // The piece is still Appearing until the delayed call runs, and without this flag a second
  // finish would be scheduled.
  if (m_AppearFinishing) return;
  if (!m_CurveSim.IsEmpty()) {
    engine::Vector3 p = m_CurveSim.GetPos();
    p.z = m_NextPos.z;
    SetPos(p);
  }
  // Tested again after the move, so the frame that uses the last point also schedules the finish.
  if (!m_CurveSim.IsEmpty()) return;
  m_AppearFinishing = true;
  MatchGameMain* board = &main;
  main.DelayCallOn(*this, 0, [board](GameBaseObject& p) {
    if (auto* self = dynamic_cast<GameMoveableItemOne*>(&p)) self->FinishAppear(*board);
  });
}

void GameMoveableItemOne::FinishAppear(MatchGameMain& main) {
  m_AppearFinishing = false;
  if (!m_AppearTarget) return;
  // A copy, because m_AppearTarget is reset before the method ends.
  const AppearTarget at = *m_AppearTarget;
  CurState = S::Normal;
  BoardBlock* bb = main.GetBlock(at.x, at.y);
  if (at.occupy_type == AppearOccupyType::ReplaceLater && bb) {
    // The old piece must leave the cell before this one registers in it.
    if (auto* m = dynamic_cast<GameMatchItem*>(bb->GetObjectFillLayer(BlockType::MatchLayer)); m && m != this) m->ReplaceMatch(main);
    bb->RegisterOnBlockObject(this);
    SetXY(at.x, at.y);
  }
  if (bb && m_AppearLocked) bb->UnLock("Appear");
  // Cleared so that ReleaseBoardBlocks does not unlock the cell a second time.
  m_AppearLocked = false;
  m_AppearTarget.reset();
  main.RefreshAggregate();
  PlayAni("Normal");
}

void GameMoveableItemOne::TryFinishTarget(MatchGameMain& main) {
  if (main.GoalStepMng().TargetUpdate(ObjectType)) OnTargetUpdateSuc(main);
}

void GameMoveableItemOne::SetInMask(bool is_in) {
  // Set even without a view, since WorldPos goes by it.
  InMask = is_in;
  engine::GameObject* go = View.get();
  engine::Transform* image = go ? go->transform()->Find("image") : nullptr;
  if (!image) return;
  if (is_in) {
    // Shown again one drawn frame later, once the mask is in place over it.
    image->gameObject()->SetActive(false);
    m_ShowImageAfterFrame = engine::Time::frameCount();
  }
}

void GameMoveableItemOne::UpdateRenderPos(float dt) {
  // -1 means nothing is due. An image hidden in drawn frame 100 is shown at the first call in
  // frame 101 or later, however often this runs within frame 100.
  if (m_ShowImageAfterFrame >= 0 && engine::Time::frameCount() > m_ShowImageAfterFrame) {
    m_ShowImageAfterFrame = -1;
    if (engine::GameObject* go = View.get())
      if (engine::Transform* image = go->transform()->Find("image")) image->gameObject()->SetActive(true);
  }
  GameBaseObject::UpdateRenderPos(dt);
}

// Gives back all that the piece still holds on the board. Pauses, reservation, generator link and
// appear lock go in every case; NotReleaseBlock spares just the cell itself, which then was never
// taken or has already been handed over.
void GameMoveableItemOne::ReleaseBoardBlocks(MatchGameMain& main) {
  for (Cell c : m_PauseSlopeBlocks)
    if (BoardBlock* bb = main.GetBlock(c.first, c.second)) bb->PauseSlopeCall(false);
  m_PauseSlopeBlocks.clear();
  // Nothing of the board may keep pointing at a piece that is going.
  DropReservation(main);
  // The generator is the cell right below the generation position, hence m_GenY - 1.
  if (m_GenX != NoGenPos)
    if (BoardBlock* gate = main.GetBlock(m_GenX, m_GenY - 1)) gate->ForgetGenerated(this);
  // Reached when the piece goes in mid-flight: FinishAppear will not run for it, and the target
  // cell would stay locked.
  if (m_AppearTarget && m_AppearLocked)
    if (BoardBlock* bb = main.GetBlock(m_AppearTarget->x, m_AppearTarget->y)) bb->UnLock("Appear");
  m_AppearLocked = false;
  if (m_NotReleaseBlock) return;
  BoardBlock* bb = Here(main);
  if (!bb) {
    if (IsAtGenPos()) return;  // above its generator: it never had a cell
    engine::Debug::LogError(fmt::format("Release board block at {0} {1} by {2} with null", BoardPosX, BoardPosY, Name()));
    return;
  }
  bb->ReleaseFilledObject(ObjectType, this);
  if (bb->WaitingObject() == this) bb->SetWaitingObj(nullptr);
}

}  // namespace MatchGame
