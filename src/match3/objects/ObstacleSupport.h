// What the fixed obstacles share: calls that find their piece again some logic frames later, counting a
// target, showing and hiding template children by name, neighbour lookups and the tile tables of joined kinds.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/media/Animator.h"
#include "match3/BlockType.h"
#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class MatchGameMain;

namespace Obstacle {

inline engine::Vector3 CellPos(int32_t x, int32_t y) { return engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f); }

// Runs fn on the piece after `frames` logic frames (the board's delayed calls), only while it is still on the
// same board: by id, since the piece may have left meanwhile.
void After(MatchGameMain& main, const GameBaseObject& piece, int32_t frames, std::function<void(GameBaseObject&)> fn);
// Hands the piece to the release step after `frames` logic frames.
void ReleaseAfter(MatchGameMain& main, const GameBaseObject& piece, int32_t frames);
// Logic and shown progress at once (the kinds whose count flies nowhere).
void CountAtOnce(MatchGameMain& main, BlockType bt);

// A descendant of the piece's template at a slash-separated path; null without a view or such a node.
engine::GameObject* Node(const GameBaseObject& piece, const std::string& path);
void Show(engine::GameObject* node, bool shown);
// Hides every direct child of `parent`, then shows the one named `child` when there is one.
void ShowOnlyChild(engine::GameObject* parent, const std::string& child);
// The animator on that node; null when either is missing.
engine::Animator* AnimatorAt(engine::GameObject* node);
void Play(engine::Animator* ani, const std::string& state);
// Where an effect at a template node plays: the node's world point, or `fallback` without a view.
engine::Vector3 NodePos(engine::GameObject* node, engine::Vector3 fallback);
// Plays an effect for 100 logic frames (the family's effect life).
void Effect(MatchGameMain& main, const std::string& path, engine::Vector3 pos);
void CacheEffects(MatchGameMain& main, const std::vector<std::string>& paths);
void CacheSounds(MatchGameMain& main, const std::vector<std::string>& names);

// The piece of kind `bt` in the layer slot of that kind at (x, y): inside the board, not a hole; else null.
GameBaseObject* KindAt(const MatchGameMain& main, int32_t x, int32_t y, BlockType bt);

// Neighbour bits for the tile tables of joined kinds.
enum Near : uint32_t { U = 1, D = 2, L = 4, R = 8, UL = 16, UR = 32, DL = 64, DR = 128 };
// The eight neighbours of (x, y) for which `has` holds.
uint32_t Neighbours(int32_t x, int32_t y, const std::function<bool(int32_t, int32_t)>& has);
// A tile is drawn when every neighbour in `with` and none in `without` holds.
struct Tile {
  const char* name;
  uint32_t with;
  uint32_t without;
};
// Shows the tiles whose conditions hold among the direct children of `parent`.
void ShowTiles(engine::GameObject* parent, const Tile* tiles, size_t count, uint32_t near);

template <typename T>
bool Contains(const std::vector<T>& list, const T& v) {
  for (const T& x : list)
    if (x == v) return true;
  return false;
}

// One hit per hitter: false when this id was taken before; an id above 0 is remembered for the piece's life,
// an id of 0 (a hit without a piece) never is, so every such hit counts.
inline bool TakeSmashId(std::vector<int32_t>& seen, int32_t smash_id) {
  if (smash_id < 1) return true;
  if (Contains(seen, smash_id)) return false;
  seen.push_back(smash_id);
  return true;
}

}  // namespace Obstacle
}  // namespace MatchGame
