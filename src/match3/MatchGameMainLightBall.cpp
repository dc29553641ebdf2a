// The light ball's colour and victims, and the pieces the pre-level items replace.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "match3/BoardRandom.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

namespace {
// Picks the colour and the pieces a light ball takes, and the match pieces that pre-level items
// replace. Colours are claimed in m_OccupiedMostColor, which FindMostColor reads and
// RegisterLightBallColor fills. For replacements, UpdateMatchItemConnectionInfo measures groups of
// touching equal pieces, and GetReplaceableMatchItem uses those sizes to reserve one piece per
// item. A reservation changes the piece's BlockType_ and leaves ObjectType as it was, so code here
// must choose deliberately between the two.
bool IsActivePiece(const GameBaseObject& p) { return !p.View || p.View->activeSelf(); }
}  // namespace

BlockType MatchGameMain::FindMostColor() {
  // Counted colours in the order each was first met.
  std::vector<std::pair<BlockType, int32_t>> counts;
  for (auto& p : m_GameObjs) {
    if (!p->IsAlive() || !ConstData::IsMatchItem(p->ObjectType) || !IsActivePiece(*p) ||
        p->CurState == GameBaseObjectCurrentState::Disappearing)
      continue;
    // Pieces outside the layout have no cell to check and are counted as they are; inside it, a
    // piece in a cell topped by a higher layer is left out.
    if (m_Layout.InBounds(p->BoardPosX, p->BoardPosY)) {
      BoardBlock* bb = GetBlock(p->BoardPosX, p->BoardPosY);
      GameBaseObject* top = bb ? bb->GetFilledObjectFromTop() : nullptr;
      if (!top || ConstData::ToLayerStart(top->ObjectType) > static_cast<int32_t>(BlockType::MatchLayer)) continue;
    }
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == p->ObjectType; });
    if (it == counts.end())
      counts.emplace_back(p->ObjectType, 1);
    else
      ++it->second;
  }
  std::vector<BlockType> base = GetBaseBlocks();
  BoardShuffle(base);
  // This random base colour is the answer when no counted colour is free. It is not checked
  // against the claimed ones.
  BlockType choice = base.empty() ? BlockType::ColorTypeA : base.front();
  int32_t best = 0;
  for (auto& [bt, n] : counts)
    if (n > best && !m_OccupiedMostColor.count(bt)) {
      best = n;
      choice = bt;
    }
  return choice;
}

void MatchGameMain::RegisterLightBallColor(GameBaseObject* lb, BlockType bt) {
  const std::string name = lb ? lb->Name() : std::string("null");
  if (!ConstData::IsMatchItem(bt)) {
    engine::Debug::LogError(fmt::format("Register {0} with {1} not color", name, BlockTypeName(bt)));
    return;
  }
  // The first claim on a colour stands; a later one is logged and dropped, so the recorded owner
  // does not change.
  if (m_OccupiedMostColor.count(bt)) {
    engine::Debug::LogError(fmt::format("Register a exsit most color {0} with {1}", BlockTypeName(bt), name));
    return;
  }
  m_OccupiedMostColor[bt] = lb ? lb->ID : 0;
}

GameBaseObject* MatchGameMain::FindLightBallObject(BlockType bt) {
  std::vector<GameBaseObject*> normal, moving;
  for (auto& p : m_GameObjs) {
    if (!p->IsAlive() || p->ObjectType != bt || !IsActivePiece(*p) || !m_Layout.InBounds(p->BoardPosX, p->BoardPosY)) continue;
    BoardBlock* bb = GetBlock(p->BoardPosX, p->BoardPosY);
    // Only a piece that is the top of its cell can be a victim; one covered by something else is
    // passed over.
    if (!bb || bb->GetFilledObjectFromTop() != p.get()) continue;
    if (p->CurState == GameBaseObjectCurrentState::Normal)
      normal.push_back(p.get());
    else if (p->CurState == GameBaseObjectCurrentState::Moving || p->CurState == GameBaseObjectCurrentState::PendingMove)
      moving.push_back(p.get());
  }
  // Resting pieces are preferred. Moving ones are used only if none is at rest, and null means the
  // colour has no reachable piece.
  auto& from = normal.empty() ? moving : normal;
  return from.empty() ? nullptr : from[BoardRandomIndex(from.size())];
}

std::vector<GameBaseObject*> MatchGameMain::_getNeighbours(const GameBaseObject* obj) const {
  static constexpr int32_t Dirs[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  std::vector<GameBaseObject*> ret;
  for (const auto& d : Dirs) {
    BoardBlock* bb = GetBlock(obj->BoardPosX + d[0], obj->BoardPosY + d[1]);
    if (!bb || bb->IsHole || bb->IsEmpty()) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    // The neighbour is compared by BlockType_, so a piece reserved for a pre-level item no longer
    // links to its old colour.
    if (top && top->BlockType_ == obj->ObjectType && top->CurState == GameBaseObjectCurrentState::Normal) ret.push_back(top);
  }
  return ret;
}

void MatchGameMain::_calcuteObjConnnect(GameBaseObject* gbo, std::set<GameBaseObject*>& seen) {
  if (!gbo || !ConstData::IsMatchItem(gbo->ObjectType) || gbo->CurState != GameBaseObjectCurrentState::Normal) return;
  // Marking the piece before visiting its neighbours is what ends the recursion, since neighbours
  // lead back to each other.
  seen.insert(gbo);
  for (GameBaseObject* n : _getNeighbours(gbo))
    if (!seen.count(n)) _calcuteObjConnnect(n, seen);
}

void MatchGameMain::UpdateMatchItemConnectionInfo(const std::vector<GameBaseObject*>& rets, ConnectionClasses& objs) {
  for (auto& bb : m_Blocks) {
    if (bb->IsHole || bb->IsEmpty()) continue;
    _calcuteObjConnnect(bb->GetFilledObjectFromTop(), visited);
    // All members of a group get the group's size: four touching pieces each get connectNum 4. A
    // group is walked again from each of its cells.
    for (GameBaseObject* p : visited) p->connectNum = static_cast<int32_t>(visited.size());
    // The set is a member shared between the walks; if it were not emptied here, the next group
    // would be counted together with this one.
    visited.clear();
  }
  objs.clear();
  std::set<GameBaseObject*> filed;
  // Groups are measured over the whole board, but only the given pieces are filed, each once even
  // if it is listed twice.
  for (GameBaseObject* p : rets)
    if (p && ConstData::IsMatchItem(p->ObjectType) && filed.insert(p).second) objs[p->connectNum].push_back(p);
  for (auto& [n, list] : objs) BoardShuffle(list);
}

bool MatchGameMain::IsRoundLightBall(const GameBaseObject* obj) const {
  if (!obj || !GetBlock(obj->BoardPosX, obj->BoardPosY)) return false;
  static constexpr int32_t Dirs[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : Dirs) {
    BoardBlock* bb = GetBlock(obj->BoardPosX + d[0], obj->BoardPosY + d[1]);
    if (!bb) continue;
    GameBaseObject* m = bb->GetObjectFillLayer(BlockType::MatchLayer);
    if (!m || m->CurState != GameBaseObjectCurrentState::Normal) continue;
    // True next to a group big enough for a light ball, a real light ball, or a piece reserved to
    // become one. It relies on connectNum, so UpdateMatchItemConnectionInfo must have run on the
    // current board.
    if (m->connectNum >= ConstData::LightBallSplit || m->ObjectType == BlockType::LightBall || m->BlockType_ == BlockType::LightBall)
      return true;
  }
  return false;
}

GameBaseObject* MatchGameMain::_getReplacePos(const ConnectionClasses& objs, int32_t index, int32_t count) {
  GameBaseObject* last = nullptr;
  for (auto& [n, list] : objs) {
    std::vector<GameBaseObject*> order = list;
    BoardShuffle(order);
    for (GameBaseObject* p : order) {
      if (p->isWinPreItemPos) continue;
      // All but the last item take the first unreserved piece. With count 3, indexes 0 and 1
      // return here, and only index 2 goes on to look for a place away from light balls.
      if (index < count - 1) return p;
      last = p;
      if (!IsRoundLightBall(p)) return p;
    }
  }
  // If every free piece is beside a light ball, the last one seen is used; null means that all
  // were reserved.
  return last;
}

GameBaseObject* MatchGameMain::_getPosToSetLightBall(const ConnectionClasses& objs, GameBaseObject*, int32_t index,
                                                     int32_t count) const {
  if (index >= count) return nullptr;
  // Here a place beside a light ball is refused outright, so the result can be null where
  // _getReplacePos would settle for one.
  for (auto& [n, list] : objs)
    for (GameBaseObject* p : list)
      if (!p->isWinPreItemPos && !IsRoundLightBall(p)) return p;
  return nullptr;
}

bool MatchGameMain::GetReplaceableMatchItem(const std::vector<BlockType>& rewardItems, std::vector<GameBaseObject*>& items) {
  std::vector<GameBaseObject*> candis;
  for (auto& bb : m_Blocks) {
    if (bb->IsHole || bb->IsEmpty()) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (top && ConstData::IsMatchItem(top->ObjectType) && top->CurState == GameBaseObjectCurrentState::Normal &&
        !m_GSMng->HasTarget(top->ObjectType))
      candis.push_back(top);
  }
  const int32_t n = static_cast<int32_t>(rewardItems.size());
  // The check comes before any piece is marked, so this failure leaves the board and the output
  // list untouched.
  if (static_cast<int32_t>(candis.size()) < n) return false;
  ConnectionClasses objs;
  for (int32_t i = 0; i < n; ++i) {
    // Enough unreserved candidates remain for every item, so the first search finds one.
    UpdateMatchItemConnectionInfo(candis, objs);
    GameBaseObject* p = _getReplacePos(objs, i, n);
    if (!p) return false;
    items.push_back(p);
    p->isWinPreItemPos = true;
    p->BlockType_ = rewardItems[static_cast<size_t>(i)];
  }
  return true;
}

}  // namespace MatchGame
