#include "match3/objects/GameBaseObject.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/BoardBlock.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

namespace {
bool IsMovingState(GameBaseObjectCurrentState s) {
  return s == GameBaseObjectCurrentState::Moving || s == GameBaseObjectCurrentState::PendingMove;
}

engine::Vector3 CellPos(int32_t x, int32_t y) { return engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f); }
}  // namespace

void GameBaseObject::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson&, GameBaseObjectAppearState aps) {
  BoardPosX = x;
  BoardPosY = y;
  CurState = aps == GameBaseObjectAppearState::Appear && !IsMoveable() ? GameBaseObjectCurrentState::Appearing
                                                                       : GameBaseObjectCurrentState::Normal;
  if (BoardBlock* bb = main.GetBlock(x, y)) bb->RegisterOnBlockObject(this);
  MoveToImmediately(CellPos(x, y));
}

void GameBaseObject::SetDrawn(engine::Vector3 p) {
  m_DrawnPos = p;
  if (auto* go = View.get()) go->transform()->SetLocalPosition(p);
}

void GameBaseObject::DrawFrame(float dt) {
  if (!m_Started) {
    m_Started = true;
    _Start();
    if (!m_IsInMove) m_NextPos = m_StartPos = m_DrawnPos;
  }
  UpdateRenderPos(dt);
}

void GameBaseObject::SetPos(engine::Vector3 p) {
  if (!m_Moveable) return;
  m_StartPos = m_DrawnPos;
  m_NextPos = p;
  m_TimeCount = 0;
  m_IsInMove = true;
}

void GameBaseObject::UpdateRenderPos(float dt) {
  if (!m_Moveable || !m_IsInMove) return;
  m_TimeCount += dt;
  if (m_TimeCount >= ConstData::LogicFrameTime()) {
    SetDrawn(m_NextPos);
    m_IsInMove = false;
    return;
  }
  float f = m_TimeCount * static_cast<float>(ConstData::LogicFramePerSecond);
  SetDrawn(m_StartPos + (m_NextPos - m_StartPos) * f);
}

void GameBaseObject::MoveToImmediately(engine::Vector3 p) {
  SetDrawn(p);
  m_NextPos = m_StartPos = p;
  m_IsInMove = false;
  m_TimeCount = 0;
}

void GameBaseObject::PlayAni(const char* name) {
  LastAni = name;
  if (auto* ani = m_Ani.get()) ani->Play(name);
}

void GameBaseObject::PlayAni(MatchGameMain& main, const std::string& ani_name, std::function<void()> cb, int32_t logic_frame_delay) {
  auto* ani = m_Ani.get();
  if (!ani) {
    engine::Debug::LogError(BlockTypeName(ObjectType) + " called play " + ani_name + " without animator");
    return;
  }
  ani->Play(ani_name);
  if (cb) main.DelayCall(std::move(cb), logic_frame_delay);
}

bool GameBaseObject::IsCurAniState(const std::string& state_name) const {
  auto* ani = m_Ani.get();
  return ani && ani->isInitialized() && ani->GetCurrentAnimatorStateInfo(0).IsName(state_name);
}

void GameBaseObject::ForceRelease(MatchGameMain&) { throw std::logic_error(BlockTypeName(ObjectType) + " not allow force release"); }

engine::Vector3 GameBaseObject::GetFlyToPos() const {
  throw std::logic_error("GetFlyToPos is not implemented for " + BlockTypeName(ObjectType));
}

void GameMoveableItemOne::ResetMoveDis() {
  m_Path.clear();
  m_NextStep = 0;
  m_Progress = 0;
  m_Fallen = 0;
  m_ExtraGenDis = 0;
}

void GameMoveableItemOne::BeginMove(MatchGameMain& main) {
  if (m_Path.empty()) return;
  m_NextStep = 0;
  m_Progress = -static_cast<float>(m_ExtraGenDis);
  m_ExtraGenDis = 0;
  CurState = GameBaseObjectCurrentState::Moving;
  for (auto [x, y] : m_Path)
    if (BoardBlock* bb = main.GetBlock(x, y)) bb->PauseSlopeCall(true);
}

void GameMoveableItemOne::TryDrop(MatchGameMain& main, bool is_straight) {
  ResetMoveDis();
  bool diagonals = ConstData::IsItem(ObjectType) || ConstData::IsMatchItem(ObjectType);
  int32_t cx = BoardPosX, cy = BoardPosY;
  while (true) {
    bool stepped = false;
    BoardBlock* from = main.GetBlock(cx, cy);
    bool fromCell = from && !from->IsHole;
    for (ConnectDirection dir : ConstData::DropDirs) {
      bool straight = dir == ConnectDirection::Down;
      if (!straight && !diagonals) continue;
      auto [dx, dy] = ConstData::ToMoveStep(dir);
      int32_t tx = cx + dx, ty = cy + dy;
      if (straight)
        while (main.IsInBound(tx, ty) && main.GetBlock(tx, ty)->IsHole) --ty;
      if (!main.IsInBound(tx, ty)) continue;
      BoardBlock* t = main.GetBlock(tx, ty);
      if (t->IsHole) continue;
      // A generator inside the board is fed by itself, never by the cells above it.
      if (straight && t->IsGenerator() && fromCell) continue;
      if (t->IsBlockedLayer() || t->IsLock()) continue;
      if (t->HasWaitingObject() && t->WaitingObject() != this) continue;
      if (GameBaseObject* m = t->GetObjectFillLayer(BlockType::MatchLayer); m && m != this) {
        auto* mv = dynamic_cast<GameMoveableItemOne*>(m);
        if (!IsMovingState(m->CurState) || !mv || mv->IsMoveDone()) continue;
      }
      if (!is_straight && t->IsSlopeLock()) continue;
      if (!straight && (t->IsSlopeLock() || t->IsStaightGenerateable())) continue;
      m_Path.emplace_back(tx, ty);
      cx = tx;
      cy = ty;
      stepped = true;
      break;
    }
    if (!stepped) break;
  }
  if (m_Path.empty()) {
    engine::Debug::LogError(BlockTypeName(ObjectType) + " TryDrop with 0 path at frame " + std::to_string(main.Frame()));
    return;
  }
  main.GetBlock(m_Path.back().first, m_Path.back().second)->SetWaitingObj(this);
  CurState = GameBaseObjectCurrentState::Moving;
  for (auto [x, y] : m_Path) main.GetBlock(x, y)->PauseSlopeCall(true);
  OnBeginMove(main);
}

void GameMoveableItemOne::GameUpdate(MatchGameMain& main) {
  if (CurState != GameBaseObjectCurrentState::Moving) return;
  m_Progress += ConstData::GetDropSpeed(m_Fallen + 1);
  while (m_Progress >= 1.0f && !IsMoveDone()) {
    auto [nx, ny] = m_Path[m_NextStep];
    BoardBlock* next = main.GetBlock(nx, ny);
    if (!next->CanDropIn() && next->GetObjectFillLayer(BlockType::MatchLayer) != this) {
      m_Progress = 1.0f;  // waits at the edge of the cell
      return;
    }
    if (BoardBlock* here = main.GetBlock(BoardPosX, BoardPosY)) here->ReleaseFilledObject(ObjectType, this);
    BoardPosX = nx;
    BoardPosY = ny;
    next->RegisterOnBlockObject(this);
    next->PauseSlopeCall(false);
    ++m_NextStep;
    ++m_Fallen;
    m_Progress -= 1.0f;
  }
  SetPos(CellPos(BoardPosX, BoardPosY));
  if (IsMoveDone()) {
    CurState = GameBaseObjectCurrentState::Normal;
    main.RefreshAggregate();  // it may join or make a group where it landed
    m_Path.clear();
    m_NextStep = 0;
    m_Progress = 0;
    m_Fallen = 0;
  }
}

}  // namespace MatchGame

namespace MatchGame {

std::string GameBaseObject::Name() const {
  if (auto* go = View.get()) return go->name;
  return BlockTypeName(ObjectType) + "#" + std::to_string(ID);
}

void GameBaseObject::ReleaseBoardBlocks(MatchGameMain& main) {
  if (BoardBlock* bb = main.GetBlock(BoardPosX, BoardPosY)) {
    bb->ReleaseFilledObject(ObjectType, this);
    if (bb->WaitingObject() == this) bb->SetWaitingObj(nullptr);
  }
}

void GameMoveableItemOne::ReleaseBoardBlocks(MatchGameMain& main) {
  GameBaseObject::ReleaseBoardBlocks(main);
  if (m_Path.empty()) return;
  // The end of its path waits for it, and the cells it has yet to pass hold its slope locks.
  for (size_t i = m_NextStep; i < m_Path.size(); ++i)
    if (BoardBlock* bb = main.GetBlock(m_Path[i].first, m_Path[i].second)) bb->PauseSlopeCall(false);
  if (BoardBlock* end = main.GetBlock(m_Path.back().first, m_Path.back().second); end && end->WaitingObject() == this)
    end->SetWaitingObj(nullptr);
  m_Path.clear();
  m_NextStep = 0;
}

void GameMatchItem::OnAggregated(int32_t count, int32_t param) {
  AggCount = count;
  AggParam = param;
  GenTypes.clear();
  GenCounts.clear();
  GenParam.clear();
  for (int32_t n = count; n > 0;) {
    BlockType special;
    int32_t used = n;
    if (n < ConstData::FlySplit) {
      if (!GenCounts.empty()) GenCounts.back() += n;
      break;
    } else if (n < ConstData::RocketSplit) {
      special = BlockType::Fly;
    } else if (n < ConstData::BombSplit) {
      special = BlockType::Rocket;
    } else if (n < ConstData::LightBallSplit) {
      special = BlockType::Bomb;
    } else {
      special = ConstData::UseLightBall ? BlockType::LightBall : BlockType::ColorBall;
      used = ConstData::LightBallSplit;
    }
    GenTypes.push_back(special);
    GenCounts.push_back(used);
    GenParam.push_back(param);
    n -= used;
  }
}

void GameMatchItem::OnTapped(MatchGameMain& main) {
  if (main.MatchItem(this)) {
    main.PlaySound("Sfx_tile_2");
    main.GoalStepMng().OneStepOp(true);
  } else {
    PlayAni("Click");
    main.PlaySound("Sfx_tile_1");
  }
}

void GameMatchItem::Match(MatchGameMain& main, GameBaseObject* dest) {
  CurState = GameBaseObjectCurrentState::Disappearing;
  // Counted in the simulation; until the fly effects carry it to its icon, it lands there at once.
  GoalStepManager& goals = main.GoalStepMng();
  if (goals.TargetUpdate(ObjectType))
    goals.TargetShowUpdate(ObjectType);
  else
    goals.ObjectCollected(ObjectType, CellPos(BoardPosX, BoardPosY));
  int32_t frames = ConstData::ComposeFrame;
  if (!dest) {
    PlayAni("Shrink");
    frames = ConstData::DisappearFrame;
  } else if (dest != this) {
    // Drawn sliding to the centre; the logic only needs it gone when the special appears there.
    SetPos(CellPos(dest->BoardPosX, dest->BoardPosY));
  }
  // By id, not by pointer: the piece may be gone by then (a retry releases the board).
  MatchGameMain* board = &main;
  int32_t id = ID;
  uint32_t serial = main.BuildSerial();
  main.DelayCall(
      [board, id, serial] {
        if (board->BuildSerial() != serial) return;
        if (GameBaseObject* live = board->FindLive(id)) board->ReleaseGameItem(live);
      },
      frames);
}

}  // namespace MatchGame
