// The reward window (grant first, items one by one, tap to close, follow-up after the close), the
// reward item fill and the reward tip.
#include <gtest/gtest.h>

#include "services/HapticsManager.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/media/Haptics.h"
#include "engine/media/MediaCommon.h"
#include "economy/DiamondModel.h"
#include "config/CommonUtilsReward.h"
#include "sdk/asset/ResourcesManager.h"
#include "ui/RewardTesting.h"
#include "framework/core/UINameConst.h"
#include "ui/windows/TipRewardController.h"
#include "ui/windows/UIGetRewardController.h"
#include "ui/windows/UITouchMaskController.h"

namespace {

using ui_testing::RewardTest;

// Drives the reward window, its item prefab and the reward tip through simulated frames and taps,
// then compares what they display with what the wallet holds. Each window test calls Show with a
// list built by the helper below, lets time run until the items and the tap button are there,
// taps, and lets time run again for the close. Coins, diamonds and touch mask requests live in
// singletons, so the expected totals hold only if nothing earlier in the same test has changed
// them.
ResData Reward(int32_t id, int32_t count) {
  ResData r;
  r.id = id;
  r.num.Init(std::to_string(count));
  return r;
}

class RewardWindowTest : public RewardTest {
 protected:
  // Null once the manager no longer lists the window, which is how the tests tell that it has
  // closed.
  UIGetRewardController* Opened() const {
    return UIManager::Instance()->GetOpenedWindowByPath<UIGetRewardController>(UINameConst::UIGetReward);
  }
  int ItemCount(UIGetRewardController* w) const { return w->rewardRoot()->childCount(); }
};

// Three items appear at 0, 0.5 and 1.0 s and the tap button follows half a second after the last,
// at 1.5 s. The checks at 1.2 s and 1.6 s sit on either side of that moment.
TEST_F(RewardWindowTest, ShowsOneItemEveryHalfSecondGrantsNothingAndRunsTheFollowUpAfterTheClose) {
  int finished = 0;
  bool closedBeforeFollowUp = false;
  auto* w = UIGetRewardController::Show(
      {Reward(201, 100), Reward(101, 5), Reward(1, 1)},
      [&] {
        ++finished;
        // Sampled inside the callback, because a check made after the run could not tell which of
        // the two came first.
        closedBeforeFollowUp = Opened() == nullptr;
      },
      1, "product", "order");
  ASSERT_NE(w, nullptr);
  w->SetCustomeTitle("Thank you", "");
  // The window only shows: its model granted before.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 0);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 0);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER), 0);
  EXPECT_EQ(TextAt(w->transform(), "Root/Title")->text(), "Thank you");
  EXPECT_EQ(TextAt(w->transform(), "Root/TextHint")->text(), "You received") << "an empty subtitle keeps the asset's";
  // The first item is there as soon as Show returns, before a frame has run.
  EXPECT_EQ(ItemCount(w), 1);

  RunSeconds(1.2f);
  EXPECT_EQ(ItemCount(w), 3);
  EXPECT_FALSE(w->canClick());
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/TapButton"));
  // Calls the handler directly, since the button is still inactive and could not be tapped. This
  // proves that the handler itself refuses an early close.
  w->OnCloseClick();  // too early: ignored
  RunFrames(2);
  EXPECT_EQ(Opened(), w);

  RunSeconds(0.4f);
  ASSERT_TRUE(w->canClick());
  ASSERT_TRUE(ActiveAt(w->transform(), "Root/TapButton"));
  // Each item has the appear effect behind it.
  auto* first = w->rewardRoot()->GetChild(0);
  // `rfind(prefix, 0) == 0` tests for a prefix, so anything appended to the effect's name does not
  // matter.
  EXPECT_EQ(first->GetChild(0)->gameObject()->name.rfind("ep_UI_RewardGroupAppear", 0), 0u);
  EXPECT_FLOAT_EQ(first->localScale().x, 1.25f);
  engine::MediaRequestLog::SetRecording(true);
  HapticsManager::Init();  // as the main behaviour does at start-up
  // Clears what opening the window and the set-up may have requested, so the count below belongs
  // to the tap alone.
  engine::Haptics::ClearRequests();
  TapAt(w, "Root/TapButton");
  EXPECT_EQ(engine::Haptics::requests().size(), 2u) << "the binder's tick, then the close's";
  EXPECT_EQ(finished, 0) << "the follow-up waits for the close animation";
  RunSeconds(1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(closedBeforeFollowUp);
  // Showing and closing must leave the mask balanced: a request left over would go on blocking
  // touches.
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 0);
}

// With no items there is no last item to wait for, so the window can be clicked at once. The
// second half shows one coin reward without a grant and without a callback.
TEST_F(RewardWindowTest, AnEmptyListShowsTheTapButtonAtOnceAndAListChangesNothing) {
  int finished = 0;
  auto* w = UIGetRewardController::Show({}, [&] { ++finished; }, 12, "", "", "", "");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->canClick());
  EXPECT_EQ(ItemCount(w), 0);
  RunSeconds(0.4f);  // the opening animation holds the touch mask
  TapAt(w, "Root/TapButton");
  RunSeconds(1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Opened(), nullptr);

  w = UIGetRewardController::Show({Reward(201, 50)}, nullptr, 12, "", "", "", "");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 0);
  // One item appears at 0 s, so the button is ready at 0.5 s.
  RunSeconds(0.6f);
  TapAt(w, "Root/TapButton");  // no follow-up: the close is enough
  RunSeconds(1.0f);
  EXPECT_EQ(Opened(), nullptr);
}

// The final `true` makes Show grant the rewards itself. The two coin entries share an id and must
// both count: 50 + 7 = 57, and 5 diamonds.
TEST_F(RewardWindowTest, WithTheGrantFlagTheWalletHoldsEveryRewardBeforeTheFirstShows) {
  auto* w = UIGetRewardController::Show({Reward(201, 50), Reward(101, 5), Reward(201, 7)}, nullptr, 12, "product",
                                        "", "", "", true);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 57);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 5);
  EXPECT_EQ(ItemCount(w), 1) << "granted whole while the first item appears";
  RunSeconds(1.6f);
  TapAt(w, "Root/TapButton");
  RunSeconds(1.0f);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 57) << "the tap grants nothing more";
}

// The mask is requested when the window opens and may be released in one of three places: the end
// of the appear animation, the last item, or the close. Each part below reaches a different one,
// and a second release would log "No UITouchMask to Hide".
TEST_F(RewardWindowTest, TheTouchMaskIsReleasedOnceWithOrWithoutAnAppearAnimation) {
  // Animated asset: the mask lifts when the appear animation ends, and the close does not lift it again.
  auto* w = UIGetRewardController::Show({Reward(201, 10)}, nullptr, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 1u);
  RunSeconds(0.4f);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
  // The animation has already released the mask here, so this close must leave the count alone.
  UIManager::Instance()->CloseWindow(UINameConst::UIGetReward, true);
  RunFrames(2);
  EXPECT_FALSE(GameLogContains("No UITouchMask to Hide"));

  // An asset without the animation: the mask lifts once all items are shown, so the tap gets through.
  UIRoot::Instance()->CustomeUIPathPrefix = "Tests/UI/Windows/";
  int finished = 0;
  w = UIGetRewardController::Show({Reward(201, 10)}, [&] { ++finished; }, 0);
  // The prefix is shared by the whole UI root. Clearing it straight after Show keeps other windows
  // from being loaded from the test assets.
  UIRoot::Instance()->CustomeUIPathPrefix.clear();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 1u);
  RunSeconds(0.6f);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
  TapAt(w, "Root/TapButton");
  // Without a close animation the follow-up has run by the time the tap returns, unlike in the
  // animated window of the first test.
  EXPECT_EQ(finished, 1);

  // Closed while items are still appearing: the close releases it.
  UIRoot::Instance()->CustomeUIPathPrefix = "Tests/UI/Windows/";
  w = UIGetRewardController::Show({Reward(201, 1), Reward(101, 1)}, nullptr, 0);
  UIRoot::Instance()->CustomeUIPathPrefix.clear();
  ASSERT_NE(w, nullptr);
  // At 0.2 s the second item, due at 0.5 s, has not appeared, so the mask is still held.
  RunSeconds(0.2f);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 1u);
  UIManager::Instance()->CloseWindow(UINameConst::UIGetReward, true);
  RunFrames(2);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
  EXPECT_FALSE(GameLogContains("No UITouchMask to Hide"));
}

TEST_F(RewardWindowTest, RewardItemsShowCountsOrDurations) {
  auto raw = UIGetRewardController::GetCommonRewardItemRaw();
  ASSERT_NE(raw, nullptr);
  struct Case {
    int32_t id, count;
    // When false, a count of 1 shows no text; a count of 3 still shows "x3".
    bool always;
    std::string textPath;  // the text that shows; empty when none does
    std::string text;
    bool infinityMark;
  };
  // The unit depends on the id. For 8 and 9 the count is in minutes, so 90 gives "1h 30m"; for 302
  // it is in seconds, so 5400 / 60 = 90 minutes gives the same text. A zero minute part is left
  // out: 7200 gives "2h".
  const std::vector<Case> cases = {
      {201, 1, true, "Text", "x1", false},
      {201, 1, false, "", "", false},
      {201, 3, false, "Text", "x3", false},
      {9, 30, true, "InfiniteGroup/Text", "30m", true},
      {8, 90, true, "InfiniteGroup/Text", "1h 30m", true},
      {302, 5400, true, "InfiniteGroup/TextCenter", "1h 30m", false},
      {302, 7200, false, "InfiniteGroup/TextCenter", "2h", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " x " + std::to_string(c.count));
    auto item = engine::Instantiate(raw, WidgetRoot(), false);
    ResData reward = Reward(c.id, c.count);
    UIGetRewardController::FillCommonRewardItem(item.get(), reward, c.always);
    // Time resources use InfiniteGroup with its own icon and texts, the others the plain Icon and
    // Text. Exactly one of the two layouts may be active.
    bool time = UserData::IsTimeResource(static_cast<ResourceId>(c.id));
    auto* t = item->transform();
    EXPECT_EQ(ActiveAt(t, "InfiniteGroup"), time);
    EXPECT_EQ(ActiveAt(t, "Icon"), !time);
    EXPECT_EQ(ActiveAt(t, "Text"), c.textPath == "Text");
    if (time) {
      EXPECT_EQ(ActiveAt(t, "InfiniteGroup/IconInfinite"), c.infinityMark);
      EXPECT_EQ(ActiveAt(t, "InfiniteGroup/Text"), c.textPath == "InfiniteGroup/Text");
      EXPECT_EQ(ActiveAt(t, "InfiniteGroup/TextCenter"), c.textPath == "InfiniteGroup/TextCenter");
    }
    if (!c.textPath.empty()) {
      EXPECT_EQ(TextAt(t, c.textPath)->text(), c.text);
    }
    auto* icon = t->Find(time ? "InfiniteGroup/Icon" : "Icon")->gameObject()->GetComponent<engine::Image>().get();
    EXPECT_NE(icon->sprite(), nullptr);
    EXPECT_EQ(icon->sprite(), UserData::GetResourceIcon(static_cast<ResourceId>(c.id)));
    // Removes the item now, so that the items of the earlier cases do not pile up under the shared
    // root.
    engine::DestroyImmediate(item.get());
  }
}

class TipRewardTest : public RewardTest {
 protected:
  TipRewardController* Open() {
    return UIManager::Instance()->OpenHomeWindow<TipRewardController>(TipRewardController::AssetPath);
  }
  // Collects the texts of the active slots in child order. Inactive slots are skipped because the
  // tip keeps them as children when it has fewer rewards to show.
  std::vector<std::string> Shown(TipRewardController* tip) const {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < tip->TextBack->childCount(); ++i) {
      auto* slot = tip->TextBack->GetChild(i);
      if (slot->gameObject()->activeSelf()) texts.push_back(TextAt(slot, "QuantityText")->text());
    }
    return texts;
  }
};

TEST_F(TipRewardTest, SlotsShowCountsInOrderWithLivesInMinutesAndAtMostFive) {
  auto* tip = Open();
  ASSERT_NE(tip, nullptr);
  auto* anchor = WidgetRoot();
  // Rewards are separated by `#`, id and count by a comma. Id 302 counts seconds, so 1800 becomes
  // "x30m".
  tip->ShowTipMsg("302,1800#201,50", anchor);
  EXPECT_EQ(Shown(tip), (std::vector<std::string>{"x30m", "x50"}));
  EXPECT_EQ(tip->TextBack->GetChild(1)->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite(),
            UserData::GetResourceIcon(static_cast<ResourceId>(201)));

  // Seven rewards for five slots: the first five are kept and the last two dropped.
  tip->ShowTipMsg({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}, anchor, 10, 20);
  EXPECT_EQ(Shown(tip), (std::vector<std::string>{"x1", "x2", "x3", "x4", "x5"}));
  EXPECT_FLOAT_EQ(tip->Back->localScale().x, 1.0f);
  EXPECT_EQ(tip->Back->parent(), tip->transform()) << "the bubble returns under the window";

  // The count is not a number. The text is refused as a whole and the five slots of the call
  // before stay.
  tip->ShowTipMsg("201,x", anchor);
  EXPECT_TRUE(GameLogContains("TipReward: reward text \"201,x\" refused"));
  EXPECT_EQ(Shown(tip).size(), 5u) << "a refused text changes nothing";

  // An empty list is not refused like a bad text: it closes the tip.
  tip->ShowTipMsg(std::vector<std::pair<int32_t, int32_t>>{}, anchor, 0, 0);
  RunSeconds(1.0f);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(TipRewardController::AssetPath), nullptr);
}

TEST_F(TipRewardTest, ATouchOnTheBubbleKeepsItAndAnyOtherTouchClosesIt) {
  auto* tip = Open();
  ASSERT_NE(tip, nullptr);
  tip->ShowTipMsg("201,50", WidgetRoot());
  RunSeconds(0.5f);
  TapAt(tip, "Root/RewardGroup");
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath(TipRewardController::AssetPath), nullptr);
  // A screen point near the corner, away from the bubble.
  engine::testing::Tap(engine::Vector2(40, 40));
  RunSeconds(1.0f);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(TipRewardController::AssetPath), nullptr);

  tip = Open();
  ASSERT_NE(tip, nullptr);
  // A press without event data counts as one outside the bubble, so the handler must cope with
  // null.
  tip->OnPointerDown(nullptr);
  RunSeconds(1.0f);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(TipRewardController::AssetPath), nullptr);
}

}  // namespace
