// The home-mode pass's windows: the main window opened the way the home entrance opens it, its cells drawing
// bonus rows as coins, chests or resources, claims granted as player resources, the golden pass bought from
// its window with the paid list of unlimited pre-level items, and the taps ignored while the opening plays.
#include <gtest/gtest.h>

#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "tests/monetisation/PassTesting.h"
#include "ui/UIManager.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/passes/UIHVGetRewardView.h"
#include "ui/passes/UIMatchRewardCell.h"

namespace {

// The model's coin constant, cast because UserData counts by ResourceId.
constexpr auto kCoins = static_cast<ResourceId>(HVBattlePass::Model::kCoinResource);

// Every test starts with the home table loaded and the window opener registered. The tests read
// coins as differences from a balance taken beforehand, so the starting amount doesn't matter.
class HomePassWindowsTest : public pass_testing::PassTest {
 protected:
  void SetUp() override {
    PassTest::SetUp();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    ASSERT_TRUE(Home()->LoadConfig(pass_testing::kHomeTable));
    // OpenMainWindow runs whatever callback is registered here, so without this line the
    // entrance's path would open no window.
    HVBattlePass::Model::ServeMainWindow([] { UIHVBattlePassMainController::Open(); });
  }
  void TearDown() override {
    // The callback is static and would outlast the test, so it is cleared before the base fixture
    // goes.
    HVBattlePass::Model::ServeMainWindow(nullptr);
    PassTest::TearDown();
  }
  static HVBattlePass::Model* Home() { return HVBattlePass::Model::Instance(); }
  std::shared_ptr<QuenlowSDK::Storage::StorageHalvoryBattlePass> HomeRecord() { return Home()->GetData(); }
  // Null when nothing is registered at the path, when the window there is no longer open, or when
  // it has another type. Comparing with nullptr is therefore how the tests check that a window has
  // closed.
  template <typename T>
  T* Opened(const std::string& path) {
    auto* w = M().GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened() ? dynamic_cast<T*>(w) : nullptr;
  }
  // Opens the window as the entrance's tap does and plays the opening to its end.
  UIHVBattlePassMainController* OpenSettled(int32_t points, int32_t shown) {
    HomeRecord()->SetCollectPoint(points);
    HomeRecord()->SetLastShowPoint(shown);
    HVBattlePass::Model::OpenMainWindow();
    auto* w = Opened<UIHVBattlePassMainController>(UIHVBattlePassMainController::Path);
    EXPECT_NE(w, nullptr);
    // The count caps the wait at 600 frames, so an opening that never ends can't hang the test.
    // The null check lets a failed opening fall through to the caller's ASSERT.
    for (int i = 0; w && i < 600 && w->isShowingProAni; ++i) RunFrames(1);
    RunSeconds(1.0f);
    return w;
  }
  static UIMatchRewardCell* Cell(UIHVBattlePassMainController* w, int32_t index) {
    // Scrolls the row into view before asking for its cell. A row that isn't a UIMatchRewardCell
    // gives null, which callers assert on.
    w->_tableView->ReloadData(ReloadType::ScrollTo, index, true);
    return dynamic_cast<UIMatchRewardCell*>(w->_tableView->GetCell(index));
  }
  static bool Shown(engine::Component* cell, const std::string& path) {
    // Reads the part's own switch, not its parents', so a part under a hidden group can still
    // count as shown. A path that isn't found reads as hidden.
    auto* t = cell->transform()->Find(path);
    return t && t->gameObject()->activeSelf();
  }
  static std::string TextOf(engine::Component* cell, const std::string& path) {
    auto* t = cell->transform()->Find(path);
    auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    // A missing label returns its path as text, so the comparison fails with the place named and
    // no null is dereferenced.
    return text ? text->text() : "<missing " + path + ">";
  }
};

TEST_F(HomePassWindowsTest, TheEntranceOpensTheWindowWhichPlaysItsPointsAndHoldsCloseMeanwhile) {
  HomeRecord()->SetCollectPoint(25);
  HVBattlePass::Model::OpenMainWindow();
  auto* w = Opened<UIHVBattlePassMainController>(UIHVBattlePassMainController::Path);
  ASSERT_NE(w, nullptr);
  // No frame has run since the opening, so the animation is certainly still under way when the
  // close button is tapped below.
  EXPECT_TRUE(w->isShowingProAni);
  EXPECT_FLOAT_EQ(w->_tableView->GetCellRect(5).height, 650.0f) << "the home cyclic row";
  EXPECT_EQ(w->_tableView->GetCell(2)->gameObject()->name, "UIHVBattlePassItem2");
  TapAt(w, "Root/CloseButton");
  EXPECT_NE(Opened<UIHVBattlePassMainController>(UIHVBattlePassMainController::Path), nullptr)
      << "close waits for the animation";
  for (int i = 0; i < 600 && w->isShowingProAni; ++i) RunFrames(1);
  // The end of the opening stores the points it has shown: 25 here, equal to the points collected.
  EXPECT_EQ(HomeRecord()->LastShowPoint(), 25);
  EXPECT_EQ(w->curShowLevel, 3);
  EXPECT_TRUE(HomeRecord()->IsJoinGame());
  RunSeconds(1.0f);
  // The back key is tried only after the animation; the second that follows lets the window finish
  // closing.
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIHVBattlePassMainController>(UIHVBattlePassMainController::Path), nullptr);
}

TEST_F(HomePassWindowsTest, CellsDrawCoinsChestsAndResourcesFromTheirBonusRows) {
  auto* w = OpenSettled(0, 0);
  ASSERT_NE(w, nullptr);
  // Level n sits at index n + 1, because the table has a row before level 0. Index 3 comes twice
  // to check both slots of level 2. A null text is not compared.
  struct Case { int32_t index; const char* slot; const char* shown; const char* text; };
  for (const Case& c : {Case{1, "Root/Free", "RewardCoin", "x50"},          // level 0: 50 coins
                        Case{2, "Root/Free", "RewardIcon", "x1"},           // level 1: one of resource 2
                        Case{3, "Root/Free", "RewardChest", nullptr},       // level 2: a chest of two
                        Case{3, "Root/Gold", "RewardIcon", nullptr}}) {     // level 2: an unlimited item
    auto* cell = Cell(w, c.index);
    ASSERT_NE(cell, nullptr) << c.index;
    const std::string group = std::string(c.slot) + "/RewardGroup/";
    // All three kinds are checked, not just the expected one: for index 2 the icon must be on
    // while the coin and the chest are off.
    for (const char* kind : {"RewardCoin", "RewardIcon", "RewardChest"})
      EXPECT_EQ(Shown(cell, group + kind), std::string(kind) == c.shown) << c.index << " " << c.slot << " " << kind;
    if (c.text) { EXPECT_EQ(TextOf(cell, group + std::string(c.shown) + "/Text"), c.text) << c.index; }
  }
  auto* unlimited = Cell(w, 3);
  // An unlimited item swaps the count label for a group of its own that shows a duration.
  EXPECT_FALSE(Shown(unlimited, "Root/Gold/RewardGroup/RewardIcon/Text"));
  EXPECT_TRUE(Shown(unlimited, "Root/Gold/RewardGroup/RewardIcon/InfiniteGroup"));
  EXPECT_EQ(TextOf(unlimited, "Root/Gold/RewardGroup/RewardIcon/InfiniteGroup/Text"), "15m") << "no x";
  // Both slots of a cell write the same hvItemData, so after drawing it holds the golden slot's
  // reward.
  EXPECT_EQ(unlimited->hvItemData.reward, std::vector<int32_t>{34}) << "the slot drawn last";
}

TEST_F(HomePassWindowsTest, ClaimsGrantResourcesOnceAndTheGoldenBoxAfterThePurchase) {
  // Points and shown points are equal, so there is no gain left to play, and 30 points reach level
  // 3, claimed below.
  auto* w = OpenSettled(30, 30);
  ASSERT_NE(w, nullptr);
  const int32_t coins = UserData::Instance()->GetRes(kCoins);
  auto* first = Cell(w, 1);
  ASSERT_NE(first, nullptr);
  // Argument 0 claims the free slot and 1 the golden one. No frame runs between the two taps, so
  // the first must already block the second.
  first->OnClaimedButtonClicked(0);
  first->OnClaimedButtonClicked(0);
  RunSeconds(1.5f);
  EXPECT_EQ(UserData::Instance()->GetRes(kCoins), coins + 50) << "a double tap claims once";
  EXPECT_TRUE(HomeRecord()->FreeRecord().Contains(0));

  // The golden pass from the window's button: its list shows only the unlimited pre-level item.
  TapAt(w, "Root/ChooseGroup/Gold/Bg");
  auto* buy = Opened<UIHVBattlePassBuyController>(UIHVBattlePassBuyController::Path);
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->coinText->text(), "x150") << "100 and 50 of the golden rows";
  // The template stays in the list beside its copies, so one listed item makes two children and
  // the copy is child 1.
  auto* list = buy->normalItem->transform()->parent();
  ASSERT_EQ(list->childCount(), 2) << "the template and the unlimited item";
  EXPECT_EQ(TextOf(list->GetChild(1)->gameObject()->GetComponent<engine::RectTransform>().get(), "NumberText"), "15m");
  // The store and the granter must be in place before the confirm tap, since the purchase runs
  // through both before IsBuy turns true.
  store = monetisation_testing::ScriptedStore::Install({"halvory.tm.goldpass1", "halvory.hv.goldpass1"});
  HVBattlePass::Model::RegisterGranter();
  TapAt(buy, "Root/ConfirmButton");
  RunSeconds(1.0f);
  ASSERT_TRUE(Home()->IsBuy());
  EXPECT_EQ(Opened<UIHVBattlePassBuyController>(UIHVBattlePassBuyController::Path), nullptr);
  auto* success = Opened<UIHVBattlePassBuyRewardController>(UIHVBattlePassBuyRewardController::Path);
  ASSERT_NE(success, nullptr);
  PressBack();
  EXPECT_NE(Opened<UIHVBattlePassBuyRewardController>(UIHVBattlePassBuyRewardController::Path), nullptr)
      << "held for its first second";
  RunSeconds(1.1f);
  PressBack();
  RunSeconds(1.0f);

  // Level 3's golden box: four bonus rows, granted once when the back key closes it.
  auto* last = Cell(w, 4);
  ASSERT_NE(last, nullptr);
  // A fresh balance, because the free claim above has already added 50.
  const int32_t coinsBeforeBox = UserData::Instance()->GetRes(kCoins);
  last->OnClaimedButtonClicked(1);
  RunFrames(2);
  auto* box = Opened<UIHVBattlePassRewardController>(UIHVBattlePassRewardController::Path);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->itemViews.size(), 4u);
  EXPECT_EQ(box->paramData->itemChangeReasonArgs.reason, ItemChangeReason::HvBattlepassBp);
  PressBack();
  RunSeconds(1.0f);
  // The golden slot is already claimed, so no second box opens. The coins, compared only after
  // this tap, must have risen by 50 in total.
  last->OnClaimedButtonClicked(1);
  RunFrames(2);
  EXPECT_EQ(Opened<UIHVBattlePassRewardController>(UIHVBattlePassRewardController::Path), nullptr);
  EXPECT_EQ(UserData::Instance()->GetRes(kCoins), coinsBeforeBox + 50);
  EXPECT_TRUE(HomeRecord()->PayRecord().Contains(3));
}

TEST_F(HomePassWindowsTest, TheCyclicBoxOpensOneBonusRowWithTheLoopReasonAndAdvancesOnce) {
  HomeRecord()->SetIsBuy(true);
  // The record holds the points up to which cyclic boxes are claimed. With 30 recorded and 45
  // collected one box is waiting; claiming it moves the record to 45 and leaves none.
  HomeRecord()->SetCyclicPointRecord(30);
  auto* w = OpenSettled(45, 45);
  ASSERT_NE(w, nullptr);
  auto* cyclic = Cell(w, 5);
  ASSERT_NE(cyclic, nullptr);
  ASSERT_TRUE(cyclic->canClaimCyclic);
  const int32_t coins = UserData::Instance()->GetRes(kCoins);
  cyclic->OnCyclicClaimButtonClicked();
  // A second tap in the same frame must neither open another box nor count twice: LoopRewardCount
  // ends at 1.
  cyclic->OnCyclicClaimButtonClicked();
  RunFrames(2);
  auto* box = Opened<UIHVBattlePassRewardController>(UIHVBattlePassRewardController::Path);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->paramData->itemDatas.size(), 1u);
  EXPECT_EQ(box->paramData->itemChangeReasonArgs.reason, ItemChangeReason::HvBattlepassBpLoop);
  EXPECT_EQ(box->paramData->itemChangeReasonArgs.data1, "1");
  // Which bonus row comes up isn't fixed, so the expected coins follow the row in the window: 50
  // for id 1, otherwise 100.
  const int32_t won = box->paramData->itemDatas[0].id == 1 ? 50 : 100;
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(UserData::Instance()->GetRes(kCoins), coins + won);
  EXPECT_EQ(HomeRecord()->CyclicPointRecord(), 45);
  EXPECT_EQ(HomeRecord()->LoopRewardCount(), 1);
  EXPECT_FALSE(cyclic->canClaimCyclic);
}

TEST_F(HomePassWindowsTest, TheHelpWindowHoldsItsCloseForTwoAndAHalfSeconds) {
  auto* w = OpenSettled(0, 0);
  ASSERT_NE(w, nullptr);
  TapAt(w, "Root/DescribeButton");
  auto* help = Opened<UIHVBattlePassHelpController>(UIHVBattlePassHelpController::Path);
  ASSERT_NE(help, nullptr);
  PressBack();
  EXPECT_NE(Opened<UIHVBattlePassHelpController>(UIHVBattlePassHelpController::Path), nullptr);
  // Just past the hold of two and a half seconds, so the next back key is accepted.
  RunSeconds(2.6f);
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(Opened<UIHVBattlePassHelpController>(UIHVBattlePassHelpController::Path), nullptr);
  // Back closes only the top window; the main window beneath stays open.
  EXPECT_NE(Opened<UIHVBattlePassMainController>(UIHVBattlePassMainController::Path), nullptr);
}

}  // namespace
