// The debug window's model: the empty tab list, the save tools, the time-source switch and the save reset.
#include <gtest/gtest.h>

#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugModel.h"
#include "engine/platform/Prefs.h"
#include "framework/scene/SceneNavigator.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageM3Game.h"

namespace {

using QuenlowSDK::Storage::StorageCommon;

class DebugModelTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
  }
  StorageCommon* Common() { return Manager()->GetStorage<StorageCommon>(); }
  // Returns the first entry with this title, as a reference into the caller's list, so the list
  // has to outlive it. The callers keep it in a local variable for that reason. A missing title
  // throws.
  static const DebugCfg& Entry(const std::vector<DebugCfg>& list, const std::string& title) {
    for (const DebugCfg& e : list)
      if (e.TitleStr == title) return e;
    throw std::out_of_range(title);
  }
};

TEST_F(DebugModelTest, TheTabListIsEmptyAndKeptOnceBuilt) {
  DebugModel* model = DebugModel::Instance();
  model->Init();
  EXPECT_TRUE(model->Cfg.empty());
  EXPECT_TRUE(model->GetCfg().empty());
  // The added tab works as a marker: an Init() that built the list again would drop it and bring
  // the size back to 0.
  model->Cfg.push_back(DebugTabCfg{"t", nullptr, 0, ""});
  model->Init();
  EXPECT_EQ(model->Cfg.size(), 1u) << "kept for the run once built";
  EXPECT_EQ(model->TabName, "all");
  EXPECT_FALSE(model->CloseDebug);
}

TEST_F(DebugModelTest, TheTimeSwitchRepeatsTheChangeItWasBuiltWith) {
  // The key has to be absent at the start, because the entry's title and its change are both fixed
  // from the setting at the moment the list is built.
  engine::Prefs::DeleteKey("useLocalTime");
  auto list = DebugModel::GetConfigHubCfg();
  const DebugCfg& toServer = list.back();
  EXPECT_EQ(toServer.TitleStr, "默认服务器时间");
  toServer.ClickCallBack("", "");
  EXPECT_EQ(engine::Prefs::GetInt("useLocalTime", 0), 1);
  toServer.ClickCallBack("", "");
  EXPECT_EQ(engine::Prefs::GetInt("useLocalTime", 0), 1) << "the same change again, not a toggle back";
  // Copied by value, unlike `toServer` above, because the list it comes from is a temporary that
  // is gone after this statement.
  const DebugCfg toLocal = DebugModel::GetConfigHubCfg().back();
  EXPECT_EQ(toLocal.TitleStr, "默认本地时间");
  toLocal.ClickCallBack("", "");
  toLocal.ClickCallBack("", "");
  EXPECT_FALSE(engine::Prefs::HasKey("useLocalTime"));
}

TEST_F(DebugModelTest, TheRechargeAmountTakesOnlyAnUnsignedNumberAndWraps) {
  const auto list = DebugModel::GetHospitelCfgs();
  const DebugCfg& amount = Entry(list, "（增/减）充值金额");
  Common()->SetRevenueUSDCents(100);
  // Each of these must be refused as a whole: "12x" may not count as 12, and "-5" may not wrap
  // round to a huge unsigned number.
  for (const char* bad : {"", "-5", "12x", "abc"}) amount.ClickCallBack(bad, "");
  EXPECT_EQ(Common()->RevenueUSDCents(), 100u) << "unchanged by text that is not a number";
  amount.ClickCallBack("18446744073709551615", "");  // 2^64 - 1: one less, modulo 2^64
  EXPECT_EQ(Common()->RevenueUSDCents(), 99u);
  Common()->SetRevenueCount(4);
  Entry(list, "清除充值次数").ClickCallBack("", "");
  EXPECT_EQ(Common()->RevenueCount(), 0);
  EXPECT_EQ(Entry(list, "删除存档").ConfirmText, "Kill yourself yes?") << "the console asks before the wipe";
}

TEST_F(DebugModelTest, TheSaveResetKeepsThePlayerIdAndNeedsADebugBuild) {
  int logins = 0;
  // The fifth callback is the one that counts logins; the second reports the home scene.
  Framework::SceneNavigator::Serve({[] { return true; }, [] { return SceneType::Home; }, [](SceneType) {}, nullptr,
                                    [&] { ++logins; }, nullptr});
  // The id is set before the reset and has to come through it, while the challenge count and the
  // Prefs key set next must not.
  Common()->SetPlayerId(4242);
  Manager()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetWinChallengeCount(2);
  engine::Prefs::SetInt("kept", 1);
  const bool wasDebug = ClientBuild::isDebug;
  ClientBuild::isDebug = false;
  DebugModel::ResetStorage("");
  EXPECT_TRUE(engine::Prefs::HasKey("kept")) << "a player's build wipes nothing";
  ClientBuild::isDebug = true;
  DebugModel::ResetStorage("");
  ClientBuild::isDebug = wasDebug;
  EXPECT_FALSE(engine::Prefs::HasKey("kept"));
  EXPECT_EQ(Manager()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->WinChallengeCount(), 0);
  EXPECT_EQ(Common()->PlayerId(), 4242u);
  // The total covers both calls, so the refused reset has not gone to the login either.
  EXPECT_EQ(logins, 1);
}

}  // namespace
