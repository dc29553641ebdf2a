// The board shuffle: movable pieces swap cells in pairs, after two same-coloured ones are put side by side.
#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "framework/utils/CommonUtilsLog.h"
#include "match3/BoardRandom.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

namespace {
// Rearranges the movable pieces by swapping them two by two. Shuffle fills two parallel lists, and
// entry k of one trades cells with entry k of the other; with pre_arrange, the first two swaps
// bring two pieces of one colour together. The cells change owner at once while the views slide
// over ShuffleTime, with blocks locked and input paused until the end. m_ShuffleGaveUp tells
// whether the last attempt ran out of tries.
constexpr int32_t kMaxShuffleTries = 4;
// Limits the random search for an anchor; after that, a neighbour of the chosen pair itself is
// tried.
constexpr int32_t kAnchorTries = 19;

void PairUp(const std::vector<GameBaseObject*>& list, std::vector<GameBaseObject*>& first, std::vector<GameBaseObject*>& second) {
  // Five pieces give entries 0, 2, 4 and 1, 3. The odd one out has no partner and keeps its cell.
  for (size_t i = 0; i < list.size(); ++i) (i % 2 == 0 ? first : second).push_back(list[i]);
}
}  // namespace

GameBaseObject* MatchGameMain::FindReplaceableNear(int32_t x, int32_t y) const {
  for (ConnectDirection d : ConstData::FourDirs) {
    auto [dx, dy] = ConstData::ToMoveStep(d);
    BoardBlock* bb = GetBlock(x + dx, y + dy);
    if (!bb || bb->IsHole) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (top && (ConstData::IsMatchItem(top->ObjectType) || ConstData::IsItem(top->ObjectType))) return top;
  }
  return nullptr;
}

void MatchGameMain::Shuffle(bool pre_arrange, int32_t count, CustomeShuffle cs) {
  // count is the number of tries already made: 0 to 3 go ahead, 4 gives up.
  if (count + 1 > kMaxShuffleTries) {
    // The pieces are what they were at the first try: trying again before they change finds no pair either.
    m_ShuffleGaveUp = true;
    CommonUtils::Log("Shuffle gives up after " + std::to_string(kMaxShuffleTries) + " tries", ColorOfLog::red);
    return;
  }
  std::vector<GameBaseObject*> movable;
  std::map<BlockType, std::vector<GameBaseObject*>> byColor;
  for (auto& p : m_GameObjs) {
    if (!p->IsAlive() || !(ConstData::IsMatchItem(p->ObjectType) || ConstData::IsItem(p->ObjectType))) continue;
    BoardBlock* bb = GetBlock(p->BoardPosX, p->BoardPosY);
    GameBaseObject* top = bb ? bb->GetFilledObjectFromTop() : nullptr;
    // A piece covered by a higher layer stays where it is and takes no part in the shuffle.
    if (!top || ConstData::ToLayerStart(top->ObjectType) > static_cast<int32_t>(BlockType::MatchLayer)) continue;
    movable.push_back(p.get());
    if (ConstData::IsMatchItem(p->ObjectType)) byColor[p->ObjectType].push_back(p.get());
  }
  std::vector<GameBaseObject*> first, second;
  auto plain = [&] {
    BoardShuffle(movable);
    PairUp(movable, first, second);
  };
  if (!pre_arrange) {
    plain();
  } else {
    std::vector<BlockType> pairable;
    for (auto& [bt, list] : byColor)
      if (list.size() >= 2) pairable.push_back(bt);
    if (pairable.empty()) {
      CommonUtils::Log("Can't Pre Arrange Match Pair");
      Shuffle(true, count + 1, nullptr);
      return;
    }
    std::vector<GameBaseObject*> pair = byColor[pairable[BoardRandomIndex(pairable.size())]];
    BoardShuffle(pair);
    GameBaseObject *a = pair[0], *b = pair[1], *c = nullptr, *n = nullptr;
    std::vector<GameBaseObject*> rest;
    for (GameBaseObject* p : movable)
      if (p != a && p != b) rest.push_back(p);
    for (int32_t i = 0; i < kAnchorTries && !rest.empty(); ++i) {
      std::vector<GameBaseObject*> copy = rest;
      BoardShuffle(copy);
      c = copy.front();
      n = FindReplaceableNear(c->BoardPosX, c->BoardPosY);
      // The neighbour must not be one of the pair, as it is about to be swapped with b while a
      // takes the anchor's cell.
      if (n && n != a && n != b) break;
      n = nullptr;
    }
    if (!n) {
      // With no anchor elsewhere, a keeps its cell by being paired with itself, and b trades
      // places with a's neighbour. If a has none, b's old cell is the anchor.
      c = a;
      n = FindReplaceableNear(a->BoardPosX, a->BoardPosY);
      if (!n) {
        c = b;
        n = FindReplaceableNear(b->BoardPosX, b->BoardPosY);
      }
    }
    if (!n) {
      plain();
    } else {
      first = {a, b};
      // a goes to c's cell and b to n's. With c at (3, 4) and n at (3, 5), the two same-coloured
      // pieces end up one above the other.
      second = {c, n};
      std::vector<GameBaseObject*> others;
      for (GameBaseObject* p : movable)
        if (p != a && p != b && p != c && p != n) others.push_back(p);
      BoardShuffle(others);
      PairUp(others, first, second);
    }
  }
  m_ShuffleGaveUp = false;
  if (cs) {
    // A custom handler receives the finished plan and does everything else; nothing is locked or
    // swapped here.
    cs(first, second);
    return;
  }
  LockAllBlock(true);
  PauseInput(true);
  const uint32_t serial = m_BuildSerial;
  const size_t swaps = std::min(first.size(), second.size());
  for (size_t k = 0; k < swaps; ++k) {
    GameBaseObject *o = first[k], *r = second[k];
    if (o == r) continue;  // the fallback pair already side by side
    // Read inside the loop, because a piece may appear in two swaps and must then start from where
    // the first one put it.
    const int32_t px = o->BoardPosX, py = o->BoardPosY, qx = r->BoardPosX, qy = r->BoardPosY;
    BoardBlock *bp = GetBlock(px, py), *bq = GetBlock(qx, qy);
    if (!bp || !bq) continue;
    // Both cells are released before either is registered again, so neither has to hold two pieces
    // at once.
    bp->ReleaseFilledObject(o->ObjectType, o);
    bq->ReleaseFilledObject(r->ObjectType, r);
    bp->RegisterOnBlockObject(r);
    bq->RegisterOnBlockObject(o);
    if (auto* mo = dynamic_cast<GameMoveableItemOne*>(o)) mo->SetXY(qx, qy);
    if (auto* mr = dynamic_cast<GameMoveableItemOne*>(r)) mr->SetXY(px, py);
    const int32_t oid = o->ID, rid = r->ID;
    // The counter is shared so that copies of the step callback go on counting together.
    auto step = std::make_shared<int32_t>(0);
    auto place = [this, serial, oid, rid, px, py, qx, qy](float t) {
      if (m_BuildSerial != serial) return;
      // For x from 2 to 6 at t = 0.25, one piece is at 3 and its partner, going the other way, at
      // 5.
      auto lerp = [t](int32_t a, int32_t b) { return static_cast<float>(a) + t * static_cast<float>(b - a); };
      if (GameBaseObject* po = FindLive(oid)) po->SetPos(engine::Vector3(lerp(px, qx), lerp(py, qy), 0.0f));
      if (GameBaseObject* pr = FindLive(rid)) pr->SetPos(engine::Vector3(lerp(qx, px), lerp(qy, py), 0.0f));
    };
    // The final call uses exactly 1, so the pieces land on their cells however many steps were
    // run.
    DelayCall([place] { place(1.0f); }, ConstData::ShuffleTime,
              [place, step] { place(static_cast<float>(++*step) / ConstData::ShuffleTime); });
  }
  GenNewItemAfter(
      [this, serial] {
        // After a rebuild the locks belong to the new board, so an old callback must not lift
        // them.
        if (m_BuildSerial != serial) return;
        LockAllBlock(false);
        PauseInput(false);
        RefreshAggregate();
      },
      ConstData::ShuffleTime);
}

}  // namespace MatchGame
