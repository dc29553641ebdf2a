// A process that keeps claiming missions is killed at random moments: every reopen finds each completed mission
// paid exactly once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "framework/utils/CommonUtilsTime.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageM3Game.h"

using namespace storage_testing;
using QuenlowSDK::Storage::StorageM3Game;

namespace {

// Lets a process claim one-piece missions in a loop, kills it, reopens the save and compares the
// diamonds with the number of missions recorded as completed. The writer resumes from whatever
// record it finds, so progress and payment build up across rounds. The check works because every
// mission pays the same bonus, which makes the right balance a simple product.
constexpr int kMissions = 400;
constexpr int kBonus50Diamonds = 1;  // bonus row of the shipped tables

class MissionClaimKillTest : public StorageTest {
 protected:
  // Needed by the writer and again by the check after each reopen.
  static void LoadTables() {
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    nlohmann::json rows = nlohmann::json::array();
    // Orders run from 1 without gaps, so the current order minus one is the number of missions
    // completed.
    for (int i = 1; i <= kMissions; ++i)
      rows.push_back({{"chain_id", 1}, {"order", i}, {"conds", {201}}, {"cond_num", 1}, {"reward", {kBonus50Diamonds}},
                      {"image", "icon_coin"}});
    nlohmann::json global = {{"MissionChains", {1}}, {"MissionChainLastDay", {3}}};
    nlohmann::json doc = {{"global", {global}}, {"levelconfig", nlohmann::json::array()},
                          {"levelcount", nlohmann::json::array()}, {"leveldifficulty", nlohmann::json::array()},
                          {"missionchain", rows}};
    MatchGame::MatchConfigManager::Instance()->InitConfigsFromText(doc.dump());
  }
};

TEST_F(MissionClaimKillTest, AKillAroundAClaimLosesNothingAndGrantsOnce) {
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  // Pins the bonus row first, since the check below relies on 50 diamonds per mission.
  const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(kBonus50Diamonds);
  ASSERT_NE(bonus, nullptr);
  ASSERT_EQ(bonus->rewardid, static_cast<int32_t>(ResourceId::Diamond));
  ASSERT_EQ(bonus->num, 50);
  int lastCompleted = 0;
  KillWhileWriting(
      30, 20260101,
      [&](const std::function<void()>& ready) {
        InitManager();
        LoadTables();
        auto* m3 = Get<StorageM3Game>();
        // Only the first start sets up a chain; later ones go on from the saved one.
        if (m3->CurMissionChainID() == 0) {
          m3->SetCurMissionChainIndex(1);
          m3->SetCurMissionChainID(1);
          m3->SetCurMissionChainOrder(1);
          m3->SetCurMissionChainStartTime(CommonUtils::GetCurTime());
          Manager()->SaveToLocal();
          // The new chain is on disk before ready() is called, so a kill after that finds it
          // started.
          Manager()->WaitForSaves();
        }
        ready();
        auto* levels = InGameLevelSubSystem::Instance();
        while (!levels->IsCurMissionChainFinished()) {
          // One piece earned, then claimed: the amount and the payment must travel together.
          m3->SetCurMissionChainUnClearedCount(m3->CurMissionChainUnClearedCount() + 1);
          levels->TryFinishCurMission();
        }
        // With all missions done the process saves, then idles until it is killed.
        Manager()->WaitForSaves();
        for (;;) pause();
      },
      [&](int round) {
        LoadTables();
        auto* m3 = Get<StorageM3Game>();
        // Order 7 means 6 completed, so 300 diamonds. A finished chain has no next order to
        // subtract from, hence the separate case.
        const int completed = m3->CurMissionChainFinished() ? kMissions : m3->CurMissionChainOrder() - 1;
        const int diamonds = UserData::Instance()->GetRes(ResourceId::Diamond);
        ASSERT_EQ(diamonds, 50 * std::max(completed, 0)) << "round " << round << ", " << completed << " completed";
        // An amount earned but not yet claimed survives as uncleared; it is never counted twice.
        ASSERT_LE(m3->CurMissionChainUnClearedCount(), 1) << "round " << round;
        // Work found after one kill must still be there after the next.
        ASSERT_GE(completed, lastCompleted) << "round " << round;
        lastCompleted = completed;
      },
      15000, [&] { return lastCompleted > 0; });
  // Without this, rounds that each found 0 missions and 0 diamonds would pass.
  EXPECT_GT(lastCompleted, 0);
}

}  // namespace
