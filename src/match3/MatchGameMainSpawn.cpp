// Spawns the specials and obstacles ask the board for, and small counting questions about the board.
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "match3/BoardRandom.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

namespace {
// Turns special matches and obstacle effects into board changes, and answers yes-or-no and
// counting questions by scanning the cells or the object list. Rockets are fired at once, while
// flower ground and bush grass choose their cells now and fill them after a delay. Between those
// two moments the goal manager is locked and the board's build serial is remembered, so a callback
// that outlives its board does nothing. Both kinds of ground end in one shared helper that either
// restores what lies under a cell or makes a new piece and raises its goal.
MatchDataInBlockJson Datum(BlockType bt, int32_t param) {
  MatchDataInBlockJson d;
  d.data_content = static_cast<int32_t>(bt);
  d.data_param = param;
  return d;
}
}  // namespace

void MatchGameMain::GenSixRocket(GameBaseObject* center, GameBaseObject* other) {
  if (!center) return;
  // The position is copied before the release, so the rockets below do not depend on an object
  // that has already left the board.
  const int32_t x = center->BoardPosX, y = center->BoardPosY;
  center->ForceRelease(*this);
  if (other && other != center) other->ForceRelease(*this);
  // One id is shared by the three rockets of direction 0 and another by the three of direction 1.
  // With the centre at (4,4), direction 0 starts at (4,3), (4,4) and (4,5), and direction 1 at
  // (3,4), (4,4) and (5,4).
  const int32_t s1 = m_Fac.GenAID(), s2 = m_Fac.GenAID();
  // At the board's edge a row or column beside the centre lies off the board: its rocket would clear nothing and
  // would have no cell to give back when it goes, so none is made.
  for (int32_t i = -1; i <= 1; ++i) {
    if (IsXYInBound(x, y + i)) FireSpecialAt(BlockType::Rocket, x, y + i, 0, s2);
    if (IsXYInBound(x + i, y)) FireSpecialAt(BlockType::Rocket, x + i, y, 1, s1);
  }
}

void MatchGameMain::GenCrossRocket(GameBaseObject* center, GameBaseObject* other) {
  if (!center) return;
  const int32_t x = center->BoardPosX, y = center->BoardPosY;
  center->ForceRelease(*this);
  if (other && other != center) other->ForceRelease(*this);
  // Both rockets start from the centre's own cell, so no bounds test is needed here. They pass -1
  // where the six-rocket version passes a shared id.
  FireSpecialAt(BlockType::Rocket, x, y, 0, -1);
  FireSpecialAt(BlockType::Rocket, x, y, 1, -1);
}

void MatchGameMain::CheckWineShelfRelease(int32_t wid) {
  // Wine shelf parts are told apart by the shelf id their layout datum gives them.
  std::vector<GameBaseObject*> parts;
  for (auto& p : m_GameObjs)
    if (p->IsAlive() && p->ObjectType == BlockType::WineShelf && p->ShelfID == wid) parts.push_back(p.get());
  // All or nothing: one part that is not yet clear keeps the whole shelf. The parts are gathered
  // first, so releasing them does not happen while m_GameObjs is being walked.
  for (GameBaseObject* p : parts)
    if (!p->IsClear) return;
  for (GameBaseObject* p : parts) ReleaseGameItem(p);
}

bool MatchGameMain::IsSpreadable(int32_t x, int32_t y) const {
  BoardBlock* bb = GetBlock(x, y);
  // A position off the board and a hole both refuse ground. An empty match layer accepts it, since
  // only a mail box or gramophone there blocks the spread.
  if (!bb || bb->IsHole) return false;
  GameBaseObject* m = bb->GetObjectFillLayer(BlockType::MatchLayer);
  return !m || (m->ObjectType != BlockType::MailBox && m->ObjectType != BlockType::Gramophone);
}

GameMatchItem* MatchGameMain::GetMatchItemAt(int32_t x, int32_t y) const {
  BoardBlock* bb = GetBlock(x, y);
  if (!bb) return nullptr;
  GameBaseObject* m = bb->GetObjectFillLayer(BlockType::MatchLayer);
  // Null covers three cases: nothing on the match layer, a type that is no match item, and an
  // object of another class, for which the cast gives null.
  return m && ConstData::IsMatchItem(m->ObjectType) ? dynamic_cast<GameMatchItem*>(m) : nullptr;
}

void MatchGameMain::GenFlowerGroundFrom(int32_t x, int32_t y) {
  const int32_t r = ConstData::FlowerGroundGenRange;
  // The cells are picked now and copied into the callback, so what moves during the delay does not
  // change the choice. The square has 2r+1 cells a side; a range of 1 would test 9 cells.
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t dx = -r; dx <= r; ++dx)
    for (int32_t dy = -r; dy <= r; ++dy)
      if (IsSpreadable(x + dx, y + dy)) cells.emplace_back(x + dx, y + dy);
  // Taken even when no cell qualified, because the callback gives back exactly one hold. Any new
  // way out of the callback on the same board must unlock too.
  m_GSMng->Lock(true);
  const uint32_t serial = m_BuildSerial;
  DelayCall(
      [this, serial, cells] {
        // A new level's build gave the goal manager a fresh lock: this hold went with the old board.
        if (m_BuildSerial != serial) return;
        for (auto [cx, cy] : cells) GenFlowerGroundAt(cx, cy);
        m_GSMng->Lock(false);
      },
      ConstData::DisappearFrame);
}

namespace {
// The ground under a cell: restored when it is of the kind, else a new one that raises the target.
template <typename Show>
void SpreadGround(MatchGameMain& main, GoalStepManager& goals, int32_t x, int32_t y, BlockType kind, int32_t param,
                  void (GameBaseObject::*restore)(), Show&& show) {
  BoardBlock* bb = main.GetBlock(x, y);
  if (!bb) return;
  if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer)) {
    // Ground of another kind stays as it is, and neither a piece nor a target is added.
    if (under->ObjectType != kind) {
      engine::Debug::LogError(fmt::format("Exist {0} at {1} {2} when gen Grass", BlockTypeName(under->ObjectType), x, y));
      return;
    }
    (under->*restore)();
    return;
  }
  // Only a new piece adds to the goal. Restored ground returns above, so spreading over the same
  // cell twice does not count it twice.
  goals.AddTarget(kind, 1);
  GameBaseObject* made = main.Factory().GetGameObject(static_cast<int32_t>(kind), x, y, Datum(kind, param),
                                                      GameBaseObjectAppearState::Appear);
  // The effect plays on the match item standing on the cell; a cell without one gets its ground
  // with no effect.
  if (GameMatchItem* m = main.GetMatchItemAt(x, y)) show(m, made);
}
}  // namespace

void MatchGameMain::GenFlowerGroundAt(int32_t x, int32_t y) {
  SpreadGround(*this, *m_GSMng, x, y, BlockType::FlowerGround, 0, &GameBaseObject::ResetFullBlood,
               [](GameMatchItem* m, GameBaseObject*) { m->ShowWhiteGrass(); });
}

void MatchGameMain::GenGrassAt(int32_t x, int32_t y) {
  // New grass starts with data_param 2, where flower ground starts with 0.
  SpreadGround(*this, *m_GSMng, x, y, BlockType::Grass, 2, &GameBaseObject::ResetFullBlood,
               [](GameMatchItem* m, GameBaseObject* grass) { m->ShowGreenGrass(grass); });
}

void MatchGameMain::GenBushGrassFrom(int32_t x, int32_t y) {
  // The bush covers two by two cells with (x, y) at the upper left. For (3,5) these are x 3 to 4
  // and y 4 to 5, and the ring around them spans x 2 to 5 and y 3 to 6, at most 12 cells.
  const std::array<std::pair<int32_t, int32_t>, 4> inner{{{x, y}, {x + 1, y}, {x, y - 1}, {x + 1, y - 1}}};
  std::vector<std::pair<int32_t, int32_t>> outer;
  for (auto [ix, iy] : inner)
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy) {
        std::pair<int32_t, int32_t> c{ix + dx, iy + dy};
        if (std::find(inner.begin(), inner.end(), c) != inner.end()) continue;
        // Neighbouring inner cells share ring cells, so each is kept once; a repeat would put
        // grass on the same cell twice.
        if (std::find(outer.begin(), outer.end(), c) != outer.end()) continue;
        if (IsSpreadable(c.first, c.second)) outer.push_back(c);
      }
  // The goal lock is held until the grass around the bush has raised its targets, so the level cannot be
  // decided on the targets as they stood before it.
  m_GSMng->Lock(true);
  const uint32_t serial = m_BuildSerial;
  // Two waves: the bush's own cells after one DisappearFrame, the ring after two. The lock is
  // given back only in the second, which must therefore stay the later one.
  DelayCall(
      [this, serial, inner] {
        if (m_BuildSerial == serial)
          for (auto [cx, cy] : inner) GenGrassAt(cx, cy);
      },
      ConstData::DisappearFrame);
  DelayCall(
      [this, serial, outer] {
        if (m_BuildSerial != serial) return;
        for (auto [cx, cy] : outer) GenGrassAt(cx, cy);
        m_GSMng->Lock(false);
      },
      2 * ConstData::DisappearFrame);
}

std::vector<MatchGameMain::AppearTarget> MatchGameMain::FindPlace4Appear(int32_t count) {
  std::vector<BoardBlock*> candis;
  for (auto& bb : m_Blocks) {
    if (bb->IsHole) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (top) {
      // A cell whose top object has a type number above 205 is passed over, while a cell with no
      // object at all remains a candidate.
      if (static_cast<int32_t>(top->ObjectType) > 205) continue;
      if (ConstData::IsMatchItem(top->ObjectType) &&
          (top->CurState == GameBaseObjectCurrentState::Disappearing || top->CurState == GameBaseObjectCurrentState::Wait ||
           top->CurState == GameBaseObjectCurrentState::Appearing))
        continue;
    }
    candis.push_back(bb.get());
  }
  std::vector<AppearTarget> out;
  // The test for a count of 0 or less also protects the cast below, where a negative count would
  // become a huge size.
  if (candis.empty() || count <= 0) return out;
  // Taking the first n of a shuffled list gives n different cells. With 3 candidates and a count
  // of 5, only 3 targets come back.
  BoardShuffle(candis);
  const size_t n = std::min(static_cast<size_t>(count), candis.size());
  for (size_t i = 0; i < n; ++i) {
    AppearTarget t;
    t.x = candis[i]->X;
    t.y = candis[i]->Y;
    t.occupy_type = candis[i]->IsObjectLayerFilled(BlockType::MatchLayer) ? AppearOccupyType::ReplaceLater
                                                                           : AppearOccupyType::OccupyFirst;
    out.push_back(t);
  }
  return out;
}

bool MatchGameMain::IsBottomBlock(int32_t x, int32_t y) const {
  // Holes and missing cells are stepped over, and the first real cell below decides. From y 4 with
  // a hole at 3, the answer is whether cell 2 is a generator; with no real cell below, the block
  // is the bottom.
  for (int32_t cy = y - 1; cy >= yMin(); --cy) {
    BoardBlock* bb = GetBlock(x, cy);
    if (bb && !bb->IsHole) return bb->IsGenerator();
  }
  return true;
}

int32_t MatchGameMain::GetBlockNum(BlockType bt) const {
  int32_t n = 0;
  for (auto& p : m_GameObjs)
    if (p->IsAlive() && p->ObjectType == bt) ++n;
  return n;
}

bool MatchGameMain::HasAppearingObject() const {
  for (auto& p : m_GameObjs)
    if (p->IsAlive() && p->CurState == GameBaseObjectCurrentState::Appearing) return true;
  return false;
}

bool MatchGameMain::IsAnyDropableObjectMayFall() const {
  for (auto& p : m_GameObjs) {
    if (!p->IsAlive() || !ConstData::IsDropEndTarget(p->ObjectType) || p->CurState != GameBaseObjectCurrentState::Normal) continue;
    bool held = false;
    // Any object in the Normal state lower in the column's match layer holds the piece, even with
    // empty cells between them. A piece with nothing beneath it counts as able to fall.
    for (int32_t cy = p->BoardPosY - 1; cy >= yMin() && !held; --cy) {
      BoardBlock* bb = GetBlock(p->BoardPosX, cy);
      if (!bb || bb->IsHole) continue;
      GameBaseObject* m = bb->GetObjectFillLayer(BlockType::MatchLayer);
      held = m && m->CurState == GameBaseObjectCurrentState::Normal;
    }
    if (!held) return true;
  }
  return false;
}

}  // namespace MatchGame
