// The windows that end a match-3 attempt: continue (price ladder, videos, coupon, close ladder), defeat,
// victory and quit, driven headless on a small board.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "../AtlasPictureTesting.h"
#include "app/BackEventManager.h"
#include "app/ClientMgr.h"
#include "framework/core/ConstDefine.h"
#include "app/UISubSystem.h"
#include "economy/EnergyModel.h"
#include "economy/UserData.h"
#include "economy/DiamondModel.h"
#include "engine/ui/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/MatchEvent.h"
#include "support/BoardTest.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchLevelInfo.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdPlacementMonitors.h"
#include "tests/monetisation/AdTableTesting.h"
#include "monetisation/AdSubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "analytics/QLBI.h"
#include "match3/LevelOutcome.h"
#include "storage/StorageManager.h"
#include "support/InputTesting.h"
#include "support/LocaleTesting.h"
#include "support/SdkLogCapture.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "ui/UIWindowPortServer.h"
#include "ui/windows/UITextHintController.h"
#include "ui/match3/UIMatchContinueController.h"
#include "ui/shop/UIShopController.h"
#include "ui/match3/MatchWindowSeams.h"
#include "ui/match3/UIMatchDefeatController.h"
#include "ui/match3/UIMatchQuitController.h"
#include "ui/match3/UIMatchVictoryController.h"

namespace match3_testing {
namespace {

using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

// In milliseconds, at the start of a UTC day. Tests derive later moments from it: adding 24 * 3600
// * 1000 reaches the next midnight, adding 30 * 60000 half an hour later.
constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC

// The fixture puts a small board, the tables of level 40 and fresh storage in place, then opens
// the real windows over them. Tests drive the windows through button paths, move time on with
// RunFrames and RunSeconds, and read the outcome from the wallet, the stored records, the sent
// events and the transition parameters. Windows normally wired by other parts of the game take
// static hooks here, which TearDown resets.
class EndWindowsTest : public BoardScenarioTest {
 protected:
  void SetUp() override {
    BoardScenarioTest::SetUp();
    engine::testing::CaptureSdkLog(gameLog);
    clock->SetUtcMs(kNow);
    engine::Screen::SetResolution(1080, 1920);
    halvory::testing::LoadShippedLocaleTables();
    UIManager::Instance()->Init();
    // M3() and the ad record lookups fetch their storage by type, so the records have to be
    // registered before a test touches them.
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    LoadLevel(0);
    // Two targets, 5 of 201 and 3 of 202. The tests lean on these numbers: 8 goals left in the
    // opening event, a 5 on the first reminder item, and three updates of the second colour to
    // reach the second target.
    Play(Level({"xxxx", "xxxx", "xxxx"}, {{"201", 5}, {"202", 3}}, 12));
    main->Awake();
    // The in-level window holds the board's input while the continue window is up.
    main->PauseInput(true);
  }
  void TearDown() override {
    // The hooks are static and would outlive the test, while several of them capture its locals by
    // reference. A window opened by a later test would then call into variables that no longer
    // exist.
    UIMatchContinueController::HasUseAd2Resurrection = nullptr;
    UIMatchContinueController::UseAdResurrection = nullptr;
    UIMatchDefeatController::CreateItemWrapper = nullptr;
    UIMatchDefeatController::CreateWinStreakPart = nullptr;
    UIMatchQuitController::LevelData = nullptr;
    UIMatchQuitController::LevelClose = nullptr;
    // Leaving for home ends the scene, which is what releases these holds in the game.
    if (main) {
      // The pause is released under the same holder the defeat window takes it with, and the input
      // release pairs with the hold taken at the end of SetUp.
      main->Pause(false, UIMatchDefeatController::PauseHolder);
      main->PauseInput(false);
    }
    // The log lines go into a member of this fixture, so the sink is removed before the fixture is
    // destroyed.
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    BoardScenarioTest::TearDown();
  }

  // The level row (type `level_type`) and the continue prices and extras.
  // Every count the tests reach plays level 40.
  static nlohmann::json LadderOfLevel40() {
    nlohmann::json rows = nlohmann::json::array();
    for (int count = 1; count <= 60; ++count) rows.push_back({{"level_count", count}, {"level_id", 40}});
    return rows;
  }
  // Both lists are indexed by the number of continues already bought. Commas separate the entries
  // and # separates the items inside one, so the default extras read as {229}, {228, 234} and,
  // because of the trailing comma, an empty third entry. The win challenge starts at level 3,
  // which SetPassed(5) is well beyond.
  static void LoadLevel(int level_type, const std::string& prices = "10,20,30",
                        const std::string& extras = "229,228#234,") {
    nlohmann::json global = {{"DiamondForAddFiveStep", prices}, {"ExtraForAddFiveStep", extras},
                             {"WinChallengeStartLevel", 3}};
    nlohmann::json doc = {
        {"global", nlohmann::json::array({global})},
        {"levelconfig", nlohmann::json::array({{{"id", 40}, {"layout", 40}, {"difficulty", "1"}, {"level_type", level_type}}})},
        {"levelcount", LadderOfLevel40()},
        {"leveldifficulty", nlohmann::json::array()},
        {"missionchain", nlohmann::json::array()}};
    MatchConfigManager::Instance()->InitConfigsFromText(doc.dump());
    // The id has to match the levelconfig row above, since the windows take the look and the
    // reported layout from the current level.
    MatchGameData::Instance()->CurLevelID = 40;
  }
  static StorageM3Game* M3() { return StorageManager::Instance()->GetStorage<StorageM3Game>(); }
  static void SetPassed(int32_t passed) { M3()->SetPlayedLevelCount(passed); }
  static AdSubSystem* Ads() { return AdSubSystem::Instance(); }
  // Hands out the live record by reference, so a list assigned in a test is the one the windows
  // and the ad service read next.
  static AdGlobalDataJson& AdGlobal() { return Quenlow::AdDataConfigManager::Instance()->GlobalData; }

  // A function that returns a value cannot use ASSERT, so a failed opening, or a window of another
  // type, is recorded as a failure and comes back as null. Tests that cannot go on without the
  // window assert on the result themselves.
  template <typename T>
  T* Open(const std::string& path) {
    auto* w = dynamic_cast<T*>(UIManager::Instance()->OpenWindow(path));
    EXPECT_NE(w, nullptr) << path;
    RunFrames(2);
    return w;
  }
  UIMatchContinueController* OpenContinue() { return Open<UIMatchContinueController>(UINameConst::UIAddFiveStep); }
  // Looks up without opening. Null means that no window is open at that path, or that it is of
  // another type.
  template <typename T>
  static T* Opened(const std::string& path) {
    return dynamic_cast<T*>(UIManager::Instance()->GetOpenedWindowByPath(path));
  }
  // A node counts as shown only if its parents are active too. A path that does not exist also
  // reads as not shown, so a misspelt path passes an EXPECT_FALSE; check the spelling when adding
  // one.
  static bool Active(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  // The marker keeps a missing node or missing text component apart from a label that is there but
  // empty.
  static std::string TextOf(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    auto text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  // Counts over the whole record of sent events, not just those since the last call, so an
  // expected 1 also rules out a repeat earlier in the test.
  static int Sent(GameEventType type) {
    int n = 0;
    for (const auto& e : QLBI::SentGameEvents()) n += e.type == type;
    return n;
  }
  // The loop runs to the end, so the latest match wins; null means none was sent. The pointer
  // refers to the stored event, so read it before causing more events.
  static const SentGameEvent* Last(GameEventType type) {
    const SentGameEvent* found = nullptr;
    for (const auto& e : QLBI::SentGameEvents())
      if (e.type == type) found = &e;
    return found;
  }
  // A tap on the close button of the shown background, then the pauses of the ladder run out.
  void Close(UIWindow* w, float wait = 0.7f) {
    // The default wait of 0.7 s is longer than the 0.3 s of the reminder and the 0.6 s of the
    // button swap. With a shorter one the next Close would fall into the time when presses are
    // ignored.
    w->SimulateButtonClick("Root/UIBgNormal/ButtonClose");
    RunSeconds(wait);
  }
  // Taps the centre of the element on screen, as a finger would, and lets the tap land.
  void TapAt(UIWindow* w, const std::string& path) {
    // A missing node gives null through the cast as well, so one assertion covers both a wrong
    // path and a node without a rectangle.
    auto* rt = dynamic_cast<engine::RectTransform*>(w->transform()->Find(path));
    ASSERT_NE(rt, nullptr) << path;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    engine::testing::Tap(engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    RunFrames(3);
  }
  // The placement of the video availability monitor on the button at `path`, or "<none>".
  static std::string MonitorAt(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    auto monitor = t ? t->gameObject()->GetComponent<AdRewardedVideoPlacementMonitor>() : nullptr;
    return monitor ? monitor->placementId : "<none>";
  }
  bool GameLogContains(const std::string& text) const {
    for (const auto& line : gameLog)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> gameLog;
};

// ---- continue window

TEST_F(EndWindowsTest, PriceAndExtrasFollowTheContinuesBoughtAndThePastTheEndEntryIsTheLast) {
  // Prices 10,20,30; extras: one rocket, a bomb and a fly, none.
  struct Case {
    int32_t continues;
    int32_t price;
    std::vector<int32_t> extras;
    int layout;  // which of Level1..Level3 is shown
  };
  // The layout follows the number of extras: none shows Level1, one shows Level2, two show Level3.
  // With 3 continues the index is past both lists, so the last entries serve: price 30 and no
  // extras.
  const Case cases[] = {{0, 10, {229}, 2}, {1, 20, {228, 234}, 3}, {2, 30, {}, 1}, {3, 30, {}, 1}};
  for (const auto& c : cases) {
    // Set before the opening, so the window is built for that number of continues.
    GoalStepManager::Instance()->AddFiveCount = c.continues;
    auto* w = OpenContinue();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CurCoinCost(), c.price) << c.continues;
    EXPECT_EQ(TextOf(w, "Root/MiddleGroup/ButtonBuy/TextCount"), std::to_string(c.price));
    EXPECT_EQ(w->ExtraGifts(), c.extras);
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(Active(w, "Root/MiddleGroup/NormalGroup/Level" + std::to_string(n)), n == c.layout)
          << c.continues << " Level" << n;
    // Closed before the next case, so the next opening builds a new window instead of finding this
    // one with its old price.
    UIManager::Instance()->CloseWindow(UINameConst::UIAddFiveStep, true);
    RunFrames(2);
  }
}

TEST(ContinuePriceListTest, MalformedEntriesAreReportedAndReadAsNone) {
  LevelGlobalJson g;
  // Splits into 10, x and an empty entry. The last two are no numbers and cost 0.
  g.DiamondForAddFiveStep = "10,x,";
  // Splits into 229#y, an empty entry and 228. Within the first entry y is dropped and 229 is
  // kept.
  g.ExtraForAddFiveStep = "229#y,,228";
  struct Case {
    int32_t index, cost;
    std::vector<int32_t> extras;
  };
  // An index below the list reads the first entry and one past it reads the last. Index 9
  // therefore costs 0, from the empty third price, and yet gives {228}.
  for (const Case& c : {Case{-1, 10, {229}}, Case{0, 10, {229}}, Case{1, 0, {}}, Case{2, 0, {228}}, Case{9, 0, {228}}}) {
    EXPECT_EQ(g.GetAddFiveStepCost(c.index), c.cost) << c.index;
    EXPECT_EQ(g.GetAddFiveStepExtra(c.index), c.extras) << c.index;
  }
}

TEST_F(EndWindowsTest, ThreeExtrasShowThePlainLayoutYetAllAreHandedToTheBoard) {
  // A single entry with three items. The numbered layouts cover up to two extras, so the window
  // falls back to Level1 while ExtraGifts still holds the three in their order.
  LoadLevel(0, "10", "229#228#230");
  // 50 diamonds would pay for five continues, so the price cannot be what stops the second tap.
  // Ending at 40 shows that exactly one was charged.
  DiamondModel::Instance()->SetDiamondNumber(50);
  auto* w = OpenContinue();
  EXPECT_TRUE(Active(w, "Root/MiddleGroup/NormalGroup/Level1"));
  EXPECT_EQ(w->ExtraGifts(), (std::vector<int32_t>{229, 228, 230}));
  // Despite its name this is the number of steps left before the purchase, which one continue
  // raises by 5.
  const int maxBefore = GoalStepManager::Instance()->LeftStep();
  w->SimulateButtonClick("Root/MiddleGroup/ButtonBuy");
  w->SimulateButtonClick("Root/MiddleGroup/ButtonBuy");  // a second tap while the first closes the window
  RunSeconds(1.0f);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 40);
  EXPECT_EQ(Sent(GameEventType::GameEventReliveDone), 1);
  EXPECT_EQ(Last(GameEventType::GameEventReliveDone)->data[0], "10");
  EXPECT_EQ(GoalStepManager::Instance()->AddFiveCount, 1);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), maxBefore + 5);
  // SetUp took this hold on the input. A continue that succeeds must give it back, or the player
  // could not move.
  EXPECT_FALSE(main->IsInputLock());
  EXPECT_EQ(Opened<UIMatchContinueController>(UINameConst::UIAddFiveStep), nullptr);
}

TEST_F(EndWindowsTest, TheOpeningReportsTheAttemptWithTheCommonData) {
  OpenContinue();
  const SentGameEvent* open = Last(GameEventType::GameEventReliveOpen);
  ASSERT_NE(open, nullptr);
  // Copied into a map for lookup by key; at() throws on a missing key and so fails the test. The
  // size is checked on the original list, where a key sent twice would still count.
  const std::map<std::string, std::string> extras(open->extras.begin(), open->extras.end());
  EXPECT_EQ(extras.at("level_count"), "1");
  EXPECT_EQ(extras.at("layout_id"), "40");
  // No continue has been bought yet, so the one on offer is number 1. The 8 goals left below are
  // the 5 and 3 of the board's two targets.
  EXPECT_EQ(extras.at("relive_count"), "1");
  EXPECT_EQ(extras.at("left_goal_count"), "8");
  EXPECT_EQ(open->extras.size(), 15u);
  // One second later the in-level window stops refreshing.
  main->isGameProgressing = true;
  RunSeconds(1.1f);
  EXPECT_FALSE(main->isGameProgressing);
}

TEST_F(EndWindowsTest, TooFewDiamondsGoToTheShopAndTheContinueComesBackAtTheSamePrice) {
  DiamondModel::Instance()->SetDiamondNumber(3);
  // The second continue costs 20, so 3 diamonds are not enough. The same count makes the rebuilt
  // window ask 20 again.
  GoalStepManager::Instance()->AddFiveCount = 1;
  auto* w = OpenContinue();
  w->SimulateButtonClick("Root/MiddleGroup/ButtonBuy");
  RunSeconds(1.0f);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 3);
  ASSERT_NE(Last(GameEventType::GameEventReliveShop), nullptr);
  // The first data field tells the two ways into the shop apart: 0 for a purchase that could not
  // be paid, 1 for the plus of the diamond counter.
  EXPECT_EQ(Last(GameEventType::GameEventReliveShop)->data[0], "0");
  // The shop opens; once it closes the continue window is built again.
  auto* shop = UIManager::Instance()->GetOpenedWindow<UIShopController>();
  ASSERT_NE(shop, nullptr);
  shop->OnCloseClicked();
  RunSeconds(1.0f);
  auto* again = Opened<UIMatchContinueController>(UINameConst::UIAddFiveStep);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsWindowOpened()) << "built again (possibly at the same address)";
  EXPECT_EQ(again->CurCoinCost(), 20);
  EXPECT_EQ(GoalStepManager::Instance()->AddFiveCount, 1);
}

TEST_F(EndWindowsTest, TheDiamondCounterFollowsTheWalletAndItsPlusOpensTheShop) {
  DiamondModel::Instance()->SetDiamondNumber(3);
  auto* w = OpenContinue();
  EXPECT_EQ(TextOf(w, "CurrencyBarDiamondGroup/Text"), "3");
  // Diamonds bought while the window is up (in the shop its plus opens) count up on it.
  DiamondModel::Instance()->AddDiamond(37, ItemChangeReason::Iap, true);
  // The label counts up over time, so it gets more than a second to get from 3 to 40.
  RunSeconds(1.2f);
  EXPECT_EQ(TextOf(w, "CurrencyBarDiamondGroup/Text"), "40");
  w->SimulateButtonClick("CurrencyBarDiamondGroup/ButtonAdd");
  RunSeconds(0.5f);
  ASSERT_NE(Last(GameEventType::GameEventReliveShop), nullptr);
  EXPECT_EQ(Last(GameEventType::GameEventReliveShop)->data[0], "1");
  EXPECT_EQ(Sent(GameEventType::GameEventReliveShop), 1);
  EXPECT_NE(UIManager::Instance()->GetOpenedWindow<UIShopController>(), nullptr);
  // The same window object is still open behind the shop, unlike after a failed purchase, where it
  // closes and is built again.
  EXPECT_EQ(Opened<UIMatchContinueController>(UINameConst::UIAddFiveStep), w) << "the continue stays on offer";
}

TEST_F(EndWindowsTest, LadderGoesTargetReminderThenVideoOfferThenDeclineWithThePreFailStreak) {
  ad_testing::UseAdTable({{"control", ad_testing::Control({{"resurrection_ad", 1}})}});
  Ads()->rvReady = true;
  AdGlobal().ResurrectionAdExtraCoin = {0, 0};  // the day's videos give free continues
  // Five levels passed puts the player beyond the start of the win challenge, so there is a streak
  // to lose.
  SetPassed(5);
  M3()->SetWinChallengeCount(2);
  // Minus one stands for never handed over, which a streak of 0 could not show.
  int32_t handedStreak = -1;
  // The defeat window owns the part and the part writes through a pointer to a local of this test,
  // so the value can still be read after the window has taken the part.
  struct Part : IDefeatWinStreakPart {
    int32_t* out;
    explicit Part(int32_t* o) : out(o) {}
    void SetOldWinChallenge(int32_t level) override { *out = level; }
    void Update2Current() override {}
  };
  UIMatchDefeatController::CreateWinStreakPart = [&](engine::GameObject*) { return std::make_unique<Part>(&handedStreak); };

  auto* w = OpenContinue();
  // The decline is not a queued step. It is what a press does once the queue has been worked
  // through.
  EXPECT_EQ(w->QueuedSteps(), (std::vector<ClosePopupFuncType>{ClosePopupFuncType::Target, ClosePopupFuncType::Ad}));
  w->SimulateButtonClick("Root/UIBgNormal/ButtonClose");
  // The target reminder: two targets, none done, counts shown.
  EXPECT_EQ(w->CloseTip(), 1);
  EXPECT_FALSE(Active(w, "Root/MiddleGroup/NormalGroup"));
  // The number at the end of the group follows the number of targets: two targets show
  // TargetGroup2 and keep TargetGroup1 hidden.
  const std::string group = "Root/MiddleGroup/BubbleGroup/Bubbles/Bubble1/TargetGroup/TargetGroup2";
  EXPECT_TRUE(Active(w, group));
  EXPECT_FALSE(Active(w, "Root/MiddleGroup/BubbleGroup/Bubbles/Bubble1/TargetGroup/TargetGroup1"));
  EXPECT_EQ(TextOf(w, group + "/Item1/Text"), "5");
  EXPECT_FALSE(Active(w, group + "/Item1/UIFinish"));
  // A double tap cannot skip the reminder: presses within its 0.3 s are ignored.
  w->SimulateButtonClick("Root/UIBgNormal/ButtonClose");
  EXPECT_EQ(w->CloseTip(), 1);
  // 0.25 s is still inside the reminder's 0.3 s, so the press changes nothing. The further 0.1 s
  // below brings it to 0.35 s and the next press counts.
  RunSeconds(0.25f);
  w->SimulateButtonClick("Root/UIBgNormal/ButtonClose");
  EXPECT_EQ(w->CloseTip(), 1);
  RunSeconds(0.1f);
  // The video offer swaps the buttons at the "Change" event of the middle group's clip.
  w->SimulateButtonClick("Root/UIBgNormal/ButtonClose");
  EXPECT_EQ(w->CloseTip(), 2);
  // The step has already moved to 2 while the old button is still up, because the swap waits for
  // the event in the clip.
  EXPECT_TRUE(Active(w, "Root/MiddleGroup/ButtonBuy"));
  // Nor the swap: a press within its 0.6 s leaves the offer standing.
  RunSeconds(0.5f);
  w->SimulateButtonClick("Root/UIBgNormal/ButtonClose");
  EXPECT_EQ(Opened<UIMatchDefeatController>(UINameConst::UIRetry), nullptr);
  EXPECT_FALSE(w->CanClose());
  RunSeconds(0.2f);
  EXPECT_TRUE(Active(w, "Root/MiddleGroup/ButtonWatch/WatchFree"));
  EXPECT_FALSE(Active(w, "Root/MiddleGroup/ButtonBuy"));
  EXPECT_EQ(MonitorAt(w, "Root/MiddleGroup/ButtonWatch/WatchFree"), ConstDefine::InGameReviveRV);
  // The last press declines: the level is lost and the defeat window gets the streak from before the loss.
  Close(w);
  EXPECT_EQ(M3()->LastLevelRet(), 0);
  // The loss sets the stored streak to 0, so the defeat window must have been handed the 2 from
  // before it; reading the record now would give 0.
  EXPECT_EQ(M3()->WinChallengeCount(), 0);
  auto* defeat = Opened<UIMatchDefeatController>(UINameConst::UIRetry);
  ASSERT_NE(defeat, nullptr);
  EXPECT_EQ(defeat->OldWinChallenge(), 2);
  // The streak widget gets it too, once the template is there to carry one.
  if (defeat->WCPart()) { EXPECT_EQ(handedStreak, 2); }
}

TEST_F(EndWindowsTest, LadderHoldsOnlyTheReminderWithoutAVideoOffer) {
  struct Case {
    const char* name;
    int32_t resurrection_ad;
    bool coupon;
  };
  // Two separate reasons leave the video step out of the queue: the control row turns the offer
  // off, or a coupon is already in use. A coupon lasts across openings, so its case comes last and
  // cannot affect the other one.
  for (const Case c : {Case{"no video offer", 0, false}, Case{"coupon already active", 1, true}}) {
    ad_testing::UseAdTable({{"control", ad_testing::Control({{"resurrection_ad", c.resurrection_ad}})}});
    if (c.coupon) Ads()->SetResurrectionCoupon(0);
    auto* w = OpenContinue();
    EXPECT_EQ(w->QueuedSteps(), std::vector<ClosePopupFuncType>{ClosePopupFuncType::Target}) << c.name;
    UIManager::Instance()->CloseWindow(UINameConst::UIAddFiveStep, true);
    RunFrames(2);
  }
}

TEST_F(EndWindowsTest, ALaterContinueAfterADiamondContinueSkipsTheVideoStepToTheDecline) {
  ad_testing::UseAdTable({{"control", ad_testing::Control({{"resurrection_ad", 1}})}});
  Ads()->rvReady = true;
  AdGlobal().ResurrectionAdExtraCoin = {0};
  GoalStepManager::Instance()->AddFiveCount = 1;
  // One continue is behind the player and the hook says it was not earned by video, so there is no
  // series to go on with. The next test differs in that answer and gets its offer.
  UIMatchContinueController::HasUseAd2Resurrection = [] { return false; };
  auto* w = OpenContinue();
  Close(w);  // reminder
  Close(w);  // the video step finds no video continue in this attempt and declines at once
  EXPECT_NE(Opened<UIMatchDefeatController>(UINameConst::UIRetry), nullptr);
  EXPECT_FALSE(Ads()->CheckSkipPauseInt()) << "no video was started";
}

TEST_F(EndWindowsTest, ASeriesContinueTakesOneVideoMoreThanTheContinuesBefore) {
  ad_testing::UseAdTable({{"control", ad_testing::Control({{"resurrection_ad", 1}})}});
  Ads()->rvReady = Ads()->rvResult = true;
  GoalStepManager::Instance()->AddFiveCount = 1;
  // Reports that the earlier continue came from videos. With one continue behind, the series asks
  // for 1 + 1 = 2 videos, shown as 0/2.
  UIMatchContinueController::HasUseAd2Resurrection = [] { return true; };
  // Reads the level's own record, not the hook above, so it turns true only when the window really
  // reports the video continue.
  auto used = [] { return MatchGame::LevelOutcome::Instance()->HasUseAd2Resurrection(); };
  auto* w = OpenContinue();
  Close(w);
  Close(w);
  EXPECT_EQ(TextOf(w, "Root/MiddleGroup/ButtonWatch/WatchFree/Text"), "0/2");
  EXPECT_EQ(MonitorAt(w, "Root/MiddleGroup/ButtonWatch/WatchFree"), ConstDefine::InGameReviveRVTwice);
  w->SimulateButtonClick("Root/MiddleGroup/ButtonWatch/WatchFree");
  EXPECT_EQ(TextOf(w, "Root/MiddleGroup/ButtonWatch/WatchFree/Text"), "1/2");
  // After the first of two videos nothing is granted yet; the continue and its record wait for the
  // second.
  EXPECT_FALSE(used());
  w->SimulateButtonClick("Root/MiddleGroup/ButtonWatch/WatchFree");
  RunSeconds(1.0f);
  EXPECT_TRUE(used());
  EXPECT_EQ(GoalStepManager::Instance()->AddFiveCount, 2);
  EXPECT_EQ(Last(GameEventType::GameEventReliveDone)->data, (std::vector<std::string>{"0", "2", "", ""}));
  // Series videos are not counted against the day's revive videos.
  EXPECT_EQ(Ads()->GetResurrectionAdIndex(), 0);
}

TEST_F(EndWindowsTest, AFailedVideoChangesNothing) {
  ad_testing::UseAdTable({{"control", ad_testing::Control({{"resurrection_ad", 1}})}});
  Ads()->rvReady = true;
  // The video is available but does not end as watched, so the failure comes after the start, not
  // from a missing video.
  Ads()->rvResult = false;
  AdGlobal().ResurrectionAdExtraCoin = {0};
  auto* w = OpenContinue();
  Close(w);
  Close(w);
  w->SimulateButtonClick("Root/MiddleGroup/ButtonWatch/WatchFree");
  RunSeconds(1.0f);
  // Compared with the original pointer: the window must have stayed open, not been closed and
  // built again as after the shop.
  EXPECT_EQ(Opened<UIMatchContinueController>(UINameConst::UIAddFiveStep), w);
  EXPECT_EQ(GoalStepManager::Instance()->AddFiveCount, 0);
  EXPECT_EQ(Ads()->GetResurrectionAdIndex(), 0);
  EXPECT_EQ(Sent(GameEventType::GameEventReliveDone), 0);
  // The window still answers: the ladder goes on to the decline.
  Close(w);
  EXPECT_NE(Opened<UIMatchDefeatController>(UINameConst::UIRetry), nullptr);
}

// The video offered has gone (the next one still loading) when its button is tapped: the tap says so, and the
// window stays as it was.
TEST_F(EndWindowsTest, AWatchTapWhileTheVideoLoadsSaysItIsNotReady) {
  // Serves the window port, so the notice that no video is ready opens as a real hint window the
  // test can look for.
  Framework::WindowPort::Serve(UIWindowPortServer());
  ad_testing::UseAdTable({{"control", ad_testing::Control({{"resurrection_ad", 1}})}});
  Ads()->rvReady = Ads()->rvResult = true;
  AdGlobal().ResurrectionAdExtraCoin = {0};
  auto* w = OpenContinue();
  Close(w);
  Close(w);
  ASSERT_TRUE(Active(w, "Root/MiddleGroup/ButtonWatch/WatchFree"));
  // Turned off only after the button is on screen, so the tap itself has to notice that the video
  // has gone.
  Ads()->rvReady = false;
  w->SimulateButtonClick("Root/MiddleGroup/ButtonWatch/WatchFree");
  EXPECT_TRUE(UITextHintController::IsShown());
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIMatchContinueController>(UINameConst::UIAddFiveStep), w);
  EXPECT_EQ(GoalStepManager::Instance()->AddFiveCount, 0);
  // Once it has loaded, the same button plays it.
  Ads()->rvReady = true;
  w->SimulateButtonClick("Root/MiddleGroup/ButtonWatch/WatchFree");
  RunSeconds(1.0f);
  EXPECT_EQ(GoalStepManager::Instance()->AddFiveCount, 1);
}

TEST_F(EndWindowsTest, ACouponEarnedWithTheDaysFirstVideoSurvivesTheReopenAndShortListsReadTheirLastEntry) {
  ad_testing::UseAdTable({{"control", ad_testing::Control({{"resurrection_ad", 1}})}});
  Ads()->rvReady = Ads()->rvResult = true;
  // The list gives the price after the day's first, second and later videos. A 0 means a free
  // continue; here the first entry is 6, so the video earns a coupon that lowers 10 to 6, matching
  // the 40 shown as off.
  AdGlobal().ResurrectionAdExtraCoin = {6, 8};
  AdGlobal().ResurrectionAdDiscountShow = {40};  // shorter than the prices: the last entry serves every index
  auto* w = OpenContinue();
  Close(w);
  Close(w);
  const std::string coupon = "Root/MiddleGroup/ButtonBuy/CouponGroup";
  EXPECT_TRUE(Active(w, coupon + "/RightGroup/WatchFree"));
  // The discount button watches a placement of its own, different from those of the free continue
  // and the series.
  EXPECT_EQ(MonitorAt(w, coupon + "/RightGroup/WatchFree/Root"), ConstDefine::InGameReviveDiscountRV);
  EXPECT_EQ(TextOf(w, coupon + "/OffGroup/Text"), "40");
  EXPECT_EQ(TextOf(w, coupon + "/CountGroup/TextNew/Text"), "6");
  EXPECT_EQ(TextOf(w, coupon + "/CountGroup/TextOld"), "10");
  w->SimulateButtonClick(coupon + "/RightGroup/WatchFree/Root");
  RunSeconds(0.7f);
  EXPECT_EQ(w->CurCoinCost(), 6);
  EXPECT_EQ(TextOf(w, "Root/MiddleGroup/ButtonBuy/TextCount"), "6");
  // Index 0 is stored shifted by one, so it does not read as "no coupon".
  EXPECT_EQ(Ads()->GetResurrectionDiscountIndex(), 1);
  // The video counted against the day's budget, unlike the videos of a series.
  EXPECT_EQ(Ads()->GetResurrectionAdIndex(), 1);

  UIManager::Instance()->CloseWindow(UINameConst::UIAddFiveStep, true);
  RunFrames(2);
  auto* again = OpenContinue();
  RunSeconds(0.5f);
  // With the coupon in use there is no further video to offer, so the reminder is the only step
  // left.
  EXPECT_EQ(again->QueuedSteps(), std::vector<ClosePopupFuncType>{ClosePopupFuncType::Target});
  EXPECT_TRUE(Active(again, coupon + "/RightGroup/ImgUsing"));
  EXPECT_FALSE(Active(again, coupon + "/RightGroup/WatchFree"));
  EXPECT_EQ(again->CurCoinCost(), 6);
  // Buying uses the coupon up.
  DiamondModel::Instance()->SetDiamondNumber(6);
  again->SimulateButtonClick("Root/MiddleGroup/ButtonBuy");
  RunSeconds(1.0f);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 0);
  EXPECT_FALSE(Ads()->ActiveResurrectionCoupon());
}

TEST_F(EndWindowsTest, TheDaysReviveVideoBudgetIsTheLengthOfThePriceListAndANewDayResetsIt) {
  // Two entries allow two videos a day, whatever their prices are: after two watches the next is
  // refused.
  AdGlobal().ResurrectionAdExtraCoin = {0, 5};
  EXPECT_TRUE(Ads()->CanPlayResurrectionAd());
  Ads()->WatchResurrectionAd();
  Ads()->WatchResurrectionAd();
  EXPECT_FALSE(Ads()->CanPlayResurrectionAd());
  // Exactly one day later, which is the next midnight in UTC; the count reads 0 again without a
  // reset being called.
  clock->SetUtcMs(kNow + 24 * 3600 * 1000LL);
  EXPECT_EQ(Ads()->GetResurrectionAdIndex(), 0);
  EXPECT_TRUE(Ads()->CanPlayResurrectionAd());
}

// ---- defeat window

struct FakeItem : IDefeatItemButton {
  ResourceId item;
  // Borrowed from the test, which has to keep the vector alive as long as the window owns this
  // item. Calls are logged with the item number, such as Save5, so one comparison checks which
  // items were called and in what order.
  std::vector<std::string>* calls;
  FakeItem(ResourceId i, std::vector<std::string>* c) : item(i), calls(c) {}
  ResourceId Item() const override { return item; }
  void Save() override { calls->push_back("Save" + std::to_string(static_cast<int>(item))); }
  void OnCountChanged() override { calls->push_back("Count" + std::to_string(static_cast<int>(item))); }
  void Refresh() override { calls->push_back("Refresh" + std::to_string(static_cast<int>(item))); }
};

TEST_F(EndWindowsTest, TheTargetReminderListsEveryTargetAndTicksTheOnesReached) {
  // Two targets, the second one reached: both show in the level's order, the second with its tick.
  for (int i = 0; i < 3; ++i) GoalStepManager::Instance()->TargetUpdate(BlockType::ColorTypeB);
  auto* w = OpenContinue();
  w->SimulateButtonClick("Root/UIBgNormal/ButtonClose");
  ASSERT_EQ(w->CloseTip(), 1);
  // The layout number and the item path are appended to this prefix, so the value ending in
  // 2/Item1 is the first target in the layout for two.
  const std::string groups = "Root/MiddleGroup/BubbleGroup/Bubbles/Bubble1/TargetGroup/TargetGroup";
  EXPECT_FALSE(Active(w, groups + "1"));
  EXPECT_TRUE(Active(w, groups + "2"));
  EXPECT_EQ(TextOf(w, groups + "2/Item1/Text"), "5");
  EXPECT_FALSE(Active(w, groups + "2/Item1/UIFinish"));
  EXPECT_TRUE(Active(w, groups + "2/Item2/UIFinish"));
  // The tick takes the place of the count; a reached target shows no number.
  EXPECT_FALSE(Active(w, groups + "2/Item2/Text"));
}

TEST_F(EndWindowsTest, DefeatShowsTheLevelTypeLookAndAtMostFourTargets) {
  struct Case {
    int level_type;
    const char* group;
    int bottom;  // index of the bottom background shown, -1 none
  };
  SetPassed(5);  // the win challenge is open: the bottom group shows
  // Level types 0, 1 and 2 each have their own look and bottom background. Type 3 shares the
  // SuperHardGroup look but shows no bottom background, which -1 expresses because it matches no
  // index.
  for (const Case c : {Case{0, "NormalGroup", 0}, Case{1, "HardGroup", 1}, Case{2, "SuperHardGroup", 2},
                       Case{3, "SuperHardGroup", -1}}) {
    // Loaded before the opening, since the window takes its look from the level row.
    LoadLevel(c.level_type);
    auto* w = Open<UIMatchDefeatController>(UINameConst::UIRetry);
    ASSERT_NE(w, nullptr);
    for (const char* g : {"NormalGroup", "HardGroup", "SuperHardGroup"})
      EXPECT_EQ(Active(w, std::string("Root/BgPopupCommonDifficulty/UIBg/") + g), std::string(g) == c.group)
          << c.level_type << " " << g;
    const char* bottoms[] = {"BottomGroup/UIBgNormal", "BottomGroup/UIBgHard", "BottomGroup/UIBgSuperHard"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(w, bottoms[i]), i == c.bottom) << c.level_type << " " << bottoms[i];
    UIManager::Instance()->CloseWindow(UINameConst::UIRetry, true);
    RunFrames(2);
    // The defeat window pauses the board on opening and an outside close does not lead home, so
    // the hold is released here before the next case.
    main->Pause(false, UIMatchDefeatController::PauseHolder);
  }
  // Two targets, the second one reached: two slots, marked; the other slots hidden.
  for (int i = 0; i < 3; ++i) GoalStepManager::Instance()->TargetUpdate(BlockType::ColorTypeB);
  auto* w = Open<UIMatchDefeatController>(UINameConst::UIRetry);
  const std::string slots = "Root/MiddleGroup/LevelFailedGroup/TaskGroup/Item";
  EXPECT_TRUE(Active(w, slots + "1/ImgWrong"));
  EXPECT_FALSE(Active(w, slots + "1/ImgRight"));
  EXPECT_TRUE(Active(w, slots + "2/ImgRight"));
  EXPECT_FALSE(Active(w, slots + "2/ImgWrong"));
  // A level with two targets fills the first two slots and hides the rest.
  EXPECT_FALSE(Active(w, slots + "3"));
  EXPECT_FALSE(Active(w, slots + "4"));
}

// The defeat window's boosters and target marks are pictures (as on the level start window), not flat squares.
TEST(DefeatWindowLookTest, ItsBoostersAndTargetMarksAreDrawnPictures) {
  const char* const defeat = "Prefabs/UI/Match/UIMatchDefeat";
  const std::string boosters = "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/";
  const std::string slot = "Root/MiddleGroup/LevelFailedGroup/TaskGroup/Item1/";
  const std::vector<std::string> nodes = {boosters + "ButtonRocker/Icon", boosters + "ButtonBomb/Icon",
                                          boosters + "ButtonCube/Icon",   boosters + "ButtonRocker/LockGroup",
                                          slot + "ImgRight",              slot + "ImgWrong"};
  std::vector<ui_testing::PictureNode> cases;
  // The node keeps a bare pointer to the string's characters. The loop therefore goes by reference
  // over a list that outlives the cases; a copy per turn would leave the pointers dangling.
  for (const auto& node : nodes) cases.push_back({defeat, node.c_str()});
  ui_testing::ExpectDrawnPictures(cases);
}

TEST_F(EndWindowsTest, RetrySpendsALifeBeforeItRestartsAndIgnoresASecondTap) {
  std::vector<std::string> calls;
  UIMatchDefeatController::CreateItemWrapper = [&](ResourceId item, engine::GameObject*, std::function<void(ResourceId)>) {
    return std::make_unique<FakeItem>(item, &calls);
  };
  // Two lives, so a second retry could be paid for. Ending at 1 shows that the second tap was
  // ignored and not merely refused.
  UserData::Instance()->SetRes(ResourceId::Energy, 2);
  auto* w = Open<UIMatchDefeatController>(UINameConst::UIRetry);
  ASSERT_EQ(w->ItemWrappers().size(), 3u);
  EXPECT_TRUE(main->IsPause());
  w->SimulateButtonClick("Root/MiddleGroup/ButtonTryAgain");
  w->SimulateButtonClick("Root/MiddleGroup/ButtonTryAgain");
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Energy), 1);
  EXPECT_TRUE(MatchGameData::Instance()->UseEnergy);
  // Items 5, 6 and 7 save their choice once, in that order, although the button was pressed twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"Save5", "Save6", "Save7"}));
  EXPECT_FALSE(main->IsPause());
  // Counted before GameUpdate carries out the restart, so fewer objects afterwards show that the
  // old board was released.
  const size_t pieces = main->Objects().size();
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIMatchDefeatController>(UINameConst::UIRetry), nullptr);
  main->GameUpdate();  // the restart asked for releases the board
  EXPECT_LT(main->Objects().size(), pieces);
}

TEST_F(EndWindowsTest, RetryWithoutLivesOffersLivesAndWithUnlimitedLivesSpendsNone) {
  UserData::Instance()->SetRes(ResourceId::Energy, 0);
  auto* w = Open<UIMatchDefeatController>(UINameConst::UIRetry);
  w->SimulateButtonClick("Root/MiddleGroup/ButtonTryAgain");
  RunSeconds(1.0f);
  // Without a life the retry does not go through: the same defeat window stays, the board stays
  // paused and the offer of lives opens over it.
  EXPECT_EQ(Opened<UIMatchDefeatController>(UINameConst::UIRetry), w);
  EXPECT_TRUE(main->IsPause());
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIBuyEnergy), nullptr) << "the out-of-lives window";
  UIManager::Instance()->CloseWindow(UINameConst::UIBuyEnergy, true);
  RunSeconds(1.0f);

  // Set to true beforehand, so the false at the end shows that the retry cleared it: an attempt in
  // unlimited time must not count as paid with a life.
  MatchGameData::Instance()->UseEnergy = true;
  // One hour in milliseconds. The retry goes through with 0 lives and leaves the balance at 0.
  EnergyModel::Instance()->SetEnergyUnlimitedTimeDirectly(3600 * 1000);
  w->SimulateButtonClick("Root/MiddleGroup/ButtonTryAgain");
  RunSeconds(1.0f);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Energy), 0);
  EXPECT_FALSE(MatchGameData::Instance()->UseEnergy);
  EXPECT_EQ(Opened<UIMatchDefeatController>(UINameConst::UIRetry), nullptr);
}

TEST_F(EndWindowsTest, DefeatListensWhileOpenAndMarksABoughtItemForTheNextAttempt) {
  std::vector<std::string> calls;
  UIMatchDefeatController::CreateItemWrapper = [&](ResourceId item, engine::GameObject*, std::function<void(ResourceId)>) {
    return std::make_unique<FakeItem>(item, &calls);
  };
  auto* w = Open<UIMatchDefeatController>(UINameConst::UIRetry);
  // 6 is one of the window's three items, 201 is not, so only the first event may reach a wrapper.
  Framework::ResourceChangedEvent bomb(6, 0, 1), coin(201, 0, 5);
  w->OnResourceChanged(bomb);
  w->OnResourceChanged(coin);
  EXPECT_EQ(calls, std::vector<std::string>{"Count6"});
  Framework::EventMgr::Brocast(MatchEvent::OnBuyWithADPreGameSucceed);
  // A booster won by video refreshes the three items, not just the one that was won.
  EXPECT_EQ(calls, (std::vector<std::string>{"Count6", "Refresh5", "Refresh6", "Refresh7"}));
  // Home: the level was counted already; the table's parameters go to the transition, and nothing listens on.
  w->SimulateButtonClick("Root/BgPopupCommonDifficulty/ButtonClose");
  RunSeconds(1.0f);
  auto parm = ClientMgr::Instance()->EnterWorldParm;
  ASSERT_TRUE(parm);
  EXPECT_EQ(parm->IntPos, ConstDefine::InGameSucReturnHome);
  EXPECT_EQ(parm->CompletedLevelId, 40);
  EXPECT_TRUE(parm->UseMiddleTransition);
  EXPECT_EQ(parm->UnPlayedRewardCoins, 0);
  // Emptied after the window has gone, so an entry appearing now would come from a handler the
  // window failed to remove.
  calls.clear();
  Framework::EventMgr::Brocast(MatchEvent::OnBuyPreGameSucceed);
  EXPECT_TRUE(calls.empty());
}

// On the defeat window a count change chooses a counted item for the retry; it neither unlocks a locked item nor
// bills one in its infinite-use time.
TEST_F(EndWindowsTest, DefeatCountChangesChooseOnlyCountedItemsForTheRetry) {
  // Wires the game's own item buttons instead of FakeItem, so the saved choices and the amounts
  // taken are the real ones.
  MatchWindowSeams::Wire();
  UserData::Instance()->SetRes(ResourceId::Energy, 2);
  // A missing entry means locked, while false means unlocked but not chosen. The three items cover
  // the cases: 5 locked, 6 free for the next 30 minutes, 7 plain and counted.
  M3()->BoostUseState().Remove(5);  // locked
  M3()->BoostUseState().Set(6, false);
  M3()->PreItemINFEndTime().Set(6, kNow + 30 * 60000LL);
  M3()->BoostUseState().Set(7, false);
  // The counts go to 0 before the window opens, so the additions below are real changes it sees
  // while listening.
  for (int32_t id = 5; id <= 7; ++id) UserData::Instance()->SetRes(static_cast<ResourceId>(id), 0);
  auto* w = Open<UIMatchDefeatController>(UINameConst::UIRetry);
  ASSERT_EQ(w->ItemWrappers().size(), 3u);
  for (int32_t id = 5; id <= 7; ++id) UserData::Instance()->AddRes(static_cast<ResourceId>(id), 1);
  RunFrames(2);
  EXPECT_FALSE(M3()->BoostUseState().ContainsKey(5)) << "still locked";
  bool saved = true;
  EXPECT_TRUE(M3()->BoostUseState().TryGetValue(6, saved) && !saved);
  EXPECT_TRUE(M3()->BoostUseState().TryGetValue(7, saved) && saved);
  w->SimulateButtonClick("Root/MiddleGroup/ButtonTryAgain");
  // Item 5 was locked and keeps its 1. Item 6 is taken along but not billed in its free time, so
  // it keeps its 1 too. Item 7 was chosen by the count change and goes from 1 to 0. The attempt
  // therefore starts with the bomb and the light ball.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_ITEM_ROCKET), 1);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), 1);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_ITEM_LIGHTBALL), 0);
  EXPECT_EQ(MatchGameData::Instance()->FetchPreItems(), (std::vector<BlockType>{BlockType::Bomb, BlockType::LightBall}));
  RunSeconds(1.0f);
}

TEST_F(EndWindowsTest, TheButtonsAnswerAFingerWhereTheyAreDrawn) {
  UserData::Instance()->SetRes(ResourceId::Energy, 3);
  auto* c = OpenContinue();
  // Lets the window settle before the tap reads the button's corners, because the tap lands on a
  // fixed point.
  RunSeconds(0.5f);
  TapAt(c, "Root/UIBgNormal/ButtonClose");
  EXPECT_EQ(c->CloseTip(), 1);
  TapAt(c, "Root/MiddleGroup/ButtonBuy");  // no diamonds: off to the shop, which comes back as a new window
  RunSeconds(1.0f);
  EXPECT_EQ(Sent(GameEventType::GameEventReliveShop), 1);
  // The shop has led back to a new continue window; it is closed so that it cannot take the taps
  // meant for the defeat window.
  UIManager::Instance()->CloseWindow(UINameConst::UIAddFiveStep, true);

  auto* d = Open<UIMatchDefeatController>(UINameConst::UIRetry);
  RunSeconds(0.5f);
  TapAt(d, "Root/MiddleGroup/ButtonTryAgain");
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Energy), 2);
  RunSeconds(1.0f);

  auto* v = Open<UIMatchVictoryController>(UINameConst::UIGameSuccess);
  RunSeconds(0.5f);
  TapAt(v, "Root/MiddleGroup/ButtonContinue");
  RunSeconds(1.0f);
  ASSERT_TRUE(ClientMgr::Instance()->EnterWorldParm);
  EXPECT_EQ(ClientMgr::Instance()->EnterWorldParm->IntPos, ConstDefine::InGameSucReturnHome);
  // The transition home covers the screen; the quit window's check starts from a clean screen.
  UIManager::Instance()->CloseWindow(UINameConst::UITransition, true);
  RunFrames(2);

  auto* q = Open<UIMatchQuitController>(UINameConst::UIQuitGame);
  RunSeconds(0.5f);
  TapAt(q, "Root/BgPopupCommonMedium/ButtonClose");
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIMatchQuitController>(UINameConst::UIQuitGame), nullptr);
  // The first window is gone after its close button, so the pointer is taken anew before the quit
  // button is tried.
  q = Open<UIMatchQuitController>(UINameConst::UIQuitGame);
  RunSeconds(0.5f);
  TapAt(q, "Root/MiddleGroup/ButtonQuit");
  RunSeconds(1.0f);
  ASSERT_TRUE(ClientMgr::Instance()->EnterWorldParm);
  EXPECT_EQ(ClientMgr::Instance()->EnterWorldParm->IntPos, ConstDefine::InGamePauseQuit);

}

// ---- victory and quit windows

TEST_F(EndWindowsTest, VictorySendsTheCompleteBoardFunnelOfLevelsOneToTwenty) {
  struct Case {
    int32_t passed;
    int show;  // 0: none
  };
  // Passed levels 1 to 20 have an event, for example 6 gives 44; 0 and 21 lie just outside and
  // give none. An empty result is turned into value 0, so both kinds can be compared in one line.
  for (const Case c : {Case{1, 9}, Case{2, 22}, Case{5, 40}, Case{6, 44}, Case{20, 100}, Case{21, 0}, Case{0, 0}})
    EXPECT_EQ(UIMatchVictoryController::CompleteBoardShowEvent(c.passed).value_or(GameEventType{}),
              static_cast<GameEventType>(c.show))
        << c.passed;

  SetPassed(6);
  auto* w = Open<UIMatchVictoryController>(UINameConst::UIGameSuccess);
  // Opening after six passed levels sends 44, and leaving through the continue button sends 45,
  // once for two presses.
  EXPECT_EQ(Sent(static_cast<GameEventType>(44)), 1);
  w->SimulateButtonClick("Root/MiddleGroup/ButtonContinue");
  w->SimulateButtonClick("Root/MiddleGroup/ButtonContinue");
  RunSeconds(1.0f);
  EXPECT_EQ(Sent(static_cast<GameEventType>(45)), 1);
  auto parm = ClientMgr::Instance()->EnterWorldParm;
  ASSERT_TRUE(parm);
  EXPECT_EQ(parm->CompletedLevelCount, 6);
  EXPECT_EQ(parm->sucLevelCount, 6);
  // A funnel event goes once per player: a second victory at the same count sends nothing more.
  Open<UIMatchVictoryController>(UINameConst::UIGameSuccess);
  EXPECT_EQ(Sent(static_cast<GameEventType>(44)), 1);
}

TEST_F(EndWindowsTest, QuitPausesWhileOpenAndQuittingRecordsTheAttemptAsQuit) {
  auto* w = Open<UIMatchQuitController>(UINameConst::UIQuitGame);
  EXPECT_TRUE(main->IsPause());
  w->SimulateButtonClick("Root/BgPopupCommonMedium/ButtonClose");
  RunSeconds(1.0f);
  EXPECT_FALSE(main->IsPause());
  // Closing the window only resumes play; no parameters for a way home may have been set.
  EXPECT_EQ(ClientMgr::Instance()->EnterWorldParm, nullptr);

  MatchLevelInfo info;
  // The window fills in the attempt through this pointer to a local, and the test reads it
  // afterwards. TearDown clears the hook because the local ends with the test.
  UIMatchQuitController::LevelData = [&] { return &info; };
  SetPassed(5);
  M3()->SetWinChallengeCount(3);
  w = Open<UIMatchQuitController>(UINameConst::UIQuitGame);
  w->SimulateButtonClick("Root/MiddleGroup/ButtonQuit");
  RunSeconds(1.0f);
  EXPECT_FALSE(main->IsPause());
  EXPECT_EQ(info.level_ret, "quit");
  // Quitting is stored as 2, a lost level as 0. Both end the streak, here from 3 to 0.
  EXPECT_EQ(M3()->LastLevelRet(), 2);
  EXPECT_EQ(M3()->WinChallengeCount(), 0);
  auto parm = ClientMgr::Instance()->EnterWorldParm;
  ASSERT_TRUE(parm);
  EXPECT_EQ(parm->IntPos, ConstDefine::InGamePauseQuit);
  // Minus one says that no level was finished. Going home from the defeat window passes 40 instead
  // and uses the middle transition, which quitting does not.
  EXPECT_EQ(parm->CompletedLevelId, -1);
  EXPECT_FALSE(parm->UseMiddleTransition);
}

}  // namespace
}  // namespace match3_testing
