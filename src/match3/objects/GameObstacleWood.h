// The crates fixed to one cell that take a number of hits: wood (any colour beside it), colour wood (its own
// colour only) and the owl statue (specials and boosters only, one hit per hitter).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match3/objects/GameGroundItemOne.h"

namespace MatchGame {

class GameObstacleWood : public GameGroundItemOne {
 public:
  explicit GameObstacleWood(BlockType type = BlockType::Wood) : GameGroundItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void FrameEnd(MatchGameMain&) override { m_MatchedColor.clear(); }
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  // One level per colour per logic frame.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  int32_t GetCurSmashLevel() const override { return m_CurLevel; }
  static void CacheRes(MatchGameMain& main, BlockType bt);

 protected:
  void UpdateLevel();
  void LevelDown(MatchGameMain& main);

  int32_t m_CurLevel = 0;
  std::vector<BlockType> m_MatchedColor;
};

class GameObstacleColorWood : public GameGroundItemOne {
 public:
  explicit GameObstacleColorWood(BlockType type = BlockType::ColorWood) : GameGroundItemOne(type) {}

  // data_sub_param "colour_level", the colour 1 (ColorTypeA) to 6 (ColorTypeF).
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void FrameEnd(MatchGameMain&) override { m_SideMatched = false; }
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  // Only its own colour, at most one level per logic frame.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  int32_t GetCurSmashLevel() const override { return m_CurLevel; }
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
  int32_t m_CurLevel = 0;
  bool m_SideMatched = false;
};

class GameObstacleOwlStatue : public GameGroundItemOne {
 public:
  explicit GameObstacleOwlStatue(BlockType type = BlockType::OwlStatue) : GameGroundItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  // One level per hitter: ids above 0 are remembered for the statue's life; every id-0 hit counts.
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  int32_t GetCurSmashLevel() const override { return m_CurLevel; }
  static void CacheRes(MatchGameMain& main, BlockType bt);

 protected:
  void UpdateLevel();
  void LevelDown(MatchGameMain& main);

  int32_t m_CurLevel = 0;
  std::vector<int32_t> m_SmashedIds;
};

}  // namespace MatchGame
