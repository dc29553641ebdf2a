// Targets of the flying specials: plain strikes, bomb and rocket payloads, and the register of claims.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "match3/BoardRandom.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/GameItemRocket.h"

namespace MatchGame {

namespace {
// Chooses where flying specials land and creates the specials they set off there. A plain fly gets
// a piece: FindTarget4Fly gathers the candidates and FindFlyTargetNew picks one by kind. Bomb and
// rocket flies get a cell instead, scored by CalBombAtEffect or LineEffect, and their target
// pointer stays null. m_FlyTarget maps a fly's ID to its claimed piece's ID, so that two flies do
// not spend themselves on a piece that one strike finishes. Ties and fallbacks are settled by the
// board's random functions.
constexpr int32_t kMatchLayer = static_cast<int32_t>(BlockType::MatchLayer);
constexpr int32_t kTopLayer = static_cast<int32_t>(BlockType::TopLayer);
engine::Vector3 CellPos(int32_t x, int32_t y) { return engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f); }
bool OnTopLayer(const GameBaseObject* p) { return p && ConstData::ToLayerStart(p->ObjectType) == kTopLayer; }
}  // namespace

bool MatchGameMain::IsTarget(const GameBaseObject* item) const {
  // True only while the level still needs this type: a goal already met no longer counts.
  return item && m_GSMng->HasTarget(item->ObjectType) && !m_GSMng->IsTargetFinished(item->ObjectType);
}

bool MatchGameMain::IsTargetOccupied(const GameBaseObject* target) const {
  if (!target) return false;
  // The register is keyed by fly, so finding who claims a piece means scanning the values.
  for (auto& [fly, t] : m_FlyTarget)
    if (t == target->ID) return true;
  return false;
}

void MatchGameMain::RegisterFlyTarget(GameBaseObject* fly, GameBaseObject* target) {
  if (!fly) return;
  // Passing a null target is the way to release a fly's claim.
  if (!target) {
    m_FlyTarget.erase(fly->ID);
    return;
  }
  // A target that takes several strikes may be shared.
  if (target->GetCurSmashLevel() == 1) m_FlyTarget[fly->ID] = target->ID;
}

int32_t MatchGameMain::GetObjectCount(BlockType bt) const {
  int32_t n = 0;
  for (auto& p : m_GameObjs)
    if (p->IsAlive() && p->ObjectType == bt && p->CurState != GameBaseObjectCurrentState::Disappearing &&
        p->CurState != GameBaseObjectCurrentState::Smashing)
      ++n;
  return n;
}

void MatchGameMain::FindTarget4Fly(GameBaseObject*& target, engine::Vector3& pos) {
  target = nullptr;
  pos = engine::Vector3(0.0f, 0.0f, 0.0f);
  std::vector<GameBaseObject*> candis;
  for (auto& bb : m_Blocks) {
    if (bb->IsHole) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (!top) continue;
    if (top->ObjectType == BlockType::Gramophone && m_GSMng->HasTarget(BlockType::ColorTypeE)) {
      // A gramophone is worth a strike only while the board holds fewer ColorTypeE pieces than are
      // still to be collected: with 3 on the board and 5 left it qualifies, with 5 on the board it
      // does not. Either way the rules below are skipped for it.
      if (GetObjectCount(BlockType::ColorTypeE) < m_GSMng->LeftTargetCollect(BlockType::ColorTypeE)) candis.push_back(top);
      continue;
    }
    GameBaseObject* c = top;
    if (!m_GSMng->HasTarget(top->ObjectType)) {
      // A match piece or special that is no target itself may lie on an under-layer piece that is
      // one; that lower piece then becomes the candidate.
      GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer);
      if ((ConstData::IsMatchItem(top->ObjectType) || ConstData::IsItem(top->ObjectType)) && under &&
          m_GSMng->HasTarget(under->ObjectType))
        c = under;
      else
        continue;
    }
    if (m_GSMng->IsTargetFinished(c->ObjectType) || c->CurState != GameBaseObjectCurrentState::Normal || IsTargetOccupied(c))
      continue;
    // A cleared shelf part has nothing left to strike; a bird with nothing below it to knock away cannot be
    // brought down by a fly.
    if (c->ObjectType == BlockType::WineShelf && c->IsClear) continue;
    if (c->ObjectType == BlockType::Bird &&
        BirdFlySmashPos(c->BoardPosX, c->BoardPosY) == std::make_pair(c->BoardPosX, c->BoardPosY))
      continue;
    if (IsTarget(c)) candis.push_back(c);
  }
  FindFlyTargetNew(candis, target, pos);
}

std::pair<int32_t, int32_t> MatchGameMain::BirdFlySmashPos(int32_t x, int32_t y) const {
  std::vector<BoardBlock*> below;
  // Walks down the column from the cell under the bird, leaving out holes, cells covered on the
  // top layer and cells that hold another bird.
  for (int32_t cy = y - 1; cy >= yMin(); --cy) {
    BoardBlock* bb = GetBlock(x, cy);
    if (!bb || bb->IsHole || bb->IsObjectLayerFilled(BlockType::TopLayer)) continue;
    GameBaseObject* m = bb->GetObjectFillLayer(BlockType::MatchLayer);
    if (m && m->ObjectType == BlockType::Bird) continue;
    below.push_back(bb);
  }
  // The starting cell itself means "nothing found"; a real pick has a smaller y, so the two cannot
  // be confused.
  if (below.empty()) return {x, y};
  BoardBlock* pick = below[BoardRandomIndex(below.size())];
  return {pick->X, pick->Y};
}

BoardBlock* MatchGameMain::RandomFallbackCell() const {
  std::vector<BoardBlock*> cells;
  for (auto& bb : m_Blocks) {
    if (bb->IsHole) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    // An empty cell qualifies as well, since the fly only needs somewhere to land.
    if (bb->IsEmpty() || (top && static_cast<int32_t>(top->ObjectType) <= 4000)) cells.push_back(bb.get());
  }
  if (cells.empty()) return nullptr;
  return cells[BoardRandomIndex(cells.size())];
}

void MatchGameMain::FindFlyTargetNew(const std::vector<GameBaseObject*>& candis, GameBaseObject*& target,
                                     engine::Vector3& pos) {
  target = nullptr;
  if (candis.empty()) {
    // No cell at all to strike (all holes or under top-layer pieces): the fly keeps no target and (0, 0, 0).
    if (BoardBlock* bb = RandomFallbackCell()) pos = CellPos(bb->X, bb->Y);
    return;
  }
  std::vector<GameBaseObject*> tier;
  // Covers come before obstacles, and the first kind present wins outright: with 2 covers and 3
  // obstacles, the pick is among the 2 covers only.
  for (BlockKindType kind : {BlockKindType::Cover, BlockKindType::Obstacle}) {
    for (GameBaseObject* c : candis)
      if (ConstData::GetBlockKindType(c->ObjectType) == kind) tier.push_back(c);
    if (!tier.empty()) break;
  }
  // With neither kind present, pieces the level still needs are preferred, and failing those the
  // whole list is used, so the random pick below never faces an empty tier.
  if (tier.empty())
    for (GameBaseObject* c : candis)
      if (IsTarget(c)) tier.push_back(c);
  if (tier.empty()) tier = candis;
  target = tier[BoardRandomIndex(tier.size())];
  pos = target->GetFlyToPos();
}

float MatchGameMain::CalBombAtEffect(const BoardBlock* ob) const {
  if (!ob) return 0.0f;
  float eff = 0.0f;
  // A piece may be the top of several cells in range; the set makes it count once, at the first of
  // its cells reached.
  std::set<const GameBaseObject*> counted;
  const int32_t r = ConstData::BombRange;
  // The square has 2r + 1 cells on a side, so r = 1 would scan 9 cells; those beyond the board
  // come back null from GetBlock and are skipped.
  for (int32_t x = ob->X - r; x <= ob->X + r; ++x)
    for (int32_t y = ob->Y - r; y <= ob->Y + r; ++y) {
      BoardBlock* bb = GetBlock(x, y);
      if (!bb || bb->IsHole || bb->IsEmpty()) continue;
      GameBaseObject* top = bb->GetFilledObjectFromTop();
      if (!top || OnTopLayer(top) || !counted.insert(top).second) continue;
      // The score adds up separate gains: the piece's own simulated result if it is a target, 1 if
      // its type is a top-layer target, and the result of what lies under a match piece.
      if (m_GSMng->HasTarget(top->ObjectType)) eff += top->SimItemResult(BlockType::Bomb, bb->X, bb->Y, false);
      if (ConstData::ToLayerStart(top->ObjectType) == kMatchLayer) {
        if (m_GSMng->IsTopLayerTarget(top->ObjectType)) eff += 1.0f;
        if (ConstData::IsMatchItem(top->ObjectType))
          if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer))
            eff += under->SimItemResult(BlockType::Bomb, bb->X, bb->Y, false);
      }
    }
  return eff;
}

float MatchGameMain::ReEvaluateFlyBombEffect(engine::Vector3 pos) const {
  // Rounding matters because the position is a float: 2.9999 must give cell 3, where a plain cast
  // would give 2.
  BoardBlock* bb = GetBlock(static_cast<int32_t>(std::lround(pos.x)), static_cast<int32_t>(std::lround(pos.y)));
  if (!bb || bb->IsHole) return 0.0f;
  return CalBombAtEffect(bb);
}

namespace {
// The first cell of a shuffled copy that is no hole and not under a top-layer piece.
template <typename Cells>
BoardBlock* FirstOpenCell(const Cells& shuffled) {
  for (BoardBlock* bb : shuffled)
    if (!bb->IsHole && !OnTopLayer(bb->GetFilledObjectFromTop())) return bb;
  return nullptr;
}
}  // namespace

void MatchGameMain::BestTarget4FlyBomb(GameBaseObject*& target, engine::Vector3& pos, float& final_eff) {
  target = nullptr;
  final_eff = 0.0f;
  std::vector<BoardBlock*> cells;
  for (auto& bb : m_Blocks) cells.push_back(bb.get());
  BoardShuffle(cells);
  pos = engine::Vector3(0.0f, 0.0f, 0.0f);
  // This open cell is the landing place if no cell contains a target; final_eff then stays 0.
  if (BoardBlock* fb = FirstOpenCell(cells)) pos = CellPos(fb->X, fb->Y);
  std::map<float, std::vector<BoardBlock*>> filed;
  // Starting below zero lets a cell with effect 0 still become the best one.
  float best = -1.0f;
  for (int32_t x = xMin(); x <= xMax(); ++x)
    for (int32_t y = yMin(); y <= yMax(); ++y) {
      BoardBlock* bb = GetBlock(x, y);
      if (!bb || bb->IsHole || OnTopLayer(bb->GetFilledObjectFromTop()) || !bb->ContainsTarget(true)) continue;
      float eff = CalBombAtEffect(bb);
      // Cells are filed under their exact effect. The best value is itself one of the keys, so the
      // lookup after the loop finds a filled list. Effects 2, 3 and 3 leave two cells to draw
      // from.
      filed[eff].push_back(bb);
      best = std::max(best, eff);
    }
  if (filed.empty()) return;
  final_eff = best;
  auto& top = filed[best];
  BoardBlock* pick = top[BoardRandomIndex(top.size())];
  pos = CellPos(pick->X, pick->Y);
}

float MatchGameMain::LineEffect(int32_t ox, int32_t oy, bool is_vertical, int32_t sx, int32_t sy) const {
  float eff = 0.0f;
  std::set<const GameBaseObject*> counted;
  // Only one of ox and oy matters for the scan: the column ox for a vertical rocket, the row oy
  // for a horizontal one. The other coordinate runs over the whole board.
  const int32_t from = is_vertical ? yMin() : xMin(), to = is_vertical ? yMax() : xMax();
  for (int32_t i = from; i <= to; ++i) {
    int32_t x = is_vertical ? ox : i, y = is_vertical ? i : oy;
    BoardBlock* bb = GetBlock(x, y);
    if (!bb || bb->IsHole || bb->IsEmpty()) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (!top || OnTopLayer(top) || !counted.insert(top).second) continue;
    // The simulation is given the rocket's origin (sx, sy), not the cell being scanned.
    if (m_GSMng->HasTarget(top->ObjectType)) eff += top->SimItemResult(BlockType::Rocket, sx, sy, is_vertical);
    if (ConstData::ToLayerStart(top->ObjectType) == kMatchLayer) {
      if (m_GSMng->IsTopLayerTarget(top->ObjectType)) eff += 1.0f;
      if (ConstData::IsMatchItem(top->ObjectType))
        if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer))
          eff += under->SimItemResult(BlockType::Rocket, sx, sy, is_vertical);
      // Unlike the bomb's score, a line also gains 1 for a match-layer piece that
      // IsUnderDropableObject accepts.
      if (IsUnderDropableObject(x, y, true)) eff += 1.0f;
    }
  }
  return eff;
}

float MatchGameMain::ReEvaluateFlyRocketEffect(engine::Vector3 pos, bool is_vertical) const {
  int32_t ox = static_cast<int32_t>(std::lround(pos.x)), oy = static_cast<int32_t>(std::lround(pos.y));
  return LineEffect(ox, oy, is_vertical, ox, oy);
}

void MatchGameMain::BestTarget4FlyRocket(GameBaseObject*& target, engine::Vector3& pos, bool is_vertical, float& final_eff) {
  target = nullptr;
  // The result stays at -1 when no line qualifies, whereas the bomb search reports 0; pos then
  // holds the random open cell.
  final_eff = -1.0f;
  std::vector<BoardBlock*> cells;
  for (auto& bb : m_Blocks) cells.push_back(bb.get());
  BoardShuffle(cells);
  pos = engine::Vector3(0.0f, 0.0f, 0.0f);
  if (BoardBlock* fb = FirstOpenCell(cells)) pos = CellPos(fb->X, fb->Y);
  // One representative per line, the first suitable cell in the random order, kept in filing order.
  std::vector<BoardBlock*> reps;
  std::set<int32_t> lines;
  for (BoardBlock* bb : cells) {
    if (bb->IsHole || !bb->ContainsTarget(true) || OnTopLayer(bb->GetFilledObjectFromTop())) continue;
    // A vertical rocket hits the same cells from anywhere in its column, so a line is identified
    // by X, or by Y for a horizontal one; insert succeeds only for the line's first cell.
    if (lines.insert(is_vertical ? bb->X : bb->Y).second) reps.push_back(bb);
  }
  std::vector<BoardBlock*> kept;
  // Lines are ranked by the top piece of their representative alone, and a lower kind is looked at
  // only when the kinds before it gave nothing.
  for (BlockKindType kind : {BlockKindType::Cover, BlockKindType::Obstacle, BlockKindType::Collect}) {
    for (BoardBlock* bb : reps)
      if (GameBaseObject* top = bb->GetFilledObjectFromTop(); top && ConstData::GetBlockKindType(top->ObjectType) == kind)
        kept.push_back(bb);
    if (!kept.empty()) break;
  }
  float best = -1.0f;
  for (BoardBlock* bb : kept) {
    float eff = LineEffect(bb->X, bb->Y, is_vertical, bb->X, bb->Y);
    // The strict comparison keeps the first of equal lines: effects 2, 5 and 5 choose the second
    // one. The cells were shuffled, so that order is random already.
    if (eff > best) {
      best = eff;
      pos = CellPos(bb->X, bb->Y);
    }
  }
  final_eff = best;
}

GameBaseObject* MatchGameMain::FireSpecialAt(BlockType bt, int32_t x, int32_t y, int32_t param, int32_t smash_id) {
  MatchDataInBlockJson data;
  data.data_content = static_cast<int32_t>(bt);
  data.data_param = param;
  // The special is created on the spot and fired below in the same call; callers get null if the
  // factory makes none.
  GameBaseObject* s = m_Fac.GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Appear);
  if (!s) return nullptr;
  // The smash ID has to be set before OnSmashed fires the rocket. Zero or a negative value, such
  // as the -1 of the two drop methods, leaves the rocket's own ID alone.
  if (auto* rocket = dynamic_cast<GameItemRocket*>(s); rocket && smash_id > 0) rocket->SetSmashID(smash_id);
  s->OnSmashed(*this, 0, BlockType::Rocket);
  return s;
}

void MatchGameMain::DropRocketAt(int32_t x, int32_t y, int32_t param) { FireSpecialAt(BlockType::Rocket, x, y, param, -1); }

void MatchGameMain::DropBombAt(int32_t x, int32_t y) { FireSpecialAt(BlockType::Bomb, x, y, 0, -1); }

}  // namespace MatchGame
