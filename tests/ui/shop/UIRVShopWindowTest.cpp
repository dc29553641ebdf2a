// The rewarded-video shop window: the cells of the current list by the claim index and the scroll to the current
// one, an item earned through a video and the reward window, a cancelled video, the last item of the chain
// leading to the finished view with tomorrow's preview, the countdown, and closing by button and back key.
#include <gtest/gtest.h>

#include <tuple>

#include "economy/UserData.h"
#include "framework/core/UINameConst.h"
#include "monetisation/AdLogicManager.h"
#include "monetisation/AdSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "tests/monetisation/AdTableTesting.h"
#include "tests/ui/ads/DesktopAdTesting.h"
#include "ui/RewardTesting.h"
#include "ui/shop/UIRVShopController.h"

namespace ui_testing {
namespace {

class UIRVShopWindowTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // Chain 1 runs list 10 (five items) then list 11 (one item); tomorrow's chain 2 starts with list 12.
    ad_testing::UseAdTable(nlohmann::json::parse(R"({
      "bonus": [{"id": 5, "rewardid": 101, "num": 7}, {"id": 6, "rewardid": 201, "num": 30},
                {"id": 7, "rewardid": 1, "num": 1}],
      "rvshoplist": [{"id": 10, "list": "5,6,5#6,7,6", "colorlist": [0, 0, 1, 0, 0]},
                     {"id": 11, "list": "5", "colorlist": [1]},
                     {"id": 12, "list": "7,5#5", "colorlist": [0, 0]}],
      "rvshopchain": [{"id": 1, "chain": [10, 11]}, {"id": 2, "chain": [12]}],
      "global": [{"RVShopOpenLevel": 0}],
      "control": [{"user_type": 100, "order": 1, "rvshop_chains": "1,2"}]})"));
    Ads()->UpdateRVShopState();
    Ads()->rvReady = Ads()->rvResult = true;
  }
  static AdSubSystem* Ads() { return AdSubSystem::Instance(); }
  static QuenlowSDK::Storage::StorageAdData& Ad() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->AdData();
  }
  UIRVShopController* Open() {
    auto* w = dynamic_cast<UIRVShopController*>(M().OpenWindow(UINameConst::UIRVShop));
    RunSeconds(1.0f);
    return w;
  }
  std::vector<int32_t> States(UIRVShopController* w) {
    std::vector<int32_t> s;
    for (const auto& item : w->Items()) s.push_back(item.State());
    return s;
  }
  static float ContentY(UIRVShopController* w) {
    auto* t = w->transform()->Find("Root/NextRewardMiddleGroup/Viewport/Content");
    return static_cast<engine::RectTransform*>(t)->anchoredPosition().y;
  }
  bool Shown(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
};

TEST_F(UIRVShopWindowTest, CellsFollowTheClaimIndexAndTheCurrentOneIsScrolledTo) {
  Ad().SetCurRVShopListClaimIndex(3);
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(States(w), (std::vector<int32_t>{2, 2, 2, 0, 1}));
  EXPECT_FLOAT_EQ(ContentY(w), 448.0f);
  EXPECT_TRUE(Shown(w, "Root/NextRewardMiddleGroup/Viewport/Content/Item5"));
  EXPECT_TRUE(Shown(w, "BottomGroup/NextRewardGroup/RewardGroup/RewardItem1")) << "list 11 comes next";
  EXPECT_FALSE(Shown(w, "BottomGroup/NewHintGroup"));
  EXPECT_FALSE(Shown(w, "Root/NewHintMiddleGroup"));
  EXPECT_EQ(TextAt(w->transform(), "Root/TimeGroup/Text")->text().rfind("23:59:5", 0), 0u) << "opened at midnight";
  ExpectNoErrors();
}

TEST_F(UIRVShopWindowTest, AWatchedItemIsEarnedThroughTheRewardWindowAndACancelChangesNothing) {
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  const int32_t diamonds = UserData::Instance()->GetRes(ResourceId::Diamond);
  Ads()->rvResult = false;
  TapAt(w->transform(), "Root/NextRewardMiddleGroup/Viewport/Content/Item1/ButtonWatch/Root");
  EXPECT_EQ(Ads()->CurRVShopListClaimIndex(), 0);
  Ads()->rvResult = true;
  TapAt(w->transform(), "Root/NextRewardMiddleGroup/Viewport/Content/Item1/ButtonWatch/Root");
  EXPECT_EQ(Ads()->CurRVShopListClaimIndex(), 1) << "stored before the reward window shows";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds + 7);
  FinishRewardWindow();
  EXPECT_EQ(States(w), (std::vector<int32_t>{2, 0, 1, 1, 1}));
  // A locked item is not played.
  TapAt(w->transform(), "Root/NextRewardMiddleGroup/Viewport/Content/Item3/ButtonWatch/Root");
  EXPECT_EQ(Ads()->CurRVShopListClaimIndex(), 1);
  EXPECT_EQ(M().GetOpenedWindow<UIGetRewardController>(), nullptr);
}

TEST_F(UIRVShopWindowTest, TheLastItemOfTheChainShowsTomorrowsPreviewAndTheBackKeyCloses) {
  Ad().SetCurRVShopListIndex(1);
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Shown(w, "BottomGroup/NewHintGroup")) << "the chain's last list";
  EXPECT_EQ(States(w), std::vector<int32_t>{0});
  TapAt(w->transform(), "Root/NextRewardMiddleGroup/Viewport/Content/Item1/ButtonWatch/Root");
  FinishRewardWindow();
  RunSeconds(0.6f);
  EXPECT_TRUE(Ads()->IsCurRVShopAllClaimed());
  EXPECT_TRUE(Shown(w, "Root/NewHintMiddleGroup"));
  EXPECT_FALSE(Shown(w, "Root/NextRewardMiddleGroup"));
  EXPECT_FALSE(Shown(w, "BottomGroup/NextRewardGroup"));
  // List 12 sums to diamonds and a hammer, diamonds first.
  const std::string preview = "Root/NewHintMiddleGroup/MiddleGroup/RewardGroup/";
  EXPECT_TRUE(Shown(w, preview + "RewardItem1/IconCoin"));
  EXPECT_TRUE(Shown(w, preview + "RewardItem2/Icon"));
  EXPECT_FALSE(Shown(w, preview + "RewardItem3"));
  EXPECT_FALSE(Shown(w, preview + "RewardItem1/Text"));
  EXPECT_EQ(TextAt(w->transform(), "Root/NewHintMiddleGroup/MiddleGroup/TimeGroup/Text")->text(), Ads()->GetCurRVShopListRestTimeString());
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIRVShop), nullptr);

  w = Open();
  TapAt(w, "Root/ButtonClose");
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIRVShop), nullptr);
  ExpectNoErrors();
}

// Opening reports the window's own display decision once; with no video the current cell waits and the
// window polls until one can be played.
TEST_F(UIRVShopWindowTest, OpeningReportsWhetherTheVideoCanPlayAndPollsUntilItCan) {
  using Bi = QuenlowSDK::Network::API::Protocol::BiEventCommon;
  using Event = std::tuple<CommonMonetizationAdEventType, std::string, CommonMonetizationAdEventFailedReason>;
  std::vector<Event> events;
  AdLogicManager::Instance()->adEventSink = [&events](CommonMonetizationAdEventType t, const std::string& p,
                                                      CommonMonetizationAdEventFailedReason r) {
    if (t == Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_DISPLAY ||
        t == Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_NOT_DISPLAY)
      events.emplace_back(t, p, r);
  };
  const std::string cell = "Root/NextRewardMiddleGroup/Viewport/Content/Item1/";
  const std::string place = "MONETIZATION_AD_EVENT_PLACEMENT_R_AD_TASK";

  Ads()->rvReady = false;
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), Event(Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_NOT_DISPLAY, place,
                                  Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL));
  EXPECT_TRUE(Shown(w, cell + "ButtonLoading"));
  RunSeconds(3.0f);
  EXPECT_TRUE(Shown(w, cell + "ButtonLoading")) << "still polling";
  Ads()->rvReady = true;
  RunSeconds(1.1f);
  EXPECT_TRUE(Shown(w, cell + "ButtonWatch"));
  EXPECT_FALSE(Shown(w, cell + "ButtonLoading"));
  TapAt(w, "Root/ButtonClose");
  RunSeconds(1.0f);

  events.clear();
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(events, std::vector<Event>{Event(Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_DISPLAY, place,
                                             Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NONE)});
}

// The whole ad stack as the game wires it (the desktop network on its shipped schedule, the mediation adapter,
// the ads manager): frames run faster than real time, the wall clock standing still, and the shop's video
// still loads and its cell turns from loading to watch.
TEST_F(UIRVShopWindowTest, TheVideoFillsWhileFramesRunFasterThanTheWallClock) {
  ads_testing::DesktopAdStack stack(std::make_shared<Pluvex::DesktopAdNetwork>(Pluvex::DesktopAdSchedule::Load()));
  Ads()->rvReady = false;
  const std::string cell = "Root/NextRewardMiddleGroup/Viewport/Content/Item1/";
  auto* w = dynamic_cast<UIRVShopController*>(M().OpenWindow(UINameConst::UIRVShop));
  ASSERT_NE(w, nullptr);
  const int64_t wall = clock->NowUtcMs();
  int frames = 0;
  for (; frames < 1200 && !Shown(w, cell + "ButtonWatch"); ++frames) engine::testing::Tick(1, 1.0f / 60.0f);
  EXPECT_EQ(clock->NowUtcMs(), wall) << "the wall clock stood still";
  EXPECT_TRUE(Shown(w, cell + "ButtonWatch")) << "no fill in " << frames << " frames";
  EXPECT_FALSE(Shown(w, cell + "ButtonLoading"));
  EXPECT_TRUE(Pluvex::AdsManager::Instance()->IsRewardReady());
}

}  // namespace
}  // namespace ui_testing
