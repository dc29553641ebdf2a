// The triple-match pass's windows played by taps: the main window's opening animation level by level and its
// final scroll, claims from the reward cells (single items, boxes with their slot table, the cyclic box), the
// golden-pass purchase through the purchase sub-system, and the small windows' timing and back key.
#include <gtest/gtest.h>

#include "app/BoardPixels.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/ItemModel.h"
#include "economy/UserData.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UIRoot.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "support/InputTesting.h"
#include "tests/monetisation/PassTesting.h"
#include "ui/UIManager.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/passes/UIHVGetRewardView.h"
#include "ui/passes/UIRewardCell.h"

namespace {

using pass_testing::PassTest;
using TMBattlePass::UIRewardCell;

// The item id whose balance the claim tests read before and after a claim.
constexpr int32_t kCoin = 50001;

// The fixture connects the pass model to the real purchase window and adds shortcuts to the
// window's parts. In the list, cell 0 is the title, cells 1 to 4 are the level rows and cell 5 is
// the cyclic box, so reward row n is found at cell n + 1.
class BattlePassWindowsTest : public PassTest {
 protected:
  void SetUp() override {
    PassTest::SetUp();
    // The model does not open the window by itself but calls whatever handler is registered, so
    // taps that lead to an offer need this one in place.
    TMBattlePass::Model::ServeBuyWindow([](int32_t) { UIBattlePassBuyController::Open(nullptr); });
  }
  void TearDown() override {
    // The handler is shared model state that outlives the test, so it is taken back before the
    // base fixture clears up.
    TMBattlePass::Model::ServeBuyWindow(nullptr);
    PassTest::TearDown();
  }
  UIBattlePassMainController* OpenMain() {
    auto* w = UIBattlePassMainController::Open();
    EXPECT_NE(w, nullptr);
    return w;
  }
  // A window that is still registered but no longer open gives null, as does one of another type,
  // so a null result can stand for "closed" in the checks.
  template <typename T>
  T* Opened(const std::string& path) {
    auto* w = M().GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened() ? dynamic_cast<T*>(w) : nullptr;
  }
  static std::string TextAt(engine::Text* t) { return t ? t->text() : "<none>"; }
  // Null comes back when the index has no reward cell at the moment, so callers check before they
  // use it.
  UIRewardCell* Cell(UIBattlePassMainController* w, int32_t index) {
    return dynamic_cast<UIRewardCell*>(w->_tableView->GetCell(index));
  }
  // Plays the opening to its end.
  void Settle(UIBattlePassMainController* w) {
    // The limit of 600 frames, ten seconds, turns an animation that never ends into a failed check
    // instead of a hang. The extra second leaves time for the scroll that follows the bar.
    for (int i = 0; i < 600 && w->isShowingProAni; ++i) RunFrames(1);
    RunSeconds(1.0f);
  }
};

TEST_F(BattlePassWindowsTest, TheOpeningPlaysEachLevelInTurnAndEndsOnTheReachedOne) {
  // The first number is the points collected, the second the points already shown. At 10 a level,
  // 25 points fill levels 1 and 2 and leave level 3 at 5 of 10.
  SetPoints(25, 0);
  auto* w = OpenMain();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->needPlayScrollAni);
  EXPECT_EQ(w->firstShowIndex, 2) << "a first look starts at cell 2";
  // The mask covers the window for the whole opening and must be gone once the list has settled.
  EXPECT_TRUE(w->touchMask->activeSelf());
  // Title, four levels, cyclic box.
  EXPECT_FLOAT_EQ(w->_tableView->GetCellRect(0).height, 178.0f);
  EXPECT_FLOAT_EQ(w->_tableView->GetCellRect(4).height, 355.0f);
  EXPECT_FLOAT_EQ(w->_tableView->GetCellRect(5).height, 408.0f);
  // Frame by frame: the level text, the bar and its count.
  std::vector<std::tuple<std::string, float, std::string>> frames;
  // The expected run is 2.5 seconds; the limit of 240 frames allows four.
  for (int i = 0; i < 60 * 4 && w->isShowingProAni; ++i) {
    // The sample is taken before the frame runs, so entry 0 is the untouched start and an entry's
    // index equals the frames run before it.
    frames.emplace_back(TextAt(w->nextLevelText.get()), w->_slider->value(), TextAt(w->sliderCountText.get()));
    RunFrames(1);
  }
  // The frame the bar ends in, which may also end the opening.
  frames.emplace_back(TextAt(w->nextLevelText.get()), w->_slider->value(), TextAt(w->sliderCountText.get()));
  ASSERT_FALSE(frames.empty());
  auto firstOf = [&](const std::string& level) {
    for (size_t i = 0; i < frames.size(); ++i)
      if (std::get<0>(frames[i]) == level) return static_cast<int>(i);
    // A level that never appeared gives -1, which lies far outside the ranges checked below and so
    // fails there.
    return -1;
  };
  EXPECT_EQ(std::get<0>(frames.front()), "1");
  EXPECT_EQ(std::get<2>(frames.front()), "0/10");
  // Each whole level takes a second (60 frames), the last half-level half of one.
  EXPECT_NEAR(firstOf("2"), 60, 3);
  EXPECT_NEAR(firstOf("3"), 120, 3);
  // The end is the first frame in level 3 with the bar at half: 60 + 60 + 30 = 150 frames. The
  // small allowance on 0.5 absorbs float rounding.
  int end = -1;
  for (size_t i = 0; i < frames.size() && end < 0; ++i)
    if (std::get<0>(frames[i]) == "3" && std::get<1>(frames[i]) >= 0.5f - 1e-4f) end = static_cast<int>(i);
  EXPECT_NEAR(end, 150, 4);
  float previous = -1.0f;
  std::string level = "1";
  for (const auto& [lv, slider, count] : frames) {
    // The bar empties when the level changes, so the comparison starts again at -1, below any
    // value the bar can have.
    if (lv != level) previous = -1.0f, level = lv;
    EXPECT_GE(slider, previous) << "the bar only fills within a level";
    previous = slider;
  }
  EXPECT_EQ(TextAt(w->nextLevelText.get()), "3");
  EXPECT_EQ(TextAt(w->sliderCountText.get()), "5/10");
  EXPECT_NEAR(w->_slider->value(), 0.5f, 1e-4);
  // The shown points catch up with the collected ones when the bar ends, so another opening would
  // have nothing left to play.
  EXPECT_EQ(Record()->LastShowPoint(), 25);
  EXPECT_EQ(w->curShowLevel, 3);
  // The bar is done at this point, but the list still has to scroll to its final row before the
  // mask goes.
  Settle(w);
  EXPECT_FALSE(w->touchMask->activeSelf());
  EXPECT_EQ(w->_scrollStatus, GoldenPassScrollStatus::Normal);
  EXPECT_EQ(w->firstShowIndex, 5) << "the list lands on the row just past the points played (30), not on the "
                                     "first row to claim";
  EXPECT_TRUE(Record()->IsJoinGame()) << "opening the window joins the run";
}

// The three levels end at 30 points, and points beyond that count towards a repeating box of 15.
// With 30 already shown, the whole animation takes place in the box stage.
TEST_F(BattlePassWindowsTest, PastTheLastLevelTheBarCountsTowardsTheNextBox) {
  SetPoints(50, 30);
  auto* w = OpenMain();
  ASSERT_NE(w, nullptr);
  // The box count starts from this recorded total, so the bar shows 50 - 30 = 20 points against
  // 15.
  EXPECT_EQ(Record()->CyclicPointRecord(), 30);
  EXPECT_EQ(TextAt(w->sliderCountText.get()), "0/15");
  // A full box takes a second, so 20 / 15 of one takes 4 / 3 seconds. The added 0.05 covers frame
  // rounding.
  RunSeconds(4.0f / 3.0f + 0.05f);
  EXPECT_EQ(TextAt(w->sliderCountText.get()), "20/15") << "the count may pass the box";
  // The label keeps the surplus, but the bar itself stops at full.
  EXPECT_FLOAT_EQ(w->_slider->value(), 1.0f);
  EXPECT_EQ(Record()->LastShowPoint(), 50);
  EXPECT_EQ(w->curShowLevel, 4);
  EXPECT_TRUE(w->upVfx->activeSelf());
}

// The row a player can claim is in view when the window opens and, once claimed, the next one is in view too.
TEST_F(BattlePassWindowsTest, TheClaimableRowIsInViewAtOpeningAndAfterAClaim) {
  // Collected and shown points are equal, so no bar animation runs and the position comes from the
  // claimable row alone.
  SetPoints(25, 25);
  auto* w = OpenMain();
  ASSERT_NE(w, nullptr);
  Settle(w);
  auto* view = w->scrollView->GetComponent<engine::ScrollRect>()->viewRect();
  ASSERT_NE(view, nullptr);
  auto inView = [&](int32_t index) {
    auto* cell = Cell(w, index);
    // The table view may hold no cell for a row far outside the view, which counts as not visible.
    if (!cell) return false;
    engine::Vector3 c[4], v[4];
    static_cast<engine::RectTransform*>(cell->transform())->GetWorldCorners(c);
    view->GetWorldCorners(v);
    // Corner 0 is the lower left and corner 1 the upper left, so the cell's bottom and top must
    // both lie within the view, with one unit to spare for rounding. Width is not considered.
    return c[0].y >= v[0].y - 1.0f && c[1].y <= v[1].y + 1.0f;
  };
  const auto& rows = Pass()->GetRewardsConfigList();
  EXPECT_TRUE(inView(1)) << "the first claimable row (cell 1) is out of view";
  // The claim goes straight to the model, without a tap, so the window has to follow the model's
  // change by itself. Track 0 is the free one.
  Pass()->ClaimedSuccess(rows[0], 0);
  Settle(w);
  EXPECT_TRUE(inView(2)) << "after the claim the next claimable row (cell 2) is out of view";
  // A sensitivity of zero would leave the wheel dead, so it has to be above zero again once the
  // automatic scroll is over.
  EXPECT_GT(w->scrollView->GetComponent<engine::ScrollRect>()->scrollSensitivity, 0.0f) << "the wheel scrolls again";
}

// Over the track's middle column, between the level badges and the reward slots, the wheel and a drag scroll
// the list as they do over a slot.
TEST_F(BattlePassWindowsTest, TheWheelAndADragOnTheMiddleColumnScrollTheList) {
  SetPoints(25, 25);
  auto* w = OpenMain();
  ASSERT_NE(w, nullptr);
  Settle(w);
  auto scroll = w->scrollView->GetComponent<engine::ScrollRect>();
  ASSERT_TRUE(scroll);
  const auto view = halvory::testing::ScreenRect(scroll->viewRect());
  // Between two badges of the middle column.
  const engine::Vector2 middle((view[0] + view[2]) / 2, view[1] + (view[3] - view[1]) * 0.4f);
  // The content's height offset grows as the list moves towards its later rows.
  auto y = [&] { return scroll->content->anchoredPosition().y; };
  const float before = y();
  // The pointer is moved and a frame run first, so that the wheel event finds the pointer already
  // over the column.
  engine::InputInjector::MouseMove(middle);
  RunFrames(1);
  engine::InputInjector::MouseScroll(engine::Vector2(0, -2));
  RunFrames(2);
  EXPECT_GT(y(), before + 1.0f) << "the wheel down did not scroll";
  const float wheeled = y();
  // The drag goes 200 pixels down in eight steps with a frame after each. The content follows the
  // pointer, so the offset falls.
  engine::testing::Drag(middle, middle + engine::Vector2(0, -200), 8, [&] { RunFrames(1); });
  RunFrames(2);
  // Compared with the position after the wheel, not the starting one, so each gesture has to move
  // the list by itself.
  EXPECT_LT(y(), wheeled - 1.0f) << "the drag down did not scroll";
}

TEST_F(BattlePassWindowsTest, NothingNewOpensAtOnceAndCloseWaitsForTheAnimation) {
  SetPoints(20, 20);
  // With the first row claimed and no new points, the window has neither a bar to run nor a row to
  // scroll to.
  Pass()->ClaimedSuccess(Pass()->GetRewardsConfigList()[0], 0);
  auto* w = OpenMain();
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  EXPECT_FALSE(w->isShowingProAni);
  EXPECT_FALSE(w->touchMask->activeSelf()) << "no scroll needed: the mask goes at once";
  w->OnClickClose();
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIBattlePassMainController>(UIBattlePassMainController::Path), nullptr);

  // Now with points to show: close does nothing while the bar runs; the back key still closes.
  Record()->SetCollectPoint(30);
  // The collected points are now 30 against 20 shown, which gives the bar a whole level, about a
  // second, to run.
  w = OpenMain();
  RunFrames(2);
  ASSERT_TRUE(w->isShowingProAni);
  w->OnClickClose();
  RunFrames(2);
  EXPECT_NE(Opened<UIBattlePassMainController>(UIBattlePassMainController::Path), nullptr);
  // The back key takes another way than the close button and is not held up by the running bar.
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIBattlePassMainController>(UIBattlePassMainController::Path), nullptr);
  // The record is not moved forward while the bar runs, so the ten points from 20 to 30 still
  // count as not shown.
  EXPECT_EQ(Record()->LastShowPoint(), 20) << "the shown points stay where the animation was cut";
}

// The first claim is a real tap and the second calls the handler directly, so the protection
// against a double claim cannot rest on the button being hidden.
TEST_F(BattlePassWindowsTest, ADoubleTapClaimsASingleRewardOnce) {
  SetPoints(10, 10);
  auto* w = OpenMain();
  Settle(w);
  const int32_t before = ItemModel::Instance()->GetNum(kCoin);
  auto* cell = Cell(w, 2);  // level 1: 30 coins free
  ASSERT_NE(cell, nullptr);
  // Entry 0 of the status list is the free slot and entry 1 the golden one.
  ASSERT_EQ(cell->rewardStatusList[0], GoldenPassRewardStatus::Available);
  // A claimable slot says so; a locked one does not.
  auto shown = [](UIRewardCell* c, const char* path) {
    // A path that does not exist counts as not shown, and an active object under an inactive
    // parent does too.
    auto* t = c->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  };
  ASSERT_TRUE(shown(cell, "Root/Free/AvailableClaim/ClaimMark"));
  EXPECT_EQ(TextAt(cell->transform()->Find("Root/Free/AvailableClaim/ClaimMark/Text")->gameObject()->GetComponent<engine::Text>().get()),
            "Claim");
  EXPECT_FALSE(shown(Cell(w, 3), "Root/Free/AvailableClaim")) << "a locked slot has no claim mark";
  TapAt(cell->transform(), "Root/Free/AvailableClaim/ClaimMark");  // the mark is the slot's own button
  cell->OnClaimedButtonClicked(0);
  // The reward floats up from its slot's icon, at that icon's size.
  auto* slotIcon = dynamic_cast<engine::RectTransform*>(cell->freeIcon->transform());
  // A second accepted claim would have put a second flying reward under the icon.
  ASSERT_EQ(slotIcon->childCount(), 1);
  auto* flyIcon = dynamic_cast<engine::RectTransform*>(slotIcon->GetChild(0)->Find("Icon"));
  ASSERT_NE(flyIcon, nullptr);
  EXPECT_EQ(flyIcon->sizeDelta(), slotIcon->rect().size());
  RunSeconds(1.5f);
  // The balance is read once the flight has had time to end, and it must have risen by 30, not by
  // 60.
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), before + 30);
  EXPECT_EQ(Record()->FreeRecord().Count(), 1);
  EXPECT_EQ(cell->rewardStatusList[0], GoldenPassRewardStatus::Received);
  EXPECT_FALSE(shown(cell, "Root/Free/AvailableClaim"));
  EXPECT_TRUE(shown(cell, "Root/Free/Received"));
  // Locked: a bubble instead, and only one bubble at a time.
  auto* locked = Cell(w, 3);
  ASSERT_NE(locked, nullptr);
  // The open bubble is kept by the window rather than the cell, which is how a new request finds
  // the old one to close.
  locked->OnMidClicked();
  EXPECT_NE(w->showingBubble.get(), nullptr);
  locked->OnMidClicked();
  EXPECT_EQ(w->showingBubble.get(), nullptr) << "a second request closes the open bubble";
}

// The slot table depends on the number of rewards alone. For five it gives 1, 2, 3, 5 and 6,
// leaving out 4 and 7. The second half checks that the reward is granted at the claim, so that the
// way the box is closed cannot change the balance.
TEST_F(BattlePassWindowsTest, ABoxFillsItsSlotsAndTheBackKeyStillGrantsItOnce) {
  struct Case { size_t rewards; std::vector<int32_t> slots; };
  for (const Case& c : {Case{1, {1}}, Case{2, {2, 3}}, Case{4, {4, 5, 6, 7}}, Case{5, {1, 2, 3, 5, 6}},
                        Case{7, {1, 2, 3, 4, 5, 6, 7}}})
    EXPECT_EQ(UIBattlePassRewardController::showOrder(c.rewards), c.slots) << c.rewards;

  SetPoints(20, 20);
  auto* w = OpenMain();
  Settle(w);
  // 20 points reach level 2, which sits at cell 3 because the title and the starting row come
  // before level 1.
  auto* cell = Cell(w, 3);  // level 2: a box of 40 coins and a booster
  ASSERT_NE(cell, nullptr);
  const int32_t coins = ItemModel::Instance()->GetNum(kCoin);
  cell->OnClaimedButtonClicked(0);
  RunFrames(2);
  auto* box = Opened<UIBattlePassRewardController>(UIBattlePassRewardController::Path);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Record()->FreeRecord().Contains(2)) << "granted and recorded together before the box opens";
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), coins + 40);
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIBattlePassRewardController>(UIBattlePassRewardController::Path), nullptr);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), coins + 40);
  EXPECT_TRUE(Record()->FreeRecord().Contains(2));
  // The box has already closed, so this press reaches whatever lies below it and must not grant
  // the 40 coins again.
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), coins + 40);
}

// 60 points are 30 beyond the levels, enough for two boxes of 15. The test opens one and checks
// both the draw and the points it costs.
TEST_F(BattlePassWindowsTest, TheCyclicBoxDrawsByItsWeightsAfterTheGoldenPass) {
  SetPoints(60, 60);
  auto* w = OpenMain();
  Settle(w);
  auto* last = Cell(w, 5);
  // Without the golden pass the claim button stays hidden, whatever the points.
  if (last) {
    // The cell may not be built while the list stands elsewhere, so this is checked only when it
    // exists.
    EXPECT_FALSE(last->cyclicClaimButton->activeSelf());
  }
  BuyGoldenPass();
  // The reload scrolls to cell 5 so that the cell is built, and built with the pass already
  // bought.
  w->_tableView->ReloadData(ReloadType::ScrollTo, 5, true);
  RunFrames(2);
  last = Cell(w, 5);
  ASSERT_NE(last, nullptr);
  ASSERT_TRUE(last->canClaimCyclic);
  // The generator is seeded, the draw is made once to learn the result, and the same seed is set
  // again so the claim repeats it. A further random call between the second seeding and the draw
  // would break the match.
  engine::Random::InitState(7);
  const int32_t expected = CommonUtils::GetRandomWeightResult({50, 20, 20, 10});
  engine::Random::InitState(7);
  last->OnCyclicClaimButtonClicked();
  last->OnCyclicClaimButtonClicked();
  RunFrames(2);
  auto* box = Opened<UIBattlePassRewardController>(UIBattlePassRewardController::Path);
  ASSERT_NE(box, nullptr);
  const auto* cyclic = Pass()->GetCyclicConfig();
  ASSERT_EQ(box->paramData->itemDatas.size(), 1u);
  // The draw gives a position, not an item: the weights 50, 20, 20 and 10 line up with the entries
  // of the reward list.
  EXPECT_EQ(box->paramData->itemDatas[0].id, cyclic->PayRewardID[static_cast<size_t>(expected)]);
  EXPECT_EQ(Record()->LoopRewardCount(), 1) << "a double tap opens one box";
  box->ClaimOnClick();
  RunSeconds(1.0f);
  TapAt(box, "Root/ContinueButton");
  RunSeconds(1.0f);
  // One box costs 15 points: the recorded total goes from 30 to 45, which leaves 60 - 45 = 15
  // points, enough for another box.
  EXPECT_EQ(Record()->CyclicPointRecord(), 45);
}

// The purchase is held open on purpose, so that the window can be watched while the store has not
// answered yet. The answer then sets off the grant, the change of windows and the update of the
// main window behind them.
TEST_F(BattlePassWindowsTest, TheGoldenPassIsBoughtFromItsWindowThroughTheStore) {
  SetPoints(10, 10);
  auto* w = OpenMain();
  Settle(w);
  store = monetisation_testing::ScriptedStore::Install({"halvory.tm.goldpass1"});
  // The granter has to be registered before the store answers, since it turns the store's success
  // into an owned pass.
  TMBattlePass::Model::RegisterGranter();
  // Hold keeps the purchase pending until the test releases it.
  store->answer = monetisation_testing::ScriptedStore::Answer::Hold;
  TapAt(w, "Root/ChooseGroup/Gold/Bg");
  auto* buy = Opened<UIBattlePassBuyController>(UIBattlePassBuyController::Path);
  EXPECT_FALSE(LogContains("UIBattlePassBuy: banner height")) << "no banner to fit above outside the level";
  ASSERT_NE(buy, nullptr);
  EXPECT_FALSE(buy->tagRewardGroup->activeSelf()) << "an ordinary opening has no revive tag";
  EXPECT_EQ(buy->priceText->text(), "$4.99") << "the store's own price text";
  EXPECT_EQ(buy->coinText->text(), "x250") << "the coin rewards of every row, summed";
  TapAt(buy, "Root/ConfirmButton");
  // Another product's success leaves the window as it is.
  auto other = std::make_shared<Framework::EventData>();
  ::PurchaseItem otherProduct;
  otherProduct.id = 9999;
  other->Data = otherProduct;
  // The success event carries the product bought, and the window has to compare its id: 9999 is
  // not the pass, so the window stays open with its button usable.
  Framework::EventDispatcher::Instance()->DispatchEvent(TMBattlePass::Model::kBuyGoldenPassSuccess, other);
  RunFrames(2);
  EXPECT_TRUE(buy->confirmButton->interactable());
  // The held purchase now succeeds, which marks the pass as bought and replaces the offer with the
  // success window.
  store->Release(true);
  RunSeconds(0.5f);
  EXPECT_TRUE(Pass()->IsBuy());
  EXPECT_EQ(Opened<UIBattlePassBuyController>(UIBattlePassBuyController::Path), nullptr);
  auto* success = Opened<UIBattlePassBuyRewardController>(UIBattlePassBuyRewardController::Path);
  ASSERT_NE(success, nullptr);
  // Only about half a second has passed since the store's answer, so this close falls within the
  // first second and has no effect.
  success->OnCloseButton();
  RunFrames(2);
  EXPECT_NE(Opened<UIBattlePassBuyRewardController>(UIBattlePassBuyRewardController::Path), nullptr)
      << "not closable in its first second";
  RunSeconds(1.0f);
  success->OnCloseButton();
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIBattlePassBuyRewardController>(UIBattlePassBuyRewardController::Path), nullptr);
  EXPECT_FALSE(w->buyGroup->activeSelf()) << "the offer goes once bought";
  // The golden slot of level 1 was already earned with 10 points, so it becomes claimable with the
  // purchase and needs no further play.
  EXPECT_EQ(Cell(w, 2)->rewardStatusList[1], GoldenPassRewardStatus::Available);
}

// The reason given to the pack decides the icon on the offer's tag: 1 shows the time icon and 2
// the broom.
TEST_F(BattlePassWindowsTest, TheRevivePackOpensTheOfferWithItsTagAndRestartsItsCoolDown) {
  struct Case { int32_t reason; const char* icon; };
  for (const Case& c : {Case{1, "ui_common_icon_time"}, Case{2, "ui_common_icon_broom"}}) {
    auto view = engine::Instantiate(engine::Resources::Load<engine::Prefab>(TMBattlePass::Model::UIREVIVE_PATH), UIRoot::Instance()->transform());
    auto pack = view->AddComponent<TMBattlePass::UIBattlePassReviveGiftPack>();
    pack->Init(c.reason);
    // Zero puts the last showing far in the past. The first case restarts the cool-down, so the
    // second needs this reset to begin under the same conditions.
    Record()->SetLastReviveShowTime(0);
    // The time is read before the tap and no frames run until after it, so the stored time can be
    // compared for equality.
    const auto tapped = static_cast<uint64_t>(clock->NowUtcMs());
    pack->OnBuyClick();
    RunFrames(2);
    auto* buy = Opened<UIBattlePassBuyController>(UIBattlePassBuyController::Path);
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->tagRewardGroup->activeSelf());
    EXPECT_EQ(buy->tagIcon->sprite()->name, c.icon);
    EXPECT_EQ(Record()->LastReviveShowTime(), tapped);
    EXPECT_FALSE(Pass()->ReviveCanShow());
    PressBack();
    RunSeconds(1.0f);
    // The pack was created by hand under the UI root and no window owns it, so each case removes
    // its own.
    engine::Destroy(view.get());
  }
}

TEST_F(BattlePassWindowsTest, TheHelpWindowIgnoresItsCloseButtonForTwoAndAHalfSeconds) {
  auto* help = UIBattlePassHelpController::Open();
  ASSERT_NE(help, nullptr);
  // 2.0 seconds is still inside the waiting time of 2.5, so the first tap is ignored; with another
  // 0.6 the second falls after it.
  RunSeconds(2.0f);
  TapAt(help, "PiggyBankHelp/ButtonClose");
  EXPECT_NE(Opened<UIBattlePassHelpController>(UIBattlePassHelpController::Path), nullptr);
  RunSeconds(0.6f);
  TapAt(help, "PiggyBankHelp/ButtonClose");
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIBattlePassHelpController>(UIBattlePassHelpController::Path), nullptr);
}

TEST_F(BattlePassWindowsTest, TheHomeBoxShowsBonusRowsAndSettlesOnceOnTheBackKeyGrantingNothingItself) {
  // The rewards are bonus rows from the main tables, so the tables must be loaded before the box
  // is opened.
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  auto param = std::make_shared<HVBattlePass::HVBattlePassRewardViewParam>();
  // Bonus 34: 15 minutes of an unlimited pre-level item; 1: 50 of resource 101; 20, 21: resource 2; 12: energy.
  param->itemDatas = {{34, 1}, {1, 1}, {20, 1}, {21, 1}, {12, 1}};
  param->itemChangeReasonArgs = QLBI::ItemChangeReasonArgs(ItemChangeReason::HvBattlepassBp);
  int closed = 0;
  param->closeAction = [&] { ++closed; };
  auto* box = UIHVBattlePassRewardController::Open(param);
  ASSERT_NE(box, nullptr);
  RunFrames(2);
  std::vector<int32_t> shown;
  // The seven slots are numbered from 1. Collecting the active ones shows which of them five
  // rewards fill.
  for (int i = 1; i <= 7; ++i)
    if (box->rewardRoot->transform()->Find("UICommonItem" + std::to_string(i))->gameObject()->activeSelf())
      shown.push_back(i);
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 5, 6}));
  ASSERT_EQ(box->itemViews.size(), 5u);
  // The views follow the order of the rewards, not the slot numbers: entry 0 is bonus 34 and entry
  // 2 is bonus 20.
  EXPECT_EQ(box->itemViews[0]->text->text(), "15m") << "an unlimited pre-level item has no x";
  EXPECT_FALSE(box->itemViews[0]->infiniteTag->activeSelf());
  EXPECT_EQ(box->itemViews[2]->text->text(), "x1");
  // The balance is read with the box already open, so any grant made by the box itself, such as
  // the two bonuses of resource 2, would show as a difference.
  const int32_t before = UserData::Instance()->GetRes(static_cast<ResourceId>(2));
  PressBack();
  RunSeconds(1.0f);
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(UserData::Instance()->GetRes(static_cast<ResourceId>(2)), before) << "the pass granted before it opened";
  // The first back press may still leave the box finishing, hence two presses. Together they must
  // run the closing action exactly once.
  EXPECT_EQ(closed, 1);
}

TEST_F(BattlePassWindowsTest, TheHomeFlyItemShowsItsBonusRowAndEndsDestroyedWithOneCallback) {
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  auto* help = UIBattlePassHelpController::Open();
  ASSERT_NE(help, nullptr);
  // The help window serves merely as a parent for the flying item.
  auto* parent = help->gameObject()->transform();
  struct Case { int32_t bonus; const char* text; bool infinite; };
  // Bonus 34: 15 minutes of an unlimited pre-level item; 1: 50 coins; 20: one of resource 2.
  for (const Case& c : {Case{34, "15m", true}, Case{1, "x50", false}, Case{20, "x1", false}}) {
    // Counting the children first gives the new item's index and, at the end, proves that it has
    // been removed.
    const int32_t before = static_cast<int32_t>(parent->childCount());
    int done = 0;
    // The label comes from the bonus row: the 7 passed here appears in none of the expected texts.
    // The callback writes to a local counter, so the flight has to finish within this round of the
    // loop.
    HVBattlePass::Model::Instance()->PlayItemFlutter(parent, c.bonus, 7, {0, 0}, [&] { ++done; }, nullptr, 1.0f);
    ASSERT_EQ(static_cast<int32_t>(parent->childCount()), before + 1);
    auto* fly = parent->GetChild(before);
    EXPECT_EQ(fly->Find("NumberText")->gameObject()->GetComponent<engine::Text>()->text(), c.text) << c.bonus;
    EXPECT_EQ(fly->Find("InfiniteTag")->gameObject()->activeSelf(), c.infinite) << c.bonus;
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(fly->Find("Icon"))->sizeDelta().x, 200.0f);
    RunSeconds(1.5f);
    EXPECT_EQ(done, 1) << c.bonus;
    EXPECT_EQ(static_cast<int32_t>(parent->childCount()), before) << "destroyed at the end";
  }
}

}  // namespace
