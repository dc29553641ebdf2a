// A process that keeps spending coins while a home pass runs is killed at random moments: every reopen finds the
// coins spent, the pass experience and the final rewards it earned in step, none lost and none counted twice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "config/tables/BattlePassConfigManager.h"
#include "economy/BattlePassSubSystem.h"
#include "economy/CoinModel.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageMain.h"

using namespace storage_testing;

namespace {

// A writer process activates the pass, stores its coins and then spends 100 at a time, saving
// after each spend, while a checker reopens the storage after every kill and compares what it
// finds. Both share Prepare(), which sets the clock and the table before the pass is started.
// Experience and final rewards are converted back into coins and must equal the coins gone. The
// spent amount is carried from round to round, so it also shows that a later round never finds
// less than an earlier one.
constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC
constexpr int32_t kCoins = 1000000;

// Every 100 coins spent is 100 experience; past the pass's 1000 every 200 more is one final reward.
const char* kTable = R"({
  "battle_pass_control": [{"id": 7, "start_date": "2025-01-01 00:00:00", "end_date": "2027-01-01 00:00:00",
    "open_level": 0, "purchase_item": 0, "ui_time_color": "FFFFFF", "preview_ui": "", "preload_atlas": "",
    "last_reward_free": 1, "last_reward_paid": 0, "last_reward_exp": 200, "exp_source": [1]}],
  "bonus": [{"id": 1, "rewardid": 101, "num": 5, "icon_res": ""}],
  "battle_pass": [{"battle_pass_id": 7, "level": 1, "free_bonus": [1], "pay_bonus": [1], "exp_require": 1000}],
  "battle_pass_exp": [{"id": 1, "type": 2, "exp": 100}],
  "global": [{"PopUpInterval": 60}]})";

class BattlePassKillTest : public StorageTest {
 protected:
  void Prepare() {
    engine::WallClock::Set(clock);
    // The pass in kTable runs from 2025 to 2027, so the fixed clock keeps it active whatever the
    // real date is.
    clock->SetUtcMs(kNow);
    Quenlow::BattlePassConfigManager::Instance()->InitConfigsFromText(kTable);
    BattlePassSubSystem::Instance()->Init();
  }
};

TEST_F(BattlePassKillTest, AKillWhileSpendingKeepsCoinsExperienceAndFinalRewardsTogether) {
  int lastSpent = 0;
  KillWhileWriting(
      20, 20261231,
      [&](const std::function<void()>& ready) {
        InitManager();
        Prepare();
        auto* pass = BattlePassSubSystem::Instance();
        // A later round finds the pass already stored and must leave the coins alone; refilling
        // them would bring the spent amount back to 0.
        if (!pass->HasRunningBattlePass()) {
          pass->TryActivateBattlePass();
          CoinModel::Instance()->SetCoin(kCoins);
          // The starting state must be on disk before ready() is called, or an early kill could
          // leave no pass to check.
          Manager()->SaveToLocal();
          Manager()->WaitForSaves();
        }
        ready();
        while (CoinModel::Instance()->CostCoin(100, ItemChangeReason::Build)) Manager()->SaveToLocal();
        Manager()->WaitForSaves();
        // Any handled signal makes pause() return, hence the loop.
        for (;;) pause();
      },
      [&](int round) {
        Prepare();
        auto* pass = BattlePassSubSystem::Instance();
        ASSERT_EQ(pass->CurBattlePassID(), 7) << "round " << round;
        auto record = pass->GetBattlePassStorage(7);
        const int spent = kCoins - CoinModel::Instance()->CoinNumber();
        ASSERT_EQ(spent % 100, 0) << "round " << round;
        EXPECT_EQ(record->AccCoin(), 0) << "round " << round;
        // For 1500 coins the record holds 1100 experience and 2 final rewards: 1100 + 2 * 200 =
        // 1500.
        EXPECT_EQ(int64_t{record->Exp()} + int64_t{record->UnclaimedFinalReward()} * 200, spent)
            << "round " << round << ": " << record->Exp() << " experience, " << record->UnclaimedFinalReward()
            << " final rewards for " << spent << " coins";
        if (spent > 1000) { EXPECT_LT(record->Exp(), 1200) << "round " << round; }
        EXPECT_GE(spent, lastSpent) << "round " << round;
        lastSpent = spent;
      },
      15000, [&] { return lastSpent > 1200; });
  EXPECT_GT(lastSpent, 1200) << "the kills came after some final rewards";
}

}  // namespace
