// Honey: a cover over a piece, cleared by the first blast beside it or special on it; neighbouring honey is
// drawn as one blob.
#pragma once
#include <cstdint>

#include "match3/objects/GameGroundItemOne.h"

namespace MatchGame {

class GameObstacleHoney : public GameGroundItemOne {
 public:
  explicit GameObstacleHoney(BlockType type = BlockType::Honey) : GameGroundItemOne(type) {}

  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void SideMatched(MatchGameMain& main, BlockType) override { OnDown(main); }
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { OnDown(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override {
    return CurState == GameBaseObjectCurrentState::Normal ? 1.0f : 0.0f;
  }
  // Shows the tiles of "image" that join this cell to the honey around it.
  void UpdateBG(const MatchGameMain& main);
  static void CacheRes(MatchGameMain& main, BlockType bt);

 private:
  void OnDown(MatchGameMain& main);
};

}  // namespace MatchGame
