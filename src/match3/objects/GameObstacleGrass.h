// The grounds under the pieces: grass (one or two levels) and flower ground (one hit). Both are cleared by
// what is matched, smashed or goes off in their cell, spread during play, and draw joins to their neighbours.
#pragma once
#include <cstdint>

#include "match3/objects/GameGroundItemOne.h"

namespace MatchGame {

class GameObstacleGrass : public GameGroundItemOne {
 public:
  explicit GameObstacleGrass(BlockType type = BlockType::Grass) : GameGroundItemOne(type) {}

  // Level from data_param; spawned with Appear it grows in for 30 logic frames with its joins hidden.
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void CenterMatched(MatchGameMain& main, BlockType) override { LevelDown(main); }
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { LevelDown(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  int32_t GetCurSmashLevel() const override { return m_Level; }
  // Back to level 2 when a spread reaches it again.
  void ResetFullBlood() override;
  // The joins "up" and "right", drawn with the level of the grass above and to the right.
  void UpdateConnector(const MatchGameMain& main);
  static void CacheRes(MatchGameMain& main, BlockType bt);

  // The level of the grass at (x, y), 0 when there is none.
  static int32_t LevelAt(const MatchGameMain& main, int32_t x, int32_t y);
  bool ShowBoard() const { return m_ShowBoard; }

 private:
  void UpdateLevel();
  void LevelDown(MatchGameMain& main);

  int32_t m_Level = 0;
  bool m_ShowBoard = true;
  MatchGameMain* m_Board = nullptr;  // the board it stands on, for the redraw after a restore
};

class GameObstacleFlowerGround : public GameGroundItemOne {
 public:
  explicit GameObstacleFlowerGround(BlockType type = BlockType::FlowerGround) : GameGroundItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain&) override { PlayAni("Click"); }
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void CenterMatched(MatchGameMain& main, BlockType) override { LevelDown(main); }
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { LevelDown(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  void UpdateConnector(const MatchGameMain& main);
  static void CacheRes(MatchGameMain& main, BlockType bt);
  bool ShowBoard() const { return m_ShowBoard; }

 private:
  void LevelDown(MatchGameMain& main);

  bool m_ShowBoard = true;
};

}  // namespace MatchGame
