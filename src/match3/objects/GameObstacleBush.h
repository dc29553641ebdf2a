// The plain two-by-two obstacles: the bush (five levels, spreads grass when it goes), the cupboard (a door, then
// ten cups, each counted) and the safe (five levels, specials and boosters only).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "match3/objects/GameGroundItemFour.h"

namespace MatchGame {

class GameObstacleBush : public GameGroundItemFour {
 public:
  explicit GameObstacleBush(BlockType type = BlockType::Bush) : GameGroundItemFour(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void FrameEnd(MatchGameMain&) override { m_Smashed = false; }
  void OnTapped(MatchGameMain& main) override;
  // At most one level per logic frame from the blasts beside it, whatever their colour.
  void SideMatched(MatchGameMain& main, BlockType) override;
  // One level per hitter.
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override { return m_Level >= 1 ? 1.0f : 0.0f; }
  int32_t GetCurSmashLevel() const override { return m_Level; }
  static void CacheRes(MatchGameMain& main, BlockType bt);

 private:
  void LevelDown(MatchGameMain& main);

  int32_t m_Level = 5;
  bool m_Smashed = false;
  std::vector<int32_t> m_SmashedObj;
  engine::Ref<engine::Animator> m_LevelAni;
};

class GameObstacleCupBoard : public GameGroundItemFour {
 public:
  static constexpr int32_t MaxBroken = 11;
  explicit GameObstacleCupBoard(BlockType type = BlockType::CupBoard) : GameGroundItemFour(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  // The door takes the whole logic frame in which it opens.
  void FrameEnd(MatchGameMain&) override { m_DoorLock = false; }
  void OnTapped(MatchGameMain& main) override;
  void SideMatched(MatchGameMain& main, BlockType) override { Smash(main); }
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { Smash(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override { return m_CurBroken < MaxBroken ? 1.0f : 0.0f; }
  int32_t GetCurSmashLevel() const override { return MaxBroken - m_CurBroken; }
  static void CacheRes(MatchGameMain& main, BlockType bt);

 private:
  void Smash(MatchGameMain& main);

  int32_t m_CurBroken = 0;  // 0 door closed; n: the door and n - 1 cups broken
  engine::Ref<engine::GameObject> m_DoorGo;
  std::array<engine::Ref<engine::GameObject>, 11> m_CupGos;  // by cup number 1 to 10
  bool m_DoorLock = false;
};

class GameObstacleSafeBox : public GameGroundItemFour {
 public:
  explicit GameObstacleSafeBox(BlockType type = BlockType::SafeBox) : GameGroundItemFour(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override {
    return m_Level > 0 ? 1.0f / static_cast<float>(m_Level) : 0.0f;
  }
  int32_t GetCurSmashLevel() const override { return m_Level; }
  static void CacheRes(MatchGameMain& main, BlockType bt);

 private:
  void LevelDown(MatchGameMain& main);

  int32_t m_Level = 5;
  std::vector<int32_t> m_SmashedObj;
};

}  // namespace MatchGame
