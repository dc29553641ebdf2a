// What the five specials share.
#include "match3/objects/GameItemBase.h"

#include <algorithm>
#include <stdexcept>

#include "services/HapticService.h"
#include "engine/core/Log.h"
#include "match3/BoardBlock.h"
#include "match3/ConstData.h"
#include "match3/CrossClickMask.h"

namespace MatchGame {

bool SmashItemRecord::HasList(int32_t x, int32_t y) const {
  return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.x == x && e.y == y; });
}

bool SmashItemRecord::Contains(int32_t x, int32_t y, int32_t id) const {
  return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.x == x && e.y == y && e.id == id; });
}

// A hit above the match layer is dropped, so a cell where only a cover was struck does not count
// as hit, and the piece uncovered there is not taken for a newcomer.
void SmashItemRecord::AddHit(int32_t x, int32_t y, int32_t id, BlockType type) {
  if (ConstData::ToLayerStart(type) <= static_cast<int32_t>(BlockType::MatchLayer)) m_Entries.push_back({x, y, id});
}

// Told apart by id: if piece 17 was hit in a cell, finding 17 there gives null and finding 21
// gives that piece. A cell with no recorded hit gives null whatever it holds.
GameBaseObject* SmashItemRecord::NewcomerAt(MatchGameMain& main, int32_t x, int32_t y) const {
  if (!main.IsXYInBound(x, y) || !HasList(x, y)) return nullptr;
  BoardBlock* bb = main.GetBlock(x, y);
  GameBaseObject* m = bb ? bb->GetObjectFillLayer(BlockType::MatchLayer) : nullptr;
  return m && !Contains(x, y, m->ID) ? m : nullptr;
}

const char* GameItemBase::StateName(GameBaseObjectCurrentState s) {
  switch (s) {
    case GameBaseObjectCurrentState::None: return "None";
    case GameBaseObjectCurrentState::Normal: return "Normal";
    case GameBaseObjectCurrentState::Disappearing: return "Disappearing";
    case GameBaseObjectCurrentState::Moving: return "Moving";
    case GameBaseObjectCurrentState::PendingMove: return "PendingMove";
    case GameBaseObjectCurrentState::Smashing: return "Smashing";
    case GameBaseObjectCurrentState::Delay: return "Delay";
    case GameBaseObjectCurrentState::Wait: return "Wait";
    case GameBaseObjectCurrentState::Combing: return "Combing";
    case GameBaseObjectCurrentState::Appearing: return "Appearing";
    case GameBaseObjectCurrentState::Discard: return "Discard";
  }
  return "Unknown";
}

// m_Main is set before the base places the piece, so an override reached from there, such as the
// bomb's PlayAni, would find its board.
void GameItemBase::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  HapticService::Vibrate();
  m_Main = &main;
  GameMoveableItemOne::Init(main, x, y, data, aps);
}

void GameItemBase::GameUpdate(MatchGameMain& main) {
  GameMoveableItemOne::GameUpdate(main);
  if (CurState == GameBaseObjectCurrentState::Combing) UpdateCombing(main);
}

void GameItemBase::OnBeginMove(MatchGameMain&) {
  CrossClickMask* mask = CrossClickMask::Instance();
  if (mask && mask->IsShown() && mask->IsShowAt(BoardPosX, BoardPosY)) mask->Cancel();
}

// With a null dest nothing changes and active_cb is dropped. The glide runs between logic
// positions, so it does not depend on the frame rate.
void GameItemBase::CombineTo(MatchGameMain& main, GameBaseObject* dest, bool do_active, std::function<void()> active_cb) {
  if (!dest) return;
  CurState = GameBaseObjectCurrentState::Combing;
  m_CombineFrameCount = 0;
  m_CombineStart = LogicPos();
  // Where the partner is now; it is not followed if it moves on.
  auto* partner = dynamic_cast<GameItemBase*>(dest);
  m_CombineEnd = partner ? partner->LogicPos()
                         : engine::Vector3(static_cast<float>(dest->BoardPosX), static_cast<float>(dest->BoardPosY), 0.0f);
  m_CombineActive = do_active;
  m_CombineDest = dest->ID;
  m_ActiveCB = std::move(active_cb);
  (void)main;
  HapticService::Vibrate();
}

// Counting before dividing makes the last step land exactly on the partner: were DisappearFrame 5,
// t would run 0.2, 0.4, 0.6, 0.8, 1. Each step is a SetPos, so drawing smooths between them. A
// glide without do_active ends here and its callback never runs.
void GameItemBase::UpdateCombing(MatchGameMain& main) {
  ++m_CombineFrameCount;
  const float t = static_cast<float>(m_CombineFrameCount) / static_cast<float>(ConstData::DisappearFrame);
  SetPos(m_CombineStart + (m_CombineEnd - m_CombineStart) * t);
  if (m_CombineFrameCount < ConstData::DisappearFrame) return;
  if (!m_CombineActive) {
    ForceRelease(main);
    return;
  }
  GameBaseObject* dest = main.FindLive(m_CombineDest);
  if (!dest) {
    // The partner left during the glide: there is nothing to fire with.
    engine::Debug::LogError(Name() + " combined into a piece that left the board");
    ForceRelease(main);
    return;
  }
  // An override has to take the piece out of Combing: the frame count stays at its end, so the
  // next update would come here again, by then with an empty callback.
  OnCombineActive(main, dest, std::move(m_ActiveCB));
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  m_ActiveCB = nullptr;
}

void GameItemBase::OnCombineActive(MatchGameMain&, GameBaseObject*, std::function<void()>) {
  throw std::logic_error("OnCombineActive is not implemented for " + BlockTypeName(ObjectType));
}

// In Wait a bomb ignores taps and hits, which leaves Wait2Active to set it off.
void GameItemBase::Ready4Activate() {
  CurState = GameBaseObjectCurrentState::Wait;
  PlayAni("Appear");
}

void GameItemBase::ForceRelease(MatchGameMain& main) {
  FreeOwnSlot(main);
  main.ReleaseGameItem(this);
}

void GameItemBase::SetDisappearingOnly(GameBaseObjectCurrentState s, const char* kind) {
  if (s != GameBaseObjectCurrentState::Disappearing) {
    engine::Debug::LogError(std::string("Not Allow Set ") + kind + " " + StateName(s));
    return;
  }
  CurState = s;
}

// Frees the filled slot only; a claim as the cell's waiting piece is left to ReleaseBoardBlocks.
void GameItemBase::FreeOwnSlot(MatchGameMain& main) {
  if (BoardBlock* bb = main.GetBlock(BoardPosX, BoardPosY)) bb->ReleaseFilledObject(ObjectType, this);
}

// bb must not be null, and UnlockCells must be given the same holder name. Locking a cell twice
// stores it twice, so both counts are given back.
void GameItemBase::LockCell(BoardBlock* bb, const char* holder) {
  bb->Lock(holder);
  m_LockBlocks.push_back(bb);
}

// Emptying the list makes a second call do nothing, so the blast's end and the piece's release may
// both call it.
void GameItemBase::UnlockCells(const char* holder) {
  for (BoardBlock* bb : m_LockBlocks) bb->UnLock(holder);
  m_LockBlocks.clear();
}

}  // namespace MatchGame
