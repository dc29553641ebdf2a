// One cell of a wine shelf: its bottle breaks at the first hit and counts at once; the broken cell stays until
// every cell of its shelf id is broken, and then the whole shelf leaves together.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "match3/objects/GameGroundItemOne.h"

namespace MatchGame {

class GameObstacleWineShelf : public GameGroundItemOne {
 public:
  explicit GameObstacleWineShelf(BlockType type = BlockType::WineShelf) : GameGroundItemOne(type) {}

  // The shelf id is data_id.
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void SideMatched(MatchGameMain& main, BlockType) override {
    if (!IsClear) Broke(main);
  }
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override {
    if (!IsClear) Broke(main);
  }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override { return IsClear ? 0.0f : 1.0f; }
  int32_t ShelfId() const { return m_ID; }
  // Draws the board tiles that join this cell to the cells of its shelf; once, at the level build.
  void UpdateShelfBG(const MatchGameMain& main);
  // The cells reached over side neighbours that hold a Normal wine shelf of any id, this one first.
  std::vector<std::pair<int32_t, int32_t>> FindAllConnnectedWinfShelves(const MatchGameMain& main) const;
  static void CacheRes(MatchGameMain& main, BlockType bt);

 private:
  void Broke(MatchGameMain& main);

  int32_t m_ID = 0;
};

}  // namespace MatchGame
