/*
 * Settles the gold of a won level and then plays it as flying coins. CalculateGoldDistribute adds
 * base and bonus, keeps the sum in ConstantUtil::EarnGoldCoinNumber and credits it at once, so it
 * has to run before ShowReward or OnBreakBonus shows that number. The coins are display only:
 * OnEffectSmash schedules as many as the special is worth, and AddGold counts arrivals without
 * touching the player's account. Delayed steps compare the board's BuildSerial, so that they do
 * nothing on a board built since.
 */
#include "match3/GameClose.h"

#include <fmt/format.h>

#include "framework/core/ConstDefine.h"
#include "economy/UserData.h"
#include "match3/BoardRandom.h"
#include "framework/utils/CommonUtilsLog.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameMain.h"
#include "match3/effects/CommonFlyEffect.h"
#include "match3/level/InGameLevelSubSystem.h"

namespace MatchGame {

namespace {
// Seconds a coin waits where it appeared before its throw, whatever the time scale.
constexpr float kCoinThrowDelay = 0.2f;
// Half the -10 that GameEffectManager::CommonFlyTo starts its flights with by default.
constexpr float kCoinStartSpeed = -5.0f;
constexpr float kCoinGravity = ConstData::Gravity / 2.0f;

}  // namespace

int32_t GameClose::GetBlock2GoldNum(BlockType bt) {
  auto& global = MatchConfigManager::Instance()->GlobalData();
  if (!global) return 0;
  switch (bt) {
    case BlockType::Bomb: return global->BonusStepDiamondBombValue;
    case BlockType::Rocket: return global->BonusStepDiamondRocketValue;
    case BlockType::LightBall: return global->BonusStepDiamondLightBallValue;
    case BlockType::Fly: return global->BonusStepDiamondFlyValue;
    default: return 0;
  }
}

// Sums worth times count over the settled specials: if a rocket is worth 2 and a bomb 3, two
// rockets and one bomb give 7.
int32_t GameClose::CalculateGoldCoinNumber() const {
  int32_t sum = 0;
  for (auto& [bt, n] : blockNums) sum += GetBlock2GoldNum(bt) * n;
  return sum;
}

// An unknown level type gets the normal coins; only a missing global row gives 0.
int32_t GameClose::BaseGold(int32_t level_type) {
  auto& global = MatchConfigManager::Instance()->GlobalData();
  if (!global) return 0;
  switch (level_type) {
    case 1: return global->HardLevelCoin;
    case 2: return global->SuperHardLevelCoin;
    default: return global->NormalLevelCoin;
  }
}

int32_t GameClose::CurrentLevelType() {
  if (!InGameLevelSubSystem::HasInstance()) return 0;
  const LevelConfigJson* row = InGameLevelSubSystem::Instance()->GetCurLevelConfig();
  return row ? row->level_type : 0;
}

void GameClose::GrantWinCoin() { UserData::Instance()->AddRes(ResourceId::Coin, 1, LevelWinReason); }

void GameClose::CalculateGoldDistribute() {
  int32_t level_type = 0;
  if (LevelTypeHook) {
    level_type = LevelTypeHook();
  } else if (InGameLevelSubSystem::HasInstance()) {
    // Settled after the win has moved the count on: the level just won is the last passed one.
    const LevelConfigJson* row = InGameLevelSubSystem::Instance()->GetPassedLevelConfig();
    level_type = row ? row->level_type : 0;
  }
  const int32_t base = BaseGold(level_type);
  // Settled once: a second call of the same level pays what was settled then.
  int32_t bonus = CalculateGoldCoinNumber();
  // A zero sum is taken as not settled yet, and the sum is formed again because settling may have
  // filled blockNums.
  if (bonus == 0) {
    m_Main.BonusTimeSettle();
    bonus = CalculateGoldCoinNumber();
  }
  ConstantUtil::EarnGoldCoinNumber = bonus + base;
  CommonUtils::Log(fmt::format("Level gold {0}: base {1}, bonus {2}", ConstantUtil::EarnGoldCoinNumber, base, bonus));
  if (ConstantUtil::EarnGoldCoinNumber >= 1)
    UserData::Instance()->AddRes(ResourceId::Diamond, ConstantUtil::EarnGoldCoinNumber, LevelWinReason);
}

void GameClose::StartBonusDisplay() {
  if (m_Main.StartBonusHook) m_Main.StartBonusHook();
}

void GameClose::ShowGoldTotal() {
  if (ShowGoldTotalHook) ShowGoldTotalHook(ConstantUtil::EarnGoldCoinNumber);
}

void GameClose::ShowReward() {
  if (m_Main.GoalStepMng().LeftStep() != 0) return;
  StartBonusDisplay();
  ShowGoldTotal();
}

void GameClose::OnBreakBonus() {
  StartBonusDisplay();
  ShowGoldTotal();
  if (UpdateStepHook) UpdateStepHook(0);
}

void GameClose::OnEffectSmash(engine::Vector3 pos, BlockType bt) {
  // Recorded even when the type is worth nothing.
  m_Smashes.emplace_back(pos, bt);
  const int32_t n = GetBlock2GoldNum(bt);
  if (n > 0) CreateCoins(pos, n);
}

void GameClose::CreateCoins(engine::Vector3 pos, int32_t n) {
  MatchGameMain* board = &m_Main;
  const uint32_t serial = board->BuildSerial();
  // On the board's clock rather than a window routine: the coins come out the same at any frame rate.
  board->DelayCall(
      [this, board, serial, pos, n] {
        if (board->BuildSerial() != serial) return;
        // isBonusTime is read when the call fires, not when it is queued, so coins still pending
        // when bonus time ends are not made.
        for (int32_t i = 0; i < n; ++i)
          if (board->isBonusTime) CreateGoldCoinEffect(pos);
      },
      1);
}

void GameClose::CreateGoldCoinEffect(engine::Vector3 pos) {
  // Both numbers are drawn before the load, so a coin that fails to load still uses up its two
  // draws.
  const float r1 = BoardRandomRange(-0.5f, 0.5f), r2 = BoardRandomRange(-0.5f, 0.5f);
  auto coin = m_Main.EffMng().GenManualEffect<CommonFlyEffect>(CoinPath, pos + engine::Vector3(r1, r2, 0.0f));
  ++m_CoinsCreated;
  m_Main.PlaySound("Sfx_common_reward_coin_fly");
  if (!coin) return;
  coin->SeType(BlockType::GoldCoin);
  const engine::Vector3 target = m_Main.GoalStepMng().GetTargetDestPos(BlockType::GoldCoin);
  MatchGameMain* board = &m_Main;
  const uint32_t serial = board->BuildSerial();
  // Adding 0.5 rounds to the nearest logic frame instead of cutting off: at 60 frames a second,
  // 0.2 s would give 12.5, cut to 12.
  board->DelayCall(
      [board, serial, coin, target] {
        // The coin may have been destroyed during the wait, so the reference is tested again.
        if (board->BuildSerial() == serial && coin) coin->FlyTo(target, kCoinStartSpeed, kCoinGravity);
      },
      static_cast<int32_t>(kCoinThrowDelay * ConstData::LogicFramePerSecond + 0.5f));
}

void GameClose::AddGold(int32_t n) {
  Gold += n;
  m_Main.PlaySound("Sfx_common_reward_coin_hit");
  if (UpdateGoldNumHook) UpdateGoldNumHook(n);
  if (Fly2TargetHook) Fly2TargetHook();
}

}  // namespace MatchGame
