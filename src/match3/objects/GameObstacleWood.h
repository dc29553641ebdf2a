// The crates fixed to one cell that take a number of hits: wood (any colour beside it), colour wood (its own
// colour only) and the owl statue (specials and boosters only, one hit per hitter).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match3/objects/GameGroundItemOne.h"

namespace MatchGame {

// What the three crates share: a tap sound, a level that rates them for specials, and the shown target count
// raised when they leave.
class GameObstacleCrate : public GameGroundItemOne {
 public:
  GameObstacleCrate(BlockType type, const char* tap_sound) : GameGroundItemOne(type), m_TapSound(tap_sound) {}

  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  int32_t GetCurSmashLevel() const override { return m_CurLevel; }

 protected:
  int32_t m_CurLevel = 0;

 private:
  const char* m_TapSound;
};

class GameObstacleWood : public GameObstacleCrate {
 public:
  explicit GameObstacleWood(BlockType type = BlockType::Wood) : GameObstacleCrate(type, "Sfx_box_1") {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void FrameEnd(MatchGameMain&) override { m_MatchedColor.clear(); }
  // One level per colour per logic frame.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

 protected:
  void UpdateLevel();
  void LevelDown(MatchGameMain& main);

  std::vector<BlockType> m_MatchedColor;
};

class GameObstacleColorWood : public GameObstacleCrate {
 public:
  explicit GameObstacleColorWood(BlockType type = BlockType::ColorWood) : GameObstacleCrate(type, "Sfx_box_1") {}

  // data_sub_param "colour_level", the colour 1 (ColorTypeA) to 6 (ColorTypeF).
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void FrameEnd(MatchGameMain&) override { m_SideMatched = false; }
  // Only its own colour, at most one level per logic frame.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  BlockType GetDestColor() const { return m_DestType; }
  // The effect prefix of a colour; "Unknown {0} for color wood" and empty for any other type.
  static std::string GetDissapearEffectPath(BlockType dest);
  // `bt` is the colour of the level's first colour wood.
  static void CacheRes(MatchGameMain& main, BlockType bt);

 protected:
  void UpdateLevel();
  void LevelDown(MatchGameMain& main);

  BlockType m_DestType = BlockType::ColorTypeA;
  int32_t m_CurType = 1;
  bool m_SideMatched = false;
};

class GameObstacleOwlStatue : public GameObstacleCrate {
 public:
  explicit GameObstacleOwlStatue(BlockType type = BlockType::OwlStatue) : GameObstacleCrate(type, "Sfx_rock_1") {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  // One level per hitter: ids above 0 are remembered for the statue's life; every id-0 hit counts.
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

 protected:
  void UpdateLevel();
  void LevelDown(MatchGameMain& main);

  std::vector<int32_t> m_SmashedIds;
};

}  // namespace MatchGame
