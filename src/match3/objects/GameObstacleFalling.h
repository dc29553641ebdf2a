// The obstacles that fall with gravity and are broken by hits: the egg (one hit, any side blast), the vase and
// the flower pot (two hits; the pot spreads flower ground as it goes), the pig (only specials and boosters) and
// the ring box (three hits, side blasts even while it falls; it leaves when its last clip raises "ring").
#pragma once
#include <cstdint>
#include <vector>

#include "engine/media/Animator.h"
#include "match3/objects/GameMoveableItemOne.h"

namespace MatchGame {

class GameObstacleEgg : public GameMoveableItemOne {
 public:
  static constexpr const char* DisappearEffect = "Prefabs/MatchEffect/Egg_Effect";

  explicit GameObstacleEgg(BlockType type = BlockType::Egg) : GameMoveableItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  // Any colour, but only while it rests.
  void SideMatched(MatchGameMain& main, BlockType) override;
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { OnDown(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override {
    return CurState == GameBaseObjectCurrentState::Disappearing ? 0.0f : 1.0f;
  }
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

 private:
  void OnDown(MatchGameMain& main);
};

class GameObstacleVase : public GameMoveableItemOne {
 public:
  static constexpr const char* CoverEffect = "Prefabs/MatchEffect/VaseCover_Effect";
  static constexpr const char* DisappearEffect = "Prefabs/MatchEffect/Vase_Effect";

  explicit GameObstacleVase(BlockType type = BlockType::Vase) : GameMoveableItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  // One level per colour per logic frame, only while it rests.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  void FrameEnd(MatchGameMain&) override { m_MatchedColor.clear(); }
  // Every hit lowers a level, whatever the state and the hitter.
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { LevelDown(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override {
    return m_BrokeState > 0 ? 1.0f / static_cast<float>(m_BrokeState) : 0.0f;
  }
  int32_t GetCurSmashLevel() const override { return m_BrokeState; }
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

 private:
  void UpdateView();
  void LevelDown(MatchGameMain& main);

  int32_t m_BrokeState = 2;
  std::vector<BlockType> m_MatchedColor;
};

class GameObstaclePig : public GameMoveableItemOne {
 public:
  static constexpr const char* DisappearEffect = "Prefabs/MatchEffect/Pig_Effect";

  explicit GameObstaclePig(BlockType type = BlockType::Pig) : GameMoveableItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override { return 1.0f; }
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  static void CacheRes(MatchGameMain& main, BlockType bt);
};

class GameObstacleRingBox : public GameMoveableItemOne {
 public:
  static constexpr const char* RingPath = "Prefabs/Match/FlyItem_Ring";
  // Where "Broken03" raises "ring", in logic frames: the logic follows it, not the drawn event.
  static constexpr int32_t RingFrames = 12;

  explicit GameObstacleRingBox(BlockType type = BlockType::RingBox) : GameMoveableItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  // One level per colour per logic frame, in any state: a falling box is broken too.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  void FrameEnd(MatchGameMain&) override { m_Colors.clear(); }
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { LevelDown(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override {
    return m_Level > 0 ? 1.0f / static_cast<float>(m_Level) : 0.0f;
  }
  int32_t GetCurSmashLevel() const override { return m_Level; }
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

  // The animation event "ring" of "image": the box goes and its ring flies to the icon.
  void OnRing(MatchGameMain& main);

 private:
  void LevelDown(MatchGameMain& main);

  int32_t m_Level = 3;
  std::vector<BlockType> m_Colors;
  engine::Ref<engine::Animator> m_BoxAni;
  bool m_Rung = false;  // "ring" came: a second one releases nothing more
};

class GameObstacleFlowerPot : public GameMoveableItemOne {
 public:
  static constexpr const char* DisappearEffect = "Prefabs/MatchEffect/FlowerPot_Effect";

  explicit GameObstacleFlowerPot(BlockType type = BlockType::FlowerPot) : GameMoveableItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void OnTapped(MatchGameMain& main) override;
  // One level per colour per logic frame, only while it rests.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  void FrameEnd(MatchGameMain&) override { m_MatchedColor.clear(); }
  // One level per hitter; hits without a piece (id 0) each count.
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override {
    return m_BrokeState > 0 ? 1.0f / static_cast<float>(m_BrokeState) : 0.0f;
  }
  int32_t GetCurSmashLevel() const override { return m_BrokeState; }
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

 private:
  void LevelDown(MatchGameMain& main);

  int32_t m_BrokeState = 2;
  engine::Ref<engine::Animator> m_OpenAni;
  std::vector<BlockType> m_MatchedColor;
  std::vector<int32_t> m_SmashedIds;
};

}  // namespace MatchGame
