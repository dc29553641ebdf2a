// A process that keeps winning triple-match levels is killed at random moments: every reopen finds the main
// level, the refunded life and the stored result of the last win together, never one without the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include "economy/ItemModel.h"
#include "engine/platform/Prefs.h"
#include "framework/core/SubSystemManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchNormalLevelController.h"
#include "triplematch/level/TMatchStateSystem.h"

namespace {

using QuenlowSDK::Storage::StorageTMatch;
constexpr int32_t kLife = 50002;

class TMatchWinKillTest : public storage_testing::StorageTest {};

TEST_F(TMatchWinKillTest, AKillAroundAWinLosesNoProgress) {
  int32_t lastLevel = 1;
  KillWhileWriting(
      25, 20260102,
      [&](const std::function<void()>& ready) {
        InitManager();
        auto* items = ItemModel::Instance();
        items->InitCfg();
        if (!engine::Prefs::HasKey("KillTestStarted")) {
          items->Add(kLife, 3);
          engine::Prefs::SetInt("KillTestStarted", 1);
          Manager()->SaveToLocal();
          Manager()->WaitForSaves();
        }
        ready();
        auto* controller = TMatchNormalLevelController::Instance();
        for (;;) {
          // The preparation window's ticket, then the level with its own state machine, as the level host
          // builds one per entry, then its win.
          items->Cost(kLife, 1);
          auto param = TMatchModel::Instance()->GetCurTMatchParam();
          Framework::SubSystemManager level;
          level.AddSubSystem<TMatch::TMatchStateSystem>("Framework");
          controller->Init(param);
          controller->Build(param);
          controller->OnWin();
          controller->Release();
          level.Release();
        }
      },
      [&](int round) {
        ItemModel::Instance()->InitCfg();
        auto* record = Get<StorageTMatch>();
        int32_t level = record->MainLevel();
        EXPECT_EQ(ItemModel::Instance()->GetNum(kLife), 3) << "round " << round;
        EXPECT_EQ(record->MainLevelFailCnt(), 0) << "round " << round;
        EXPECT_GE(level, lastLevel) << "round " << round;
        if (level > 1) {
          auto result = TMatchLevelData::Parse(engine::Prefs::GetString(TMatchLevelData::kResultKey), "kill test");
          ASSERT_TRUE(result) << "round " << round;
          EXPECT_EQ(result->level + 1, level) << "round " << round;
          EXPECT_TRUE(result->win);
        }
        lastLevel = level;
      },
      // Long enough for wins to land in a slow (instrumented) build too.
      200000, [&] { return lastLevel > 1; });
  EXPECT_GT(lastLevel, 1);
}

}  // namespace
