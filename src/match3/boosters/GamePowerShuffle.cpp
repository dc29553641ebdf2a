// The shuffle booster on the board.
#include "match3/boosters/GamePowerShuffle.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

namespace {
// Plays the shuffle as a timed slide: the pieces gather at the centre, spread out to their
// partners' cells, and only then change cells on the board. Init asks the board for a shuffle,
// whose callback fills two parallel id lists; animation events then start the shrink and the
// expand, and GameUpdate advances both by one logic frame. Board coordinates stay untouched until
// Swap, so both slides can use them as fixed end points. One input hold covers the wait for the
// shuffle and a second one the flight.
engine::Vector3 CellOf(const GameBaseObject* p) {
  return engine::Vector3(static_cast<float>(p->BoardPosX), static_cast<float>(p->BoardPosY), 0.0f);
}
}  // namespace

engine::Vector3 GamePowerShuffle::Centre() const {
  engine::Vector3 c(0, 0, 0);
  if (auto* cam = m_Main->GameCamera.get()) c = cam->transform()->position();
  return engine::Vector3(c.x, c.y, 0.0f);
}

void GamePowerShuffle::Init(MatchGameMain& main, int32_t, int32_t, const MatchDataInBlockJson&, GameBaseObjectAppearState) {
  m_Main = &main;
  BoardPosX = BoardPosY = 0;
  MoveToImmediately(Centre());
  m_Clock.Load(View.get(), ControllerPath);
  m_Clock.Hook("Effect", [this] { OnEffect(); });
  m_Clock.Hook("Receive", [this] { OnReceive(); });
  main.PauseInput(true, InputHolder);
  MatchGameMain* board = &main;
  const uint32_t serial = main.BuildSerial();
  // Runs within this logic frame, while the object is surely on the board unless the board was set up again.
  main.GenNewItemAfter(
      [this, board, serial] {
        // Given back before the serial check, so that a board set up again does not keep this
        // hold.
        board->PauseInput(false, InputHolder);
        if (board->BuildSerial() != serial) return;
        board->Shuffle(true, 0, [this](const std::vector<GameBaseObject*>& org, const std::vector<GameBaseObject*>& norder) {
          OnBeginShuffle(org, norder);
        });
      },
      0);
  main.PlaySound("Sfx_levelin_shufflle_use");
}

GameBaseObject* GamePowerShuffle::Live(int32_t id) const { return m_Main->FindLive(id); }

void GamePowerShuffle::OnBeginShuffle(const std::vector<GameBaseObject*>& org, const std::vector<GameBaseObject*>& norder) {
  // m_Org is not emptied after a shuffle, so a second handover is refused even when the first has
  // finished.
  if (m_Holding || !m_Org.empty()) {
    engine::Debug::LogError("GamePowerShuffle is given its pieces twice");
    return;
  }
  m_Main->LockAllBlock(true);
  m_Main->PauseInput(true, SwapHolder);
  m_Holding = true;
  const size_t n = std::min(org.size(), norder.size());
  m_Org.clear();
  m_Dest.clear();
  // Each pair is stored in both directions, so that one loop moves both partners: org ids 1, 2 and
  // norder ids 3, 4 give m_Org 1, 2, 3, 4 and m_Dest 3, 4, 1, 2.
  for (size_t i = 0; i < n; ++i) m_Org.push_back(org[i]->ID);
  for (size_t i = 0; i < n; ++i) m_Org.push_back(norder[i]->ID);
  for (size_t i = 0; i < n; ++i) m_Dest.push_back(norder[i]->ID);
  for (size_t i = 0; i < n; ++i) m_Dest.push_back(org[i]->ID);
  // A piece without a partner goes back to its own cell.
  for (const auto* list : {&org, &norder})
    for (size_t i = n; i < list->size(); ++i) {
      m_Org.push_back((*list)[i]->ID);
      m_Dest.push_back((*list)[i]->ID);
    }
}

void GamePowerShuffle::Shrink() {
  m_IsShrink = true;
  m_ShrinkStart = m_FrameCount;
}

void GamePowerShuffle::OnEffect() {
  m_IsExpand = true;
  m_ExpandStart = m_FrameCount;
}

void GamePowerShuffle::GameUpdate(MatchGameMain& main) {
  ++m_FrameCount;
  if (m_FrameCount == LifeFrames) {
    // Its animation never laid the pieces out again: they stay on their own cells, and the board is free.
    if (m_Holding) {
      for (int32_t id : m_Org)
        if (GameBaseObject* p = Live(id)) p->SetPos(CellOf(p));
      FreeBoard();
    }
    main.ReleaseGameItem(this);
  }
  m_Clock.Step();
  // With no pieces handed over neither slide runs, and a hold taken for empty lists lasts until
  // LifeFrames.
  if (m_Org.empty()) return;
  if (m_IsShrink) ShrinkStep();
  if (m_IsExpand) ExpandStep();
}

void GamePowerShuffle::ShrinkStep() {
  // The starting frame gives t = 0 and the tenth after it t = 1. With the centre at x 0, a piece
  // in column 4 is drawn at 2.8 when t is 0.3.
  const float t = static_cast<float>(m_FrameCount - m_ShrinkStart) / static_cast<float>(ShrinkTime);
  const engine::Vector3 c = Centre();
  for (int32_t id : m_Org)
    if (GameBaseObject* p = Live(id)) p->SetPos(CellOf(p) + (c - CellOf(p)) * t);
  if (m_FrameCount - m_ShrinkStart == ShrinkTime) m_IsShrink = false;
}

void GamePowerShuffle::ExpandStep() {
  const float t = static_cast<float>(m_FrameCount - m_ExpandStart) / static_cast<float>(ExpandTime);
  const engine::Vector3 c = Centre();
  for (size_t i = 0; i < m_Org.size(); ++i) {
    GameBaseObject *p = Live(m_Org[i]), *d = Live(m_Dest[i]);
    if (p && d) p->SetPos(c + (CellOf(d) - c) * t);
  }
  if (m_FrameCount - m_ExpandStart != ExpandTime) return;
  m_IsExpand = false;
  // The end of the life may already have put the pieces back and freed the board; a swap after
  // that would move them on a board no longer held.
  if (!m_Holding) return;
  Swap();
  FreeBoard();
}

void GamePowerShuffle::Swap() {
  std::set<int32_t> handled;
  for (size_t i = 0; i < m_Org.size(); ++i) {
    // Skips a piece bound for its own cell and the mirrored entry of a pair, which would trade the
    // two cells straight back.
    if (m_Org[i] == m_Dest[i] || handled.count(m_Org[i])) continue;
    GameBaseObject *a = Live(m_Org[i]), *b = Live(m_Dest[i]);
    handled.insert(m_Org[i]);
    handled.insert(m_Dest[i]);
    if (!a || !b) continue;
    BoardBlock *ba = m_Main->GetBlock(a->BoardPosX, a->BoardPosY), *bb = m_Main->GetBlock(b->BoardPosX, b->BoardPosY);
    if (!ba || !bb) continue;
    // Both cells are copied before either piece moves, because the second SetXY still needs the
    // first piece's old cell.
    const int32_t ax = a->BoardPosX, ay = a->BoardPosY, bx = b->BoardPosX, by = b->BoardPosY;
    ba->ReleaseFilledObject(a->ObjectType, a);
    bb->ReleaseFilledObject(b->ObjectType, b);
    ba->RegisterOnBlockObject(b);
    bb->RegisterOnBlockObject(a);
    if (auto* ma = dynamic_cast<GameMoveableItemOne*>(a)) ma->SetXY(bx, by);
    if (auto* mb = dynamic_cast<GameMoveableItemOne*>(b)) mb->SetXY(ax, ay);
  }
}

void GamePowerShuffle::FreeBoard() {
  m_Holding = false;
  MatchGameMain* board = m_Main;
  const uint32_t serial = board->BuildSerial();
  // The callback captures the board and not this object, which may be released before the
  // generation step comes.
  board->GenNewItemAfter(
      [board, serial] {
        board->PauseInput(false, SwapHolder);
        if (board->BuildSerial() != serial) return;
        board->LockAllBlock(false);
        board->RefreshAggregate();
      },
      0);
}

}  // namespace MatchGame
