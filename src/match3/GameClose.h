// The end of a won level: the bonus gold settled at the moment of the win and granted at once, then shown being
// earned as coins that fly from every bonus special to the gold counter of the head-up display.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "match3/BlockType.h"
#include "match3/effects/BonusPool.h"

namespace MatchGame {

class MatchGameMain;

class GameClose {
 public:
  static constexpr const char* CoinPath = "Prefabs/Match/FlyItem_Coin";
  // The reason a level's gold is granted with.
  static constexpr int32_t LevelWinReason = 3;

  explicit GameClose(MatchGameMain& main) : m_Main(main) {}

  bool BonusSettle = false;
  // The bag of the bonus specials' types.
  BonusPool Pool;
  // The coins that have reached the gold counter in this level's bonus.
  int32_t Gold = 0;
  // Bonus lights that have done their part (a special made, or nothing to replace); the bonus waits for all.
  int32_t BonusGeneratedCount = 0;
  void BonusGenerated() { ++BonusGeneratedCount; }

  // The settled bonus: bonus specials by type.
  void ClearBonusObjs() { blockNums.clear(); }
  void AddBonusObj(BlockType bt) { ++blockNums[bt]; }
  const std::map<BlockType, int32_t>& BonusObjs() const { return blockNums; }
  // Gold of one bonus special of that type, from the level data's global row.
  static int32_t GetBlock2GoldNum(BlockType bt);
  int32_t CalculateGoldCoinNumber() const;
  // The base gold of a level type (0 normal, 1 hard, 2 super hard).
  static int32_t BaseGold(int32_t level_type);
  // The current level's type from the level progress (0 when there is none).
  static int32_t CurrentLevelType();
  // The win's own coin, granted with the level's gold reason.
  void GrantWinCoin();
  // Settles the bonus unless that was done already, and grants the level's gold.
  void CalculateGoldDistribute();
  // With no step left the head-up display shows the total at once.
  void ShowReward();
  // The gold of one bonus special the board fires: its coins, one rendered frame later, while bonus time lasts.
  void OnEffectSmash(engine::Vector3 pos, BlockType bt);
  void CreateGoldCoinEffect(engine::Vector3 pos);
  // One coin has arrived.
  void AddGold(int32_t n = 1);
  // The player skipped the bonus: the head-up display shows the total and no step left.
  void OnBreakBonus();
  const std::vector<std::pair<engine::Vector3, BlockType>>& EffectSmashes() const { return m_Smashes; }
  int32_t CoinsCreated() const { return m_CoinsCreated; }

  // The head-up display's side, filled while it is shown (the board's StartBonusHook switches it to its reward look).
  std::function<void(int32_t)> ShowGoldTotalHook;
  std::function<void(int32_t)> UpdateGoldNumHook;
  std::function<void()> Fly2TargetHook;
  std::function<void(int32_t)> UpdateStepHook;
  // The current level's type; by default the level progress's current level.
  std::function<int32_t()> LevelTypeHook;

 private:
  void StartBonusDisplay();
  void ShowGoldTotal();
  void CreateCoins(engine::Vector3 pos, int32_t n);

  MatchGameMain& m_Main;
  std::map<BlockType, int32_t> blockNums;
  std::vector<std::pair<engine::Vector3, BlockType>> m_Smashes;
  int32_t m_CoinsCreated = 0;
};

}  // namespace MatchGame
