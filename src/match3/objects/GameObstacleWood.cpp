// The crates fixed to one cell that take a number of hits.
#include "match3/objects/GameObstacleWood.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "match3/MatchGameMain.h"
#include "match3/TextParse.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {

// Runs the obstacles that lose one level per accepted hit and show the child node named after the
// level left. Side matches and smashes are filtered by each class and end in its LevelDown; wood
// and colour wood share CrateLevelDown there, while the owl statue has its own steps. At level 0
// the target is counted at once, CurState becomes Disappearing and the release follows after
// DisappearFrame. For a crate, ReleaseBoardBlocks then updates the target's shown number.
float PerLevel(int32_t level) { return level > 0 ? 1.0f / static_cast<float>(level) : 0.0f; }

// The wood and the colour wood lose a level alike; only the effect and the counted type differ.
void CrateLevelDown(MatchGameMain& main, GameBaseObject& crate, int32_t& level, const std::string& effect_prefix,
                    BlockType counted) {
  // A crate at 0 stays on the board until its delayed release; without this test a hit in that
  // time would count it twice.
  if (level <= 0) return;
  // The effect is named by the level being lost, before the decrement: wood going from 3 to 2
  // plays "WoodEffect03".
  Obstacle::Effect(main, effect_prefix + std::to_string(level), Obstacle::CellPos(crate.BoardPosX, crate.BoardPosY));
  --level;
  if (level != 0) {
    // Here the level is already the new one: 4 to 3 plays "Sfx_box_2", while 3 to 2 and 2 to 1
    // play "Sfx_box_3".
    main.PlaySound(level == 3 ? "Sfx_box_2" : "Sfx_box_3");
    return;
  }
  main.PlaySound("Sfx_box_4");
  main.GoalStepMng().TargetUpdate(counted);
  crate.CurState = GameBaseObjectCurrentState::Disappearing;
  Obstacle::ReleaseAfter(main, crate, ConstData::DisappearFrame);
}

// Hides every direct child and shows the one named by the level (none at 0).
void ShowLevelChild(engine::GameObject* parent, int32_t level) { Obstacle::ShowOnlyChild(parent, std::to_string(level)); }

constexpr const char* kWoodEffect = "Prefabs/MatchEffect/WoodEffect0";
constexpr const char* kOwlEffect = "Prefabs/MatchEffect/OwlStatue_Effect";

}  // namespace

// ---- wood ------------------------------------------------------------------------------------------------

void GameObstacleCrate::ReleaseBoardBlocks(MatchGameMain& main) {
  GameGroundItemOne::ReleaseBoardBlocks(main);
  if (main.IsReleasing) return;  // the whole board goes: nothing is counted or redrawn
  // The counted target already fell in CrateLevelDown; the shown one follows only now, as the
  // crate leaves its cell.
  main.GoalStepMng().TargetShowUpdate(ObjectType);
}

void GameObstacleCrate::OnTapped(MatchGameMain& main) {
  GameBaseObject::OnTapped(main);
  main.PlaySound(m_TapSound);
}

// A hit is worth its share of the crate: 0.25 at level 4, 1 at level 1, and 0 once no level is
// left.
float GameObstacleCrate::SimItemResult(BlockType, int32_t, int32_t, int32_t) const { return PerLevel(m_CurLevel); }

void GameObstacleWood::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                            GameBaseObjectAppearState aps) {
  GameGroundItemOne::Init(main, x, y, data, aps);
  m_CurLevel = data.data_param;
  UpdateLevel();
}

void GameObstacleWood::UpdateLevel() { ShowLevelChild(View.get(), m_CurLevel); }

void GameObstacleWood::SideMatched(MatchGameMain& main, BlockType bt) {
  // A colour lowers the crate once for as long as it is in m_MatchedColor: red, red, blue takes
  // two levels. Smashes don't consult the list.
  if (Obstacle::Contains(m_MatchedColor, bt)) return;
  m_MatchedColor.push_back(bt);
  LevelDown(main);
}

void GameObstacleWood::OnSmashed(MatchGameMain& main, int32_t, BlockType) { LevelDown(main); }

void GameObstacleWood::LevelDown(MatchGameMain& main) {
  CrateLevelDown(main, *this, m_CurLevel, kWoodEffect, BlockType::Wood);
  UpdateLevel();
}

void GameObstacleWood::CacheRes(MatchGameMain& main, BlockType) {
  Obstacle::CacheSounds(main, {"Sfx_box_1", "Sfx_box_2", "Sfx_box_3", "Sfx_box_4"});
  // Levels 1 to 4 give the effect names that LevelDown builds for a crate starting at 4 or less.
  for (int32_t level = 1; level <= 4; ++level) main.Factory().CacheRes(kWoodEffect + std::to_string(level));
}

// ---- colour wood -----------------------------------------------------------------------------------------

void GameObstacleColorWood::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                 GameBaseObjectAppearState aps) {
  GameGroundItemOne::Init(main, x, y, data, aps);
  // The layout reader refuses a malformed parameter; one made by hand leaves a crate no colour can lower.
  auto parts = SplitText(data.data_sub_param, '_');
  // "1_3" gives colour 1 and level 3, so m_DestType becomes 201. Any other number of parts, or a
  // part that is no whole number, leads to the error below.
  auto colour = parts.size() == 2 ? ToInt32(parts[0]) : std::nullopt;
  auto level = parts.size() == 2 ? ToInt32(parts[1]) : std::nullopt;
  if (!colour || !level) {
    engine::Debug::LogError(fmt::format("Color wood at {0} {1} with parameter \"{2}\"", x, y, data.data_sub_param));
    colour = 0;
    // Level 0 makes LevelDown return at once, so smashes leave such a crate alone as well.
    level = 0;
  }
  m_CurType = *colour;
  m_CurLevel = *level;
  m_DestType = static_cast<BlockType>(200 + m_CurType);
  UpdateLevel();
}

// Two nested choices: for "1_3" the root shows child "1", and inside it child "3" is shown.
void GameObstacleColorWood::UpdateLevel() {
  engine::GameObject* root = View.get();
  Obstacle::ShowOnlyChild(root, std::to_string(m_CurType));
  ShowLevelChild(Obstacle::Node(*this, std::to_string(m_CurType)), m_CurLevel);
}

void GameObstacleColorWood::SideMatched(MatchGameMain& main, BlockType bt) {
  // Only the crate's own colour counts, and only once while m_SideMatched is set; smashes ignore
  // both conditions.
  if (bt != m_DestType || m_SideMatched) return;
  LevelDown(main);
  m_SideMatched = true;
}

void GameObstacleColorWood::OnSmashed(MatchGameMain& main, int32_t, BlockType) { LevelDown(main); }

// Returns a prefix to which the level is appended, so red at level 2 becomes "RedWoodEffect02". A
// type outside the six colours is logged and gives an empty text, which callers must test.
std::string GameObstacleColorWood::GetDissapearEffectPath(BlockType dest) {
  switch (dest) {
    case BlockType::ColorTypeA: return "Prefabs/MatchEffect/RedWoodEffect0";
    case BlockType::ColorTypeB: return "Prefabs/MatchEffect/GreenWoodEffect0";
    case BlockType::ColorTypeC: return "Prefabs/MatchEffect/BlueWoodEffect0";
    case BlockType::ColorTypeD: return "Prefabs/MatchEffect/YellowWoodEffect0";
    case BlockType::ColorTypeE: return "Prefabs/MatchEffect/PurpleWoodEffect0";
    case BlockType::ColorTypeF: return "Prefabs/MatchEffect/PinkWoodEffect0";
    default:
      engine::Debug::LogError("Unknown " + BlockTypeName(dest) + " for color wood");
      return "";
  }
}

void GameObstacleColorWood::LevelDown(MatchGameMain& main) {
  // CrateLevelDown has the same test, but stopping here also avoids the lookup below, which would
  // log an error at each hit on a crate without a known colour.
  if (m_CurLevel <= 0) return;
  // A colour wood of no known colour still loses its level; it plays the plain wood's effect.
  std::string prefix = GetDissapearEffectPath(m_DestType);
  CrateLevelDown(main, *this, m_CurLevel, prefix.empty() ? kWoodEffect : prefix, BlockType::ColorWood);
  UpdateLevel();
}

void GameObstacleColorWood::CacheRes(MatchGameMain& main, BlockType bt) {
  Obstacle::CacheSounds(main, {"Sfx_box_1", "Sfx_box_2", "Sfx_box_3", "Sfx_box_4"});
  // bt has to be the crate's colour type here, not ColorWood; with any other type only the sounds
  // are cached.
  std::string prefix = GetDissapearEffectPath(bt);
  if (prefix.empty()) return;
  for (int32_t level = 1; level <= 3; ++level) main.Factory().CacheRes(prefix + std::to_string(level));
}

// ---- owl statue ------------------------------------------------------------------------------------------

void GameObstacleOwlStatue::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                 GameBaseObjectAppearState aps) {
  GameGroundItemOne::Init(main, x, y, data, aps);
  m_CurLevel = data.data_param;
  UpdateLevel();
}

void GameObstacleOwlStatue::UpdateLevel() { ShowLevelChild(View.get(), m_CurLevel); }

void GameObstacleOwlStatue::OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) {
  // A smash counts only if TakeSmashId accepts its id against the list this statue keeps; the wood
  // crates take every smash.
  if (Obstacle::TakeSmashId(m_SmashedIds, smash_id)) LevelDown(main);
}

void GameObstacleOwlStatue::LevelDown(MatchGameMain& main) {
  // Keeps hits during the wait for release from counting the statue again.
  if (m_CurLevel < 1) return;
  --m_CurLevel;
  main.PlaySound("Sfx_rock_2");
  Obstacle::Effect(main, kOwlEffect, Obstacle::CellPos(BoardPosX, BoardPosY));
  // Redrawn before the test for 0, so the last hit also takes away the final level's picture while
  // the statue waits for its release.
  UpdateLevel();
  if (m_CurLevel != 0) return;
  CurState = GameBaseObjectCurrentState::Disappearing;
  main.GoalStepMng().TargetUpdate(BlockType::OwlStatue);
  Obstacle::ReleaseAfter(main, *this, ConstData::DisappearFrame);
}

void GameObstacleOwlStatue::CacheRes(MatchGameMain& main, BlockType) {
  main.Factory().CacheRes(kOwlEffect);
  main.CacheSound("Sfx_rock_2");
}

}  // namespace MatchGame
