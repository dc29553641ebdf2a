// A two-by-two obstacle with eight candles, two of each of the colours A to D. A matched piece of a candle's
// colour beside it blows one out, a hit blows out one of a random colour; with the last one out it goes off:
// after a pause a blast sweeps the board one square ring per logic frame outward from its anchor, hitting the
// top piece of every cell, with taps and falls frozen, and reports what it hit to the mission chain.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "match3/objects/GameGroundItemFour.h"

namespace MatchGame {

class GameObstacleCandleBomb : public GameGroundItemFour {
 public:
  // The name under which the blast holds the board's input.
  static constexpr const char* InputHolder = "GameObstacleCandleBomb";
  static constexpr const char* BlastEffect = "Prefabs/MatchEffect/LightBall_Effect";
  // Logic frames between "Broken" and its "Blowout" event (0.5 s into the clip).
  static constexpr int32_t BlowoutFrames = 15;

  explicit GameObstacleCandleBomb(BlockType type = BlockType::CandleBomb) : GameGroundItemFour(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void FrameEnd(MatchGameMain&) override { m_MatchedColor.clear(); }
  void OnTapped(MatchGameMain&) override { PlayAni("Click"); }
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  // One candle per colour per logic frame, colours A to D only.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  // One candle of a random colour per hitter.
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  int32_t GetCurSmashLevel() const override { return CandlesLeft(); }
  static void CacheRes(MatchGameMain&, BlockType) {}

  // Blows out the colour's next candle; the last one sets the bomb off.
  using GameGroundItemFour::Match;
  void Match(MatchGameMain& main, BlockType bt);
  // The "Blowout" animation event: arms the blast.
  void Blowout(MatchGameMain& main);

  int32_t CandlesLeft() const;
  int32_t CandlesLeft(BlockType bt) const;
  int32_t ExplosiveRange() const { return m_ExplosiveRange; }
  int32_t SmashCount() const { return m_SmashCount; }
  // Pieces the blast hit so far, by type, in the order the types were first hit.
  const std::vector<std::pair<BlockType, int32_t>>& SmashRecord() const { return m_SmashRecord; }

 private:
  void UpdateSmash(MatchGameMain& main);
  void SmashFoward(MatchGameMain& main, int32_t x, int32_t y);
  void SmashBack(MatchGameMain& main, int32_t x, int32_t y);
  void AddSmashed(BlockType bt);

  std::map<BlockType, std::deque<engine::Ref<engine::Animator>>> m_Candles;  // front candle, then back candle
  std::vector<BlockType> m_MatchedColor;
  std::vector<int32_t> m_SmashedIds;
  int32_t m_SmashCount = 0;
  int32_t m_ExplosiveRange = 0;
  std::unordered_map<int32_t, std::vector<int32_t>> m_SmashItem;  // by cell key: ids hit there on the lower layers
  std::vector<std::pair<BlockType, int32_t>> m_SmashRecord;
};

}  // namespace MatchGame
