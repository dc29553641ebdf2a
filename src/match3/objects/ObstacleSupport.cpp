/*
 * Helpers that obstacle pieces use to delay work by logic frames, count targets, and find and
 * switch nodes of their view template. Node answers null for a missing view or path, and Show,
 * ShowOnlyChild, ShowTiles, AnimatorAt and NodePos accept that null, as Play does a null animator,
 * so calls chain without checks. For joined kinds, KindAt can serve as the test given to
 * Neighbours, whose bit mask then tells ShowTiles which tiles to show.
 */
#include "match3/objects/ObstacleSupport.h"

#include "engine/core/Transform.h"
#include "match3/MatchGameMain.h"

namespace MatchGame::Obstacle {

void After(MatchGameMain& main, const GameBaseObject& piece, int32_t frames, std::function<void(GameBaseObject&)> fn) {
  main.DelayCallOn(piece, frames, std::move(fn));
}

void ReleaseAfter(MatchGameMain& main, const GameBaseObject& piece, int32_t frames) {
  MatchGameMain* board = &main;
  // Only the board is captured. The piece comes in as the callback's argument, so no pointer to it
  // is kept over the wait.
  After(main, piece, frames, [board](GameBaseObject& p) { board->ReleaseGameItem(&p); });
}

void CountAtOnce(MatchGameMain& main, BlockType bt) {
  GoalStepManager& goals = main.GoalStepMng();
  goals.TargetUpdate(bt);
  goals.TargetShowUpdate(bt);
}

engine::GameObject* Node(const GameBaseObject& piece, const std::string& path) {
  engine::GameObject* go = piece.View.get();
  if (!go) return nullptr;
  if (path.empty()) return go;
  engine::Transform* t = go->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

void Show(engine::GameObject* node, bool shown) {
  // SetActive is called only on a real change, so repeated calls with the same state cost nothing
  // more.
  if (node && node->activeSelf() != shown) node->SetActive(shown);
}

void ShowOnlyChild(engine::GameObject* parent, const std::string& child) {
  if (!parent) return;
  engine::Transform* t = parent->transform();
  for (int32_t i = 0; i < t->childCount(); ++i) {
    engine::GameObject* c = t->GetChild(i)->gameObject();
    // Children that share the name are all shown; a name that matches none leaves every child
    // hidden.
    Show(c, c->name == child);
  }
}

engine::Animator* AnimatorAt(engine::GameObject* node) { return node ? node->GetComponent<engine::Animator>().get() : nullptr; }

void Play(engine::Animator* ani, const std::string& state) {
  if (ani) ani->Play(state);
}

engine::Vector3 NodePos(engine::GameObject* node, engine::Vector3 fallback) {
  return node ? node->transform()->position() : fallback;
}

void Effect(MatchGameMain& main, const std::string& path, engine::Vector3 pos) { main.EffMng().PlayEffect(path, pos, 100); }

void CacheEffects(MatchGameMain& main, const std::vector<std::string>& paths) {
  for (const auto& p : paths) main.Factory().CacheRes(p);
}

void CacheSounds(MatchGameMain& main, const std::vector<std::string>& names) {
  for (const auto& n : names) main.CacheSound(n);
}

GameBaseObject* KindAt(const MatchGameMain& main, int32_t x, int32_t y, BlockType bt) {
  BoardBlock* bb = main.GetBlock(x, y);
  if (!bb || bb->IsHole) return nullptr;
  GameBaseObject* p = bb->GetObjectFillLayer(bt);
  // The slot is looked up by layer, so the kind found there is checked as well.
  return p && p->ObjectType == bt ? p : nullptr;
}

uint32_t Neighbours(int32_t x, int32_t y, const std::function<bool(int32_t, int32_t)>& has) {
  struct Step {
    int32_t dx, dy;
    Near bit;
  };
  // Up is y + 1, so rows count from the bottom.
  static constexpr Step kSteps[] = {{0, 1, U},   {0, -1, D},  {-1, 0, L}, {1, 0, R},
                                    {-1, 1, UL}, {1, 1, UR}, {-1, -1, DL}, {1, -1, DR}};
  uint32_t near = 0;
  for (const Step& s : kSteps)
    if (has(x + s.dx, y + s.dy)) near |= s.bit;
  return near;
}

void ShowTiles(engine::GameObject* parent, const Tile* tiles, size_t count, uint32_t near) {
  if (!parent) return;
  engine::Transform* t = parent->transform();
  for (size_t i = 0; i < count; ++i) {
    const Tile& tile = tiles[i];
    // With near = U|R = 9, a tile with U and without L passes, while one without R is skipped.
    // Skipped tiles are not hidden, so tiles shown for an earlier mask stay shown unless the
    // caller hides them first.
    if ((near & tile.with) != tile.with || (near & tile.without) != 0) continue;
    if (engine::Transform* c = t->Find(tile.name)) Show(c->gameObject(), true);
  }
}

}  // namespace MatchGame::Obstacle
