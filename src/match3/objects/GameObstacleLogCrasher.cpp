// A straight log over several cells of a row or column from a start cell.
#include "match3/objects/GameObstacleLogCrasher.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/media/SpriteRenderer.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchSpriteView.h"
#include "match3/TextParse.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
// A log keeps two lengths: m_DestLen, which a hit lowers at once, and m_Length, which follows one
// step per finished shrink. Shrink takes the far cell off the log and locks it, and DoShrink plays
// the steps one after another until the two lengths meet, unlocking a cell at the end of each.
// When m_Length reaches 0 the start cell is given up as well and the log is released.
// ReleaseBoardBlocks then removes the lock on the start cell.
constexpr const char* kLogEffect = "Prefabs/MatchEffect/LogCrasher_Effect";
// Cells are locked and unlocked under this one name, so Shrink, DoShrink and ReleaseBoardBlocks
// must all use it for their calls to pair up.
constexpr const char* kCellHolder = "LogCrasher";
}  // namespace

std::pair<int32_t, int32_t> GameObstacleLogCrasher::GetDir(int32_t dir) {
  switch (dir) {
    case 0: return {0, 1};
    case 1: return {1, 0};
    case 2: return {0, -1};
    case 3: return {-1, 0};
    default: return {0, 0};
  }
}

// Step 0 is the start cell and step m_Length the far end. A log from (2, 5) in direction 1 has its
// step 3 at (5, 5).
std::pair<int32_t, int32_t> GameObstacleLogCrasher::CellAt(int32_t i) const {
  auto [dx, dy] = GetDir(m_Dir);
  return {m_StartX + i * dx, m_StartY + i * dy};
}

void GameObstacleLogCrasher::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                  GameBaseObjectAppearState) {
  // The layout reader refuses a malformed or empty log; one made by hand without a length covers its start.
  auto parts = SplitText(data.data_sub_param, '_');
  auto dir = parts.size() == 2 ? ToInt32(parts[0]) : std::nullopt;
  auto len = parts.size() == 2 ? ToInt32(parts[1]) : std::nullopt;
  if (!dir || !len || *len < 0) {
    engine::Debug::LogError(fmt::format("Log crasher at {0} {1} with parameter \"{2}\"", x, y, data.data_sub_param));
    dir = 0;
    len = 0;
  }
  m_Dir = *dir;
  // Equal lengths mean that no hit is waiting to be played. For "1_3" both are 3, and the log
  // covers steps 0 to 3, four cells to the right.
  m_Length = m_DestLen = *len;
  m_StartX = BoardPosX = x;
  m_StartY = BoardPosY = y;
  CurState = GameBaseObjectCurrentState::Normal;
  MoveToImmediately(Obstacle::CellPos(x, y));
  // The index has to be taken before InitShow, which works out the drawing order from it.
  m_LogIndex = ConstData::GetLogIndex();
  InitShow();
  for (int32_t i = 0; i <= m_Length; ++i) {
    auto [cx, cy] = CellAt(i);
    if (BoardBlock* bb = main.GetBlock(cx, cy)) bb->RegisterOnBlockObject(this);
  }
}

void GameObstacleLogCrasher::InitShow() {
  const bool horizontal = m_Dir != 0 && m_Dir != 2;
  engine::GameObject* shown = Obstacle::Node(*this, horizontal ? "Horizon" : "Vertical");
  m_ClickAni = Obstacle::AnimatorAt(shown);
  Obstacle::Show(shown, true);
  Obstacle::Show(Obstacle::Node(*this, horizontal ? "Vertical" : "Horizon"), false);
  if (auto* ani = m_Ani.get()) ani->Play(std::to_string(m_Length));
  StretchArt();
  // The art unturned covers directions 0 (up) and 3 (left); 2 and 1 are the same pictures turned
  // by half a circle.
  if (auto* go = View.get()) go->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, m_Dir == 0 || m_Dir == 3 ? 0.0f : 180.0f));
  UpdateSortingOrder();
}

void GameObstacleLogCrasher::StretchArt() {
  // The log's states draw its length; the stand-in art stretches its bar over the cells left. Unturned, a
  // horizontal log runs to the left and a vertical one upwards.
  const float cells = static_cast<float>(m_Length + 1), mid = static_cast<float>(m_Length) / 2.0f;
  // At m_Length 3 the bar is 4 cells long and its middle lies 1.5 cells from the start, so it
  // reaches from the start cell to step 3. The offsets ignore m_Dir because the turn of the whole
  // view takes care of it.
  if (engine::GameObject* h = Obstacle::Node(*this, "Horizon/woodH/Log")) {
    h->transform()->SetLocalScale(engine::Vector3(cells, 1, 1));
    h->transform()->SetLocalPosition(engine::Vector3(-mid, 0, 0));
  }
  if (engine::GameObject* v = Obstacle::Node(*this, "Vertical/woodV/Log")) {
    v->transform()->SetLocalScale(engine::Vector3(1, cells, 1));
    v->transform()->SetLocalPosition(engine::Vector3(0, mid, 0));
  }
}

void GameObstacleLogCrasher::UpdateSortingOrder() {
  // Each log has a band of drawing orders of its own, later logs above earlier ones.
  const int32_t b = ConstData::LogLayerStart + 2 * m_LogIndex;
  for (const char* path : {"Horizon/woodH/Log/image", "Vertical/woodV/Log/image"})
    if (engine::GameObject* node = Obstacle::Node(*this, path)) {
      // The view sets up its renderer when its node first wakes: the hidden orientation's too.
      if (auto view = node->GetComponent<MatchSpriteView>()) view->sortingOrder = b;
      if (auto renderer = node->GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = b;
    }
}

// The list is emptied in FrameEnd, so two matches of one colour in a frame take one cell, while
// matches of two colours take two.
void GameObstacleLogCrasher::SideMatched(MatchGameMain& main, BlockType bt) {
  if (Obstacle::Contains(m_MatchedColor, bt)) return;
  m_MatchedColor.push_back(bt);
  Shrink(main);
}

void GameObstacleLogCrasher::OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) {
  if (Obstacle::TakeSmashId(m_SmashedIds, smash_id)) Shrink(main);
}

// The cell is chosen from m_DestLen and not m_Length, so hits during a shrink each take a new
// cell. From length 3, the first hit takes step 3 and a second one, before the first shrink ends,
// takes step 2. At 0 only the start cell is left, which goes with the last shrink, and more hits
// have no effect.
void GameObstacleLogCrasher::Shrink(MatchGameMain& main) {
  if (m_DestLen == 0) return;
  auto [x, y] = CellAt(m_DestLen);
  if (BoardBlock* bb = main.GetBlock(x, y)) {
    bb->ReleaseFilledObject(ObjectType, this);
    // The log has left the cell but is still drawn over it; the lock holds the cell until the
    // shrink ends.
    bb->Lock(kCellHolder);
  }
  --m_DestLen;
  if (!m_IsShrinking) DoShrink(main);
}

void GameObstacleLogCrasher::DoShrink(MatchGameMain& main) {
  if (m_DestLen >= m_Length) return;
  m_IsShrinking = true;
  if (auto* ani = m_Ani.get()) ani->Play(fmt::format("{0}to{1}", m_Length, m_Length - 1));
  CurState = GameBaseObjectCurrentState::Smashing;
  main.PlaySound("Sfx_log_2");
  MatchGameMain* board = &main;
  Obstacle::After(main, *this, ShrinkFrames, [board](GameBaseObject& piece) {
    auto& log = static_cast<GameObstacleLogCrasher&>(piece);
    log.CurState = GameBaseObjectCurrentState::Normal;
    log.m_IsShrinking = false;
    // This must come before m_Length is lowered: the cell to unlock is the old far end.
    auto [x, y] = log.CellAt(log.m_Length);
    if (BoardBlock* bb = board->GetBlock(x, y)) bb->UnLock(kCellHolder);
    const int32_t was = log.m_Length--;
    log.StretchArt();
    // A next step is tried unless the log has just dropped from 1 to 0. DoShrink returns at once
    // if no hit is waiting, leaving the log Normal and ready for a new hit to start a shrink.
    if (was != 1) {
      log.DoShrink(*board);
      return;
    }
    board->PlaySound("Sfx_log_3");
    if (BoardBlock* start = board->GetBlock(log.m_StartX, log.m_StartY)) {
      start->ReleaseFilledObject(log.ObjectType, &log);
      // This lock is not undone here but in ReleaseBoardBlocks, so the start cell stays closed
      // until the log is released.
      start->Lock(kCellHolder);
    }
    log.CurState = GameBaseObjectCurrentState::Disappearing;
    board->ReleaseGameItem(&log);
    Obstacle::Effect(*board, GameResWrapper::GetSDModifiedRes(kLogEffect), log.DrawnPos());
  });
}

void GameObstacleLogCrasher::ReleaseBoardBlocks(MatchGameMain& main) {
  if (!main.IsReleasing) Obstacle::CountAtOnce(main, BlockType::LogCrasher);
  if (BoardBlock* start = main.GetBlock(m_StartX, m_StartY)) start->UnLock(kCellHolder);
}

void GameObstacleLogCrasher::OnTapped(MatchGameMain& main) {
  Obstacle::Play(m_ClickAni.get(), "Click");
  main.PlaySound("Sfx_log_1");
}

engine::Vector3 GameObstacleLogCrasher::GetFlyToPos() const { return Obstacle::CellPos(m_StartX, m_StartY); }

void GameObstacleLogCrasher::CacheRes(MatchGameMain& main, BlockType) {
  Obstacle::CacheSounds(main, {"Sfx_log_3", "Sfx_log_2"});
}

}  // namespace MatchGame
