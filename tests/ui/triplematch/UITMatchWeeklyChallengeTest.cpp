// The weekly challenge's lobby button, popups and views drawn headless: the button's faces, a won level
// counted through the lobby queue (flight, bar, one reward popup per completed level, the queue released
// once), the popups' texts and back key, the ladder's scroll and the preparation strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tables/GameConfigManager.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/net/Reachability.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsTime.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTMatch.h"
#include "tests/app/BoardPixels.h"
#include "tests/ui/WindowTesting.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchLevelData.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchTableTesting.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/triplematch/UIItemTop.h"
#include "ui/triplematch/UILevelPreparationController.h"
#include "ui/triplematch/UITMatchLevelPrepareWeeklyChallenge.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeEntrance.h"
#include "ui/triplematch/UITMatchWeeklyChallengeGetRewardController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeHelpController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeLockController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeProgress.h"

namespace {
using QuenlowSDK::Storage::StorageTMatch;
using Face = UITMatchWeeklyChallengeEntrance::StateType;
// Milliseconds in a week, 604,800,000. The week tables below get their start and end in
// milliseconds too, although their columns are named StarTimeSec and EndTimeSec.
constexpr int64_t kWeek = 7LL * 86400000;
constexpr int64_t kT0 = 1767139200000;  // week 10 starts here
// SetUp writes this into the mode's global table, so a main level of 11 shows the locked face and
// 12 is the first that runs the challenge.
constexpr int32_t kUnlock = 12;
constexpr int32_t kWeeklyItem = 911;  // the level item of collect item 50301

// Each test starts one second into week 10, at the unlock level, with tables written to an overlay
// directory. The tests then either set the stored week by hand or call StartWeek, and drive the
// real windows with taps, the back key and simulated time.
class UITMatchWeeklyChallengeTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // One second past the start leaves just under seven days, which is why every countdown in
    // these tests reads "6d 23h".
    clock->SetUtcMs(kT0 + 1000);
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    LocaleConfigManager::Instance()->InitConfigs();
    overlay = dataDir + "/overlay";
    // The columns after the week number in week 10's row. The text opens with a comma because it
    // is spliced in right after "Week":10.
    std::string week = ",\"RewardGroup\":1,\"CollectItemId\":50301,\"CollectItemRandomCnt\":[2],\"CollectItemRandomCntBuff\":[5]";
    // Two weeks back to back: week 11 starts at the millisecond week 10 ends. It uses reward group
    // 2, so a popup that previews next week shows a different prize from the current one.
    tmatch_testing::WriteTable(overlay, "tmweeklychallenge_weeklychallenge",
                               "[{\"Week\":10" + week + ",\"StarTimeSec\":" + std::to_string(kT0) + ",\"EndTimeSec\":" +
                                   std::to_string(kT0 + kWeek) + "},{\"Week\":11,\"RewardGroup\":2,\"CollectItemId\":50301," +
                                   "\"CollectItemRandomCnt\":[2],\"CollectItemRandomCntBuff\":[5],\"StarTimeSec\":" +
                                   std::to_string(kT0 + kWeek) + ",\"EndTimeSec\":" + std::to_string(kT0 + 2 * kWeek) + "}]");
    // CollectNum is what one level needs by itself, not a running total. Group 1 asks for 10, then
    // 20, then 30, so its levels complete at 10, 30 and 60 items collected over the week. The rows
    // marked RewardHugeShow hold the grand prizes the popups show, 90 for week 10 and 444 for week
    // 11.
    tmatch_testing::WriteTable(overlay, "tmweeklychallenge_weeklychallengereward",
                               R"([{"RewardGroup":1,"Id":1,"CollectNum":10,"RewardId":50001,"RewardCnt":5},
                                   {"RewardGroup":1,"Id":2,"CollectNum":20,"RewardId":50001,"RewardCnt":7},
                                   {"RewardGroup":1,"Id":3,"CollectNum":30,"RewardId":50001,"RewardCnt":90,"RewardHugeShow":1},
                                   {"RewardGroup":2,"Id":4,"CollectNum":99,"RewardId":50001,"RewardCnt":444,"RewardHugeShow":1}])");
    tmatch_testing::WriteTable(overlay, "tmatch_global", "[{\"WeeklyChallengeUnlcok\":" + std::to_string(kUnlock) + "}]");
    engine::Resources::SetOverlay(overlay);
    engine::Resources::Refresh();
    TMatchModel::Instance()->Init();  // it reads the mode's global row, so after the overlay
    Record()->SetMainLevel(kUnlock);
    // A fixed seed makes the random draws the same on every run.
    engine::Random::InitState(5);
    savedOpenItemTop = ItemBarModel::OpenItemTop;
  }
  void TearDown() override {
    ItemBarModel::OpenItemTop = savedOpenItemTop;  // the game's own opener, for the tests after this one
    // The collected logs go to stderr only for a failed test, and before the base class tears
    // down.
    if (HasFailure())
      for (const auto& line : log) std::cerr << line.text << "\n";
    if (HasFailure())
      for (const auto& line : gameLog) std::cerr << line.second << "\n";
    // These hooks are static and outlive the fixture, so a callable left in them would still be
    // there for the next test.
    WeeklyChallengeSystem::OpenView = nullptr;
    WeeklyChallengeSystem::EntranceIsPlay = nullptr;
    WindowTest::TearDown();
  }
  std::function<void()> savedOpenItemTop;
  static StorageTMatch* Record() { return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageTMatch>(); }
  // Returns a reference into the stored record, so a setter called on it changes what the system
  // and the views read.
  static QuenlowSDK::Storage::StorageWeeklyChallenge& Week() { return Record()->WeeklyChallenge(); }
  // A window that is registered under the path but not in its opened state counts as closed.
  static bool IsOpen(const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened();
  }
  // The week running at level 1, the clock synced, as the mode's entry leaves it.
  void StartWeek() {
    // The model is set up first, then the clock is marked as synced, and only then is the week
    // started. A failed ASSERT_TRUE leaves this helper alone; the calling test carries on.
    auto* sys = WeeklyChallengeSystem::Instance();
    sys->InitModel();
    sys->alreadySyncWithServer = true;
    ASSERT_TRUE(sys->Model().StarNextWeek());
  }
  UITMatchRootController* OpenRoot() {
    auto* root = UITMatchRootController::Open();
    RunSeconds(0.5f);
    return root;
  }
  // Gives null when the root or its button is missing, so callers assert on it before use. The
  // button belongs to the root: the pointer must not be kept past the closing of the windows.
  UITMatchWeeklyChallengeEntrance* Entrance(UITMatchRootController* root) {
    return root && root->weeklyChallengeUI ? root->weeklyChallengeUI.get() : nullptr;
  }
  std::string Text(UIWindow* w, const std::string& path) {
    auto* go = w ? w->FindObj(path) : nullptr;
    auto t = go ? go->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return t ? t->text() : "<none>";
  }

  // Kept as a member so that a test can rewrite one table after SetUp and refresh the resources
  // again.
  std::string overlay;
};

// Each case writes the stored week, opens a new root and compares the button's state, its visible
// children and the window a tap opens.
TEST_F(UITMatchWeeklyChallengeTest, TheButtonShowsItsFaceAndATapOpensThePopupOfThatFace) {
  struct Case {
    const char* name;
    int32_t mainLevel;
    int32_t weekId;  // 0: no week yet
    int32_t level;   // reward level stored with the week
    bool synced;
    Face face;
    const char* child;
    std::string opens;  // window a tap opens; empty: none
  };
  // The first case has a running week as well, so it proves that the lock wins over it. Level 4
  // stands for "all claimed" because the reward group has only three levels. The two running cases
  // differ only in the clock sync, which must change the look but not the face or the popup.
  const std::vector<Case> cases = {
      {"locked", kUnlock - 1, 10, 1, true, Face::Lock, "Lock", UINameConst::UITMWeekChallengeLock},
      {"no week yet", kUnlock, 0, 0, true, Face::UnOpen, "UnOpen", ""},
      {"running", kUnlock, 10, 2, true, Face::Play, "Play", UINameConst::UITMatchWeeklyChallenge},
      {"running offline", kUnlock, 10, 2, false, Face::Play, "Play", UINameConst::UITMatchWeeklyChallenge},
      {"all claimed", kUnlock, 10, 4, true, Face::Finish, "Finish", UINameConst::UITMWeekChallengeLock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record()->SetMainLevel(c.mainLevel);
    // The record is filled before InitModel below, so the model is set up from this case's values
    // and not from those of the round before.
    Week().SetCurWeekId(c.weekId);
    Week().SetCurLevel(c.level);
    // Claims run one behind the level: at level 2 one reward has been claimed. The max keeps level
    // 0, the case with no week yet, from storing -1.
    Week().SetCurClaimCnt(std::max(c.level - 1, 0));
    // The count covers the whole week. At level 2, 14 items less the 10 spent on level 1 leave 4
    // of 20, which gives the "4/20" text and the 0.2 slider value checked below.
    Week().SetCurCollectItemNum(c.level == 2 ? 14 : 0);
    auto* sys = WeeklyChallengeSystem::Instance();
    sys->InitModel();
    sys->alreadySyncWithServer = c.synced;
    auto* root = OpenRoot();
    auto* entrance = Entrance(root);
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->stateType, c.face);
    // The static copy of the state has to follow the button's own.
    EXPECT_EQ(UITMatchWeeklyChallengeEntrance::GateStateType, c.face);
    // Exactly one of the four face objects may be active, so the other three are checked as hidden
    // too.
    for (const char* child : {"Lock", "UnOpen", "Play", "Finish"})
      EXPECT_EQ(root->FindObj(std::string("Root/WeekChallengeGroup/") + child)->activeSelf(), std::string(child) == c.child)
          << child;
    // The offline mark depends on the sync alone and lies over whichever face is shown.
    EXPECT_EQ(root->FindObj("Root/WeekChallengeGroup/Offline")->activeSelf(), !c.synced);
    if (c.face == Face::Lock) { EXPECT_EQ(Text(root, "Root/WeekChallengeGroup/Lock/Text"), "Unlocks at level 12"); }
    if (c.face == Face::Play) {
      EXPECT_EQ(Text(root, "Root/WeekChallengeGroup/Play/TaskSlider/PlanText"), "4/20") << "14 collected, 10 of them in level 1";
      EXPECT_EQ(Text(root, "Root/WeekChallengeGroup/Play/TimeGroup/Text"), "6d 23h") << "the week's time left";
      auto bar = root->FindObj("Root/WeekChallengeGroup/Play/TaskSlider")->GetComponent<UITMatchWeeklyChallengeProgress>();
      ASSERT_TRUE(bar);
      EXPECT_FLOAT_EQ(bar->slider->value(), 0.2f);
      EXPECT_FLOAT_EQ(bar->fill->color().r, c.synced ? 1.0f : 0.5f) << "grey until the clock is synced";
    }
    halvory::testing::ExpectTextsInsideTheirImages(root->FindObj("Root/WeekChallengeGroup"));
    TapAt(root, "Root/WeekChallengeGroup");
    RunSeconds(0.5f);
    if (!c.opens.empty()) {
      ASSERT_TRUE(IsOpen(c.opens));
      auto* popup = M().GetOpenedWindowByPath(c.opens);
      // One popup serves two faces. Locked, it shows this week's prize of 90 with the tip text;
      // once everything is claimed it shows next week's 444 and hides the tip.
      if (c.opens == UINameConst::UITMWeekChallengeLock) {
        bool nextWeek = c.face == Face::Finish;
        EXPECT_EQ(Text(popup, "Root/MiddleGruop/TagGroup/CoinGroup/NumberText"), nextWeek ? "444" : "90")
            << "the grand prize of the week shown";
        EXPECT_EQ(popup->FindObj("Root/MiddleGruop/TipsText")->activeSelf(), !nextWeek);
      }
      PressBack();
      RunSeconds(0.8f);
      EXPECT_FALSE(IsOpen(c.opens)) << "the back key closes it";
    }
    // The next case needs a root built from its own record, so all windows are closed and two
    // frames run before the loop goes on.
    M().CloseAllWindows(true);
    RunFrames(2);
  }
}

// A won level with 35 of the week's items, played through the lobby queue: level 1 (10) is granted at once,
// the items fly to the button, the bar fills and its reward popup opens; the carried-over items then grant
// level 2 (20) with a second popup, and the bar ends at 5/30; the queue is released once, after the second popup, and goes on to open the
// challenge window by itself.
TEST_F(UITMatchWeeklyChallengeTest, AWonLevelsCountFliesFillsTheBarAndOpensOneRewardPopupPerCompletedLevel) {
  ItemBarModel::OpenItemTop = [] { UIItemTop::Open(); };
  // guideList returns a reference, so the empty list has to outlive the lambda; static storage
  // gives it that. With no guides listed, none can step into the lobby flow under test.
  static const std::vector<TMatchGuideSubSystem::Guide> noGuides;
  TMatchGuideSubSystem::Instance()->guideList = []() -> const std::vector<TMatchGuideSubSystem::Guide>& { return noGuides; };
  StartWeek();
  auto* root = OpenRoot();
  auto* entrance = Entrance(root);
  ASSERT_NE(entrance, nullptr);
  ASSERT_EQ(entrance->stateType, Face::Play);
  RunSeconds(0.5f);
  // Coin checks are made against this starting amount, so they count only what the challenge
  // grants.
  int32_t coins = ItemModel::Instance()->GetNum(50001);

  auto level = std::make_shared<TMatchLevelData>();
  level->level = kUnlock;
  level->win = true;
  // Only the 35 weekly items count towards the challenge. The 6 of item 233 are there to show that
  // other items are left out: the stored count below is 35, not 41.
  level->tripleItems = {{kWeeklyItem, 35}, {233, 6}};
  // Of the three step flags only the weekly challenge's is 0. They are set before Star, which
  // starts the queue that reads them.
  engine::Prefs::SetInt(TMatchLobbyTaskSystem::kExecuteStar, 1);
  engine::Prefs::SetInt(TMatchLobbyTaskSystem::kExecuteWeeklyChallenge, 0);
  engine::Prefs::SetInt(TMatchLobbyTaskSystem::kExecuteLast, 1);
  auto* tasks = TMatchLobbyTaskSystem::Instance();
  TMatchLobbyTaskParam param;
  param.MatchLevelData = level;
  tasks->Star(param);
  // Three frames are enough for the grant, but the flight is still under way, so the checks below
  // see the state between the two.
  RunFrames(3);
  EXPECT_EQ(ItemModel::Instance()->GetNum(50001), coins + 5) << "level 1 granted before any animation";
  EXPECT_EQ(Week().CurLevel(), 2);
  // The stored count is not reduced when a level is granted. It stays at 35, and progress in level
  // 2 is worked out as 35 - 10 = 25.
  EXPECT_EQ(Week().CurCollectItemNum(), 35);
  EXPECT_TRUE(entrance->flying) << "the items fly to the button first";
  EXPECT_TRUE(tasks->inAnyTask);
  EXPECT_FALSE(IsOpen(UINameConst::UITMComWeeklyChallegeReward));

  auto bar = root->FindObj("Root/WeekChallengeGroup/Play/TaskSlider")->GetComponent<UITMatchWeeklyChallengeProgress>();
  // The top bar's icons fly at its own speed; the flight ends, and only then does the bar move.
  for (int i = 0; i < 1200 && entrance->flying; ++i) {
    // The record already holds 35 items at level 2, yet the bar keeps its old text until the
    // flight has landed.
    EXPECT_EQ(bar->planText->text(), "0/10");
    RunFrames(1, 0.25f);
  }
  RunSeconds(0.5f);
  EXPECT_FALSE(entrance->flying);
  EXPECT_FALSE(entrance->InAction());
  ASSERT_TRUE(IsOpen(UINameConst::UITMComWeeklyChallegeReward));
  // The bar stops at the full level 1, 10/10, while the popup is open. The 25 items carried over
  // are not shown yet.
  EXPECT_FLOAT_EQ(bar->slider->value(), 1.0f);
  EXPECT_EQ(bar->planText->text(), "10/10");
  EXPECT_FALSE(bar->rewardView->gameObject()->activeSelf()) << "the reward left the bar for the popup";
  auto* popup = M().GetOpenedWindow<UITMatchWeeklyChallengeGetRewardController>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->rewardView->ItemData.id, 50001);
  EXPECT_EQ(popup->rewardView->ItemData.cnt, 5);
  // The popup also carries the reward of the level after the one just won, here level 2's 7 coins.
  ASSERT_TRUE(popup->derivedParam->nextItem.has_value());
  EXPECT_EQ(popup->derivedParam->nextItem->data.cnt, 7);
  ASSERT_FALSE(ItemBarModel::Instance()->datas().empty());
  const auto& bars = ItemBarModel::Instance()->datas().back();
  // The popup must own the newest entry of the item bar's stack, with all three counter slots left
  // empty.
  EXPECT_EQ(bars.Window.get(), static_cast<engine::Component*>(popup));
  EXPECT_TRUE(!bars.Left1Data && !bars.Left2Data && !bars.RightData) << "the lobby's counters show over the popup";
  halvory::testing::ExpectTextsInsideTheirImages(popup->gameObject());
  EXPECT_TRUE(tasks->inAnyTask) << "held while the popup shows";

  TapAt(popup, "Root/ContinueButton");
  // This has to cover the first popup closing, the carried-over items being counted and the second
  // popup opening.
  RunSeconds(1.5f);
  EXPECT_TRUE(tasks->inAnyTask) << "the carried-over items complete level 2: the queue waits for its popup";
  ASSERT_TRUE(IsOpen(UINameConst::UITMComWeeklyChallegeReward)) << "the second popup";
  // 5 coins for level 1 and 7 for level 2.
  EXPECT_EQ(ItemModel::Instance()->GetNum(50001), coins + 12);
  EXPECT_EQ(Week().CurLevel(), 3);
  // Fetched again, because the pointer from before belongs to the popup that was just dismissed.
  popup = M().GetOpenedWindow<UITMatchWeeklyChallengeGetRewardController>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->rewardView->ItemData.cnt, 7);
  EXPECT_EQ(popup->derivedParam->nextItem->data.cnt, 90);

  PressBack();  // the back key continues as the button does
  RunSeconds(1.5f);
  EXPECT_FALSE(IsOpen(UINameConst::UITMComWeeklyChallegeReward));
  // 35 items less 10 and 20 for the two finished levels leave 5 of the 30 that level 3 needs.
  EXPECT_EQ(bar->planText->text(), "5/30");
  EXPECT_NEAR(bar->slider->value(), 5.0f / 30, 1e-5);
  EXPECT_TRUE(bar->rewardView->gameObject()->activeSelf());
  EXPECT_EQ(bar->rewardView->ItemData.cnt, 90);
  EXPECT_EQ(ItemModel::Instance()->GetNum(50001), coins + 12) << "the popups grant nothing more";
  RunSeconds(0.5f);
  EXPECT_TRUE(IsOpen(UINameConst::UITMatchWeeklyChallenge)) << "the queue went on and opened the challenge window";
  // The stored week remembers that the window has popped up by itself.
  EXPECT_TRUE(Week().Popup());
  EXPECT_FALSE(entrance->InAction());
}

// Starts at level 3 with 50 items. The 12 added make 62, and the three levels need 60 together, so
// the last one completes with no level left to take the 2 spare items.
TEST_F(UITMatchWeeklyChallengeTest, TheLastLevelsPopupHasNoNextRewardClosesAtOnceAndLeavesTheFinishedFace) {
  StartWeek();
  Week().SetCurLevel(3);
  Week().SetCurClaimCnt(2);
  Week().SetCurCollectItemNum(50);
  auto* root = OpenRoot();
  auto* entrance = Entrance(root);
  ASSERT_NE(entrance, nullptr);
  auto* tasks = TMatchLobbyTaskSystem::Instance();
  // The queue is not started here, so its busy flag is set by hand; the closing popup has to clear
  // it.
  tasks->inAnyTask = true;
  // The debug option's addition, counted as a level's.
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<WeeklyChellengeAddCollectCntEvent>(12));
  for (int i = 0; i < 1200 && !IsOpen(UINameConst::UITMComWeeklyChallegeReward); ++i) RunFrames(1, 0.25f);
  ASSERT_TRUE(IsOpen(UINameConst::UITMComWeeklyChallegeReward));
  auto* popup = M().GetOpenedWindow<UITMatchWeeklyChallengeGetRewardController>();
  EXPECT_EQ(popup->rewardView->ItemData.cnt, 90);
  EXPECT_FALSE(popup->derivedParam->nextItem.has_value()) << "the last level";
  EXPECT_TRUE(tasks->inAnyTask);
  TapAt(popup, "Root/ContinueButton");
  // Two frames are far less than the 1.5 seconds given to the popups that have a next reward, so
  // this passes only if the last one closes without an animation.
  RunFrames(2);
  EXPECT_FALSE(IsOpen(UINameConst::UITMComWeeklyChallegeReward)) << "no swap and no flight back";
  EXPECT_FALSE(tasks->inAnyTask);
  EXPECT_EQ(entrance->stateType, Face::Finish);
  EXPECT_TRUE(root->FindObj("Root/WeekChallengeGroup/Finish")->activeSelf());
  EXPECT_TRUE(WeeklyChallengeSystem::Instance()->Model().IsClaimedAll());
}

// Three reasons not to count: the level was lost, it held none of the week's items, or the clock
// is not synced. In each of them the queue must still be released, or the lobby would stay busy.
TEST_F(UITMatchWeeklyChallengeTest, ALossOrALevelWithoutTheWeeksItemsReleasesTheQueueAtOnceAndCountsNothing) {
  StartWeek();
  auto* root = OpenRoot();
  auto* entrance = Entrance(root);
  ASSERT_NE(entrance, nullptr);
  struct Case {
    const char* name;
    bool win;
    std::map<int32_t, int32_t> items;
    bool synced;
  };
  for (const auto& c : std::vector<Case>{{"lost", false, {{kWeeklyItem, 9}}, true},
                                         {"none collected", true, {{233, 9}}, true},
                                         {"clock not synced", true, {{kWeeklyItem, 9}}, false}}) {
    SCOPED_TRACE(c.name);
    WeeklyChallengeSystem::Instance()->alreadySyncWithServer = c.synced;
    auto level = std::make_shared<TMatchLevelData>();
    level->win = c.win;
    level->tripleItems = c.items;
    auto* tasks = TMatchLobbyTaskSystem::Instance();
    // Raised before the event, so that the false checked below proves the handler released it.
    tasks->inAnyTask = true;
    TMatch::TMatchResultExecuteEvent evt(level, TMatch::TMatchResultExecuteType::WeeklyChallenge);
    // Immediate dispatch runs the handlers inside this call, so the results can be checked without
    // running a frame.
    Framework::EventDispatcher::Instance()->DispatchEventImmediately(evt);
    EXPECT_FALSE(tasks->inAnyTask);
    EXPECT_FALSE(entrance->InAction());
    EXPECT_EQ(Week().CurCollectItemNum(), 0);
  }
}

TEST_F(UITMatchWeeklyChallengeTest, TheChallengeWindowListsTheLadderScrollsToTheCurrentLevelAndOpensTheHelp) {
  StartWeek();
  // 12 items at level 2 are 10 for level 1 and 2 towards the next 20, shown as "2/20" below.
  Week().SetCurCollectItemNum(12);
  Week().SetCurLevel(2);
  Week().SetCurClaimCnt(1);
  auto* window = UITMatchWeeklyChallengeController::Open(nullptr);
  RunSeconds(0.5f);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Text(window, "Root/MiddleGruop/TagGroup/CoinGroup/NumberText"), "90");
  EXPECT_EQ(Text(window, "Root/MiddleGruop/TaskSlider/PlanText"), "2/20");
  EXPECT_EQ(Text(window, "Root/MiddleGruop/TimeGroup/Text"), "6d 23h");
  auto* content = window->content->transform();
  ASSERT_EQ(content->childCount(), 5) << "two templates and three rows";
  // Rows after the templates, the highest level first.
  std::vector<std::string> numbers, got;
  // Children 0 and 1 are the templates. Child k shows level 5 - k, so child 2 is level 3 and child
  // 4 is level 1, the only one already claimed.
  for (int32_t k = 2; k < 5; ++k) {
    auto* row = content->GetChild(k)->gameObject();
    EXPECT_TRUE(row->activeSelf());
    numbers.push_back(row->transform()->Find("SerialNoText")->gameObject()->GetComponent<engine::Text>()->text());
    got.push_back(row->transform()->Find("Got")->gameObject()->activeSelf() ? "got" : "");
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(got, (std::vector<std::string>{"", "", "got"}));
  EXPECT_TRUE(content->GetChild(3)->Find("ep_UI_Available")->gameObject()->activeSelf()) << "level 2 is current";
  EXPECT_EQ(content->GetChild(2)->Find("RewardGroup/NumberText")->gameObject()->GetComponent<engine::Text>()->text(), "x90");
  halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());

  auto* tasks = TMatchLobbyTaskSystem::Instance();
  TapAt(window, "Root/HelpButton");
  RunSeconds(0.5f);
  ASSERT_TRUE(IsOpen(UINameConst::UITMWeekChallengeHelp));
  auto* help = M().GetOpenedWindowByPath(UINameConst::UITMWeekChallengeHelp);
  EXPECT_EQ(Text(help, "Root/TagGroup/CoinGroup/NumberText"), "90");
  EXPECT_EQ(Text(help, "Root/MiddleGruop/TimeGruop/TimeText"), "6d 23h");
  halvory::testing::ExpectTextsInsideTheirImages(help->gameObject());
  PressBack();
  RunSeconds(0.8f);
  EXPECT_FALSE(IsOpen(UINameConst::UITMWeekChallengeHelp));
  EXPECT_TRUE(IsOpen(UINameConst::UITMatchWeeklyChallenge)) << "the back key closes the help first";
  // Set by hand to stand for a queue that is waiting on this window; closing it has to clear the
  // flag.
  tasks->inAnyTask = true;
  PressBack();
  RunSeconds(0.8f);
  EXPECT_FALSE(IsOpen(UINameConst::UITMatchWeeklyChallenge));
  EXPECT_FALSE(tasks->inAnyTask) << "the closed window releases the lobby queue";
}

// Checks the offset arithmetic alone, with no window open: one case in the free range, two held at
// the top and one held at the lower limit.
TEST_F(UITMatchWeeklyChallengeTest, TheLadderScrollsTheCurrentRowIntoViewWithinItsBounds) {
  constexpr float h = 170.0f, s = 16.0f;
  struct Case {
    int32_t rows, curLevel;
    float offset;
  };
  // With the highest level on top, the argument is the index of the row just above the current
  // one. For 10 rows at level 1 it is 8, and the offset is 7.5 steps of 186, or 1395. At level 10
  // it is -1 and for 3 rows at level 2 it is 0; both would fall below zero and give 0. For 80 rows
  // it is 78, where 77.5 steps would be 14415, but the result stops at 7025.9.
  for (const auto& c : std::vector<Case>{{10, 1, (h + s) * 7.5f}, {10, 10, 0.0f}, {3, 2, 0.0f}, {80, 1, 7025.9f}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows at level " + std::to_string(c.curLevel));
    EXPECT_FLOAT_EQ(UITMatchWeeklyChallengeController::ScrollOffset(c.rows - c.curLevel - 1, h, s), c.offset);
  }
}

TEST_F(UITMatchWeeklyChallengeTest, ABuffRewardShowsTheCollectItemWithItsBadgeAndDurationAndTheBarsBadgeEndsWithTheBuff) {
  // A copy of the configured items, so the buff can be added to it and the whole list handed back
  // to InitCfg.
  auto rows = Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList();
  Quenlow::Config::Game::ItemConfig buff;
  buff.Id = 50399;  // an hour of the weekly buff
  buff.Type = static_cast<int32_t>(ItemType::AddDuration);
  // The item whose duration is extended, and by how many seconds. The label check below turns the
  // same 3600 into milliseconds.
  buff.Param = {50304, 3600};
  buff.InfinityIcon = 2;
  buff.Name = "UI_item_name_weekly_buff";
  rows.push_back(buff);
  ItemModel::Instance()->InitCfg(rows);
  // Replaces the three-level ladder with a single level whose reward is the buff. The refresh must
  // come before StartWeek, so that the week starts on the new table.
  tmatch_testing::WriteTable(overlay, "tmweeklychallenge_weeklychallengereward",
                             R"([{"RewardGroup":1,"Id":1,"CollectNum":10,"RewardId":50399,"RewardCnt":1,"RewardHugeShow":1}])");
  engine::Resources::Refresh();
  // Two minutes of the buff are already running. This drives the badge on the bar's target icon,
  // apart from the badge on the reward cell, which comes from the reward itself.
  ItemModel::Instance()->AddDuration(50304, 120, false);
  StartWeek();
  auto* root = OpenRoot();
  ASSERT_NE(Entrance(root), nullptr);
  auto* slider = root->FindObj("Root/WeekChallengeGroup/Play/TaskSlider");
  auto bar = slider->GetComponent<UITMatchWeeklyChallengeProgress>();
  ASSERT_TRUE(bar && bar->rewardView);
  auto* cell = bar->rewardView->gameObject();
  EXPECT_EQ(bar->rewardView->ItemData.id, 50301) << "shown as the week's collect item";
  EXPECT_TRUE(cell->transform()->Find("Double")->gameObject()->activeSelf());
  EXPECT_FALSE(cell->transform()->Find("Coin")->gameObject()->activeSelf());
  EXPECT_EQ(Text(root, "Root/WeekChallengeGroup/Play/TaskSlider/RewardGroup/TagImage/NumberText"),
            CommonUtils::FormatPropItemTime(3600 * 1000, false))
      << "the buff's duration instead of an amount";
  EXPECT_TRUE(slider->transform()->Find("TargetIcon/Double")->gameObject()->activeSelf()) << "the buff runs";
  EXPECT_TRUE(slider->transform()->Find("TargetIcon/TagImage")->gameObject()->activeSelf());
  halvory::testing::ExpectTextsInsideTheirImages(slider);

  // 121 seconds pass the 120 granted by one. The clock only jumps here; the frames run afterwards
  // let the bar notice and drop its badge.
  clock->SetUtcMs(clock->NowUtcMs() + 121000);
  RunSeconds(1.5f);
  EXPECT_FALSE(slider->transform()->Find("TargetIcon/Double")->gameObject()->activeSelf()) << "its time ran out";
  EXPECT_FALSE(slider->transform()->Find("TargetIcon/TagImage")->gameObject()->activeSelf());
}

TEST_F(UITMatchWeeklyChallengeTest, ThePreparationStripShowsOnlyOnlineUnlockedAndWithARewardToWin) {
  StartWeek();
  struct Case {
    const char* name;
    bool online;
    int32_t mainLevel, level;
    bool shown;
  };
  // The first case meets all three conditions, and each of the others breaks just one of them, so
  // a strip that ignores a condition fails in the case named after it.
  for (const auto& c : std::vector<Case>{{"running", true, kUnlock, 1, true},
                                         {"offline", false, kUnlock, 1, false},
                                         {"locked", true, kUnlock - 1, 1, false},
                                         {"all claimed", true, kUnlock, 4, false}}) {
    SCOPED_TRACE(c.name);
    // Reachability is overridden, so the result does not depend on the network of the machine
    // running the test. The refresh that follows makes the new value take effect before the window
    // opens.
    engine::Reachability::SetOverride(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : engine::NetworkReachability::NotReachable);
    engine::Reachability::Refresh();
    Record()->SetMainLevel(c.mainLevel);
    Week().SetCurLevel(c.level);
    Week().SetCurClaimCnt(c.level - 1);
    auto* prep = UILevelPreparationController::Open();
    RunSeconds(0.5f);
    ASSERT_NE(prep, nullptr);
    auto* strip = prep->FindObj("Root/UIEntrance1");
    EXPECT_EQ(strip->activeSelf(), c.shown);
    if (c.shown) {
      auto widget = strip->GetComponent<UITMatchLevelPrepareWeeklyChallenge>();
      // An empty level is still drawn with a tenth of the bar filled, not with none.
      EXPECT_FLOAT_EQ(widget->fill->fillAmount(), 0.1f) << "progress 0";
      EXPECT_EQ(Text(prep, "Root/UIEntrance1/DescribeBG/Text"), "6d 23h");
      halvory::testing::ExpectTextsInsideTheirImages(strip);
    }
    M().CloseAllWindows(true);
    RunFrames(2);
  }
  // The override is not tied to the fixture, so it is removed here to give later tests the real
  // network state.
  engine::Reachability::SetOverride(std::nullopt);
}

}  // namespace
