// The debug console's options: their order, what the wallet, save and level options do, and the gates.
#include <gtest/gtest.h>

#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugConsoleOptions.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/platform/Prefs.h"
#include "framework/core/EventDispatcher.h"
#include "framework/scene/SceneNavigator.h"
#include "match3/ConstData.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"

namespace {

using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageMain;

class DebugConsoleOptionsTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
  }
  static DebugConsoleOptions& O() { return DebugConsoleOptions::Current(); }
  StorageM3Game* M3() { return Manager()->GetStorage<StorageM3Game>(); }
  QuenlowSDK::Storage::StorageStrategy& Strategy() { return Manager()->GetStorage<StorageMain>()->StrategyData(); }
  static int32_t Res(ResourceId id) { return UserData::Instance()->GetRes(id); }
  // Looks an option up by its member name, not by the label on screen. An unknown name throws, so
  // a renamed option fails the test that uses it. The reference points into the option table, so
  // Options() has to hand out lasting storage and not a temporary copy.
  static const ConsoleOption& Find(const std::string& member) {
    for (const ConsoleOption& o : DebugConsoleOptions::Options())
      if (o.member == member) return o;
    throw std::out_of_range(member);
  }
};

TEST_F(DebugConsoleOptionsTest, TheTableListsByCategoryThenSortPriority) {
  const auto& order = DebugConsoleOptions::CategoryOrder();
  const auto& listed = DebugConsoleOptions::Options();
  // A category that is not in the order list gets the index order.size(), which the first
  // assertion in the loop rejects. An entry without a category is looked up in the same way, so
  // the empty category has to be in the list too.
  auto categoryIndex = [&](const ConsoleOption& o) { return std::find(order.begin(), order.end(), o.category) - order.begin(); };
  // Neighbours are compared pairwise, which is enough to prove the whole order. The first entry is
  // never `b`, but its index is still bounded, because it may not exceed that of the entry after
  // it.
  for (size_t i = 1; i < listed.size(); ++i) {
    const ConsoleOption &a = listed[i - 1], &b = listed[i];
    ASSERT_LT(categoryIndex(b), static_cast<long>(order.size())) << b.member << " has a listed category";
    ASSERT_LE(categoryIndex(a), categoryIndex(b)) << a.member << " before " << b.member;
    if (a.category == b.category) {
      // An entry without a sort value takes its place as if it had DefaultSort. Equal values are
      // allowed, so ties may stand in either order.
      EXPECT_LE(a.sort.value_or(DebugConsoleOptions::DefaultSort), b.sort.value_or(DebugConsoleOptions::DefaultSort))
          << a.member << " before " << b.member;
    }
  }
  // The window path field comes before the window actions that read it; the default group comes last.
  EXPECT_EQ(listed.front().member, "DlgName");
  EXPECT_EQ(listed.back().category, std::nullopt);
  EXPECT_EQ(Find("_10000_Diamond").displayName, "10万Diamond");
  EXPECT_EQ(Find("UseLoacalTime").displayName, "") << "shown under its member name";
}

TEST_F(DebugConsoleOptionsTest, WalletOptionsDoWhatTheyDoNotWhatTheirNamesSay) {
  // Starting from 7 tells setting from adding: an option that added 100000 would leave 100007.
  UserData::Instance()->SetRes(ResourceId::Diamond, 7);
  const int32_t coins = Res(ResourceId::Coin);
  Find("_100000_Coin").action();
  Find("_10000_Diamond").action();
  EXPECT_EQ(Res(ResourceId::Coin), coins + 10) << "adds 10";
  EXPECT_EQ(Res(ResourceId::Diamond), 100000) << "sets rather than adds";
  // CurItem and CurCount are fields that the next action reads, so they have to be filled first.
  // The amount added is CurCount, whatever the action's name says: 10 coins from before plus 5
  // make coins + 15.
  Find("CurItem").setInt(static_cast<int32_t>(ResourceId::Coin));
  Find("CurCount").setInt(5);
  Find("Add10Item").action();
  EXPECT_EQ(Res(ResourceId::Coin), coins + 15);
  Find("ClearCash").action();
  EXPECT_EQ(Res(ResourceId::Diamond), 0);
}

TEST_F(DebugConsoleOptionsTest, WinAndLoseActOnlyInTheMatch3Scene) {
  SceneType scene = SceneType::Home;
  // The callback captures `scene` by reference, so the assignment further down moves the game to
  // the match scene without registering the navigator again.
  Framework::SceneNavigator::Serve({[] { return true; }, [&] { return scene; }, [](SceneType) {}, nullptr, [] {}, nullptr});
  int wins = 0, losses = 0;
  auto* events = Framework::EventDispatcher::Instance();
  events->AddEventListener(MatchGame::ConstData::EventGameWin, Framework::EventListener([&](Framework::BaseEvent&) { ++wins; }));
  events->AddEventListener(MatchGame::ConstData::EventGameLose, Framework::EventListener([&](Framework::BaseEvent&) { ++losses; }));
  O().GameVictory();
  O().GameFail();
  // A frame runs before the counters are read, so an event that is queued rather than sent at once
  // would be counted too. The same wait is used for the expected wins and losses below.
  RunFrames(1);
  EXPECT_EQ(wins + losses, 0) << "on the home screen nothing happens";
  scene = SceneType::MatchGame;
  O().GameVictory();
  O().GameFail();
  RunFrames(1);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(losses, 1);
}

TEST_F(DebugConsoleOptionsTest, MissionChainAndWinChallengeProgress) {
  M3()->SetCurMissionChainUnClearedCount(0);
  O().mission_progress = 5;
  O().AddMissionChainProgressMulti2();
  EXPECT_EQ(M3()->CurMissionChainUnClearedCount(), 4) << "5 / 2 rounds down, times 2";
  O().ClearMissionChainProgress();
  EXPECT_EQ(M3()->CurMissionChainUnClearedCount(), 0);
  M3()->SetWinChallengeCount(1);
  // Four steps from 1 would reach 5 without the cap, so the count is pushed against the limit more
  // than once.
  for (int i = 0; i < 4; ++i) O().AddWinChallengeProgress();
  EXPECT_EQ(M3()->WinChallengeCount(), 3) << "never above 3";
}

TEST_F(DebugConsoleOptionsTest, SkippingTheFirstGiftPackAgainstClearingThem) {
  // Gives all three gift pack fields values other than the ones expected afterwards, so a field
  // that a call forgets to touch shows up. It runs again before the second call because the first
  // has emptied them.
  auto fill = [&] {
    Strategy().ActiveBundles().Add(3, 1);
    Strategy().SetCurBundleIndex(4);
    Strategy().SetNextBundleTime(99);
  };
  UserData::Instance()->SetRes(ResourceId::Diamond, 50);
  fill();
  O().ClearBundleData();
  EXPECT_EQ(Strategy().ActiveBundles().Count(), 0);
  EXPECT_EQ(Strategy().CurBundleIndex(), 0);
  EXPECT_EQ(Strategy().NextBundleTime(), 0);
  EXPECT_EQ(Res(ResourceId::Diamond), 50) << "the diamonds stay";
  fill();
  O().SkipCurBundle();
  EXPECT_EQ(Strategy().ActiveBundles().Count(), 0);
  // The index was 4, so 1 is a fixed value and not one step further, which would be 5.
  EXPECT_EQ(Strategy().CurBundleIndex(), 1);
  // The balance was 50 and ends at exactly 1200; adding 1200 would have given 1250.
  EXPECT_EQ(Res(ResourceId::Diamond), 1200);
}

TEST_F(DebugConsoleOptionsTest, StrategyCountsClearWithOrWithoutTheStrategy) {
  // The strategy and its fail count both start above zero, so the first call can be seen to clear
  // one and leave the other.
  Strategy().SetIngamePowerStrategy(2);
  Strategy().SetIngamePowerFailCount(3);
  O().ClearInGamePowerStrategyCounts();
  EXPECT_EQ(Strategy().IngamePowerStrategy(), 2) << "the chosen strategy stays";
  EXPECT_EQ(Strategy().IngamePowerFailCount(), 0);
  O().ClearInGamePowerStrategy();
  EXPECT_EQ(Strategy().IngamePowerStrategy(), 0);
}

TEST_F(DebugConsoleOptionsTest, WipingTheSaveNeedsADebugBuildAndNoQuestion) {
  EXPECT_FALSE(Find("DeleteAllStorage").confirm) << "the option wipes at once";
  M3()->SetWinChallengeCount(2);
  // Prefs are kept apart from the save records, so one value is placed in each: the wipe has to
  // reach both, and the gate has to protect both.
  engine::Prefs::SetInt("kept", 1);
  const bool wasDebug = ClientBuild::isDebug;
  ClientBuild::isDebug = false;
  O().DeleteAllStorage();
  EXPECT_EQ(M3()->WinChallengeCount(), 2) << "a player's build wipes nothing";
  EXPECT_TRUE(engine::Prefs::HasKey("kept"));
  ClientBuild::isDebug = true;
  O().DeleteAllStorage();
  // The flag is static, so it is put back as soon as the call returns and before the results are
  // checked.
  ClientBuild::isDebug = wasDebug;
  EXPECT_EQ(M3()->WinChallengeCount(), 0);
  EXPECT_FALSE(engine::Prefs::HasKey("kept"));
}

TEST_F(DebugConsoleOptionsTest, ReadOnlyValuesAndTheMissingPathWarning) {
  EXPECT_EQ(Find("IDFA").getText(), "--") << "no attribution plug-in";
  // rfind with position 0 can match only at the very start, so this is a test for a prefix; the id
  // after it varies by device.
  EXPECT_EQ(Find("ANDROID_DEVICEINFO").getText().rfind("ANDROID_ID:", 0), 0u);
  O().object_path = "No/Such/Node";
  O().ShowHideGameObject();  // logs and changes nothing
  // The stored id is cast to int32_t before comparing because the option shows it in that narrower
  // type; a larger id would be cut the same way on both sides.
  EXPECT_EQ(O().PlayerId(), static_cast<int32_t>(Manager()->GetStorage<QuenlowSDK::Storage::StorageCommon>()->PlayerId()));
}

}  // namespace
