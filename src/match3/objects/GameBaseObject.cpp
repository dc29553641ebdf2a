// The base of everything on the board.
#include "match3/objects/GameBaseObject.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/BoardBlock.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

namespace {
// One board unit per cell, so cell (3, 2) lies at (3, 2, 0).
engine::Vector3 CellPos(int32_t x, int32_t y) { return engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f); }
}  // namespace

// The link is cut only while it still names this piece, so a view already handed to another piece
// keeps its new owner.
GameBaseObject::~GameBaseObject() {
  // Its view may stay until the frame ends: whoever finds the view then must not reach a piece that went.
  if (engine::GameObject* go = View.get())
    if (auto logic = go->GetComponent<GameBaseObjectLogic>(); logic && logic->Piece == this) logic->Piece = nullptr;
}

// Appearing goes only to a piece that is not moveable at this point; a moveable one starts Normal
// even when asked to appear.
void GameBaseObject::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson&, GameBaseObjectAppearState aps) {
  BoardPosX = x;
  BoardPosY = y;
  CurState = aps == GameBaseObjectAppearState::Appear && !IsMoveable() ? GameBaseObjectCurrentState::Appearing
                                                                       : GameBaseObjectCurrentState::Normal;
  if (BoardBlock* bb = main.GetBlock(x, y)) bb->RegisterOnBlockObject(this);
  // Sets the drawn and the logic position together, so the piece does not glide in from (0, 0, 0).
  MoveToImmediately(CellPos(x, y));
}

// The position is kept even without a view, so DrawnPos and the smoothing work for a piece that
// has no scene object.
void GameBaseObject::SetDrawn(engine::Vector3 p) {
  m_DrawnPos = p;
  engine::GameObject* go = View.get();
  if (!go) return;
  // A piece held in its generator cell's mask is a child of that cell, yet is placed in board units.
  if (InMask)
    if (MatchGameMain* main = MatchGameMain::Instance(); main && main->GameBoard) {
      go->transform()->SetPosition(main->GameBoard->transform()->TransformPoint(p));
      return;
    }
  go->transform()->SetLocalPosition(p);
}

void GameBaseObject::DrawFrame(float dt) {
  if (!m_Started) {
    m_Started = true;
    _Start();
    // _Start may have moved what is drawn, so a resting piece takes that as its logic position; a
    // glide already begun keeps its target.
    if (!m_IsInMove) m_NextPos = m_StartPos = m_DrawnPos;
  }
  UpdateRenderPos(dt);
}

// Starts from what is drawn now, so a new target in mid-glide causes no jump. LogicPos answers p
// at once.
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
  // The share of the way covered: with a rate of 20, 0.02 s gives 0.4. The last step is taken
  // above and lands exactly on the target.
  float f = m_TimeCount * static_cast<float>(ConstData::LogicFramePerSecond);
  SetDrawn(m_StartPos + (m_NextPos - m_StartPos) * f);
}

void GameBaseObject::MoveToImmediately(engine::Vector3 p) {
  SetDrawn(p);
  m_NextPos = m_StartPos = p;
  m_IsInMove = false;
  m_TimeCount = 0;
}

// LastAni keeps the pointer, not a copy, so name must stay valid as long as LastAni may be read; a
// string literal does.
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

}  // namespace MatchGame

namespace MatchGame {

std::string GameBaseObject::Name() const {
  if (auto* go = View.get()) return go->name;
  return BlockTypeName(ObjectType) + "#" + std::to_string(ID);
}

void GameBaseObject::ReleaseBoardBlocks(MatchGameMain& main) {
  if (BoardBlock* bb = main.GetBlock(BoardPosX, BoardPosY)) {
    bb->ReleaseFilledObject(ObjectType, this);
    // Cleared only if it names this piece, so another one waiting for the cell keeps its claim.
    if (bb->WaitingObject() == this) bb->SetWaitingObj(nullptr);
  }
}

}  // namespace MatchGame
