// The item box window: its states in order, items revealed one by one, a touch guarded for a second and
// until the last item shows, the items granted on collecting unless the opener granted them, the close and finish
// callbacks in their order, and a back key that never leaves the box stuck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ItemModel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/ui/WindowTesting.h"
#include "services/LocaleConfigManager.h"
#include "ui/triplematch/UIItemBoxController.h"

namespace {
constexpr int32_t kCoin = 50001, kMagnet = 50010, kBroom = 50011;

// The callbacks of the box write into one list of strings, so a test checks which of them ran, how
// often and in what order with a single comparison.
class UIItemBoxControllerTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    LocaleConfigManager::Instance()->InitConfigs();
  }
  // Ids and amounts pair up by index, so both lists need the same length. HasReceive is left at
  // its default, which leaves the grant to the box unless a test sets it.
  std::shared_ptr<UIItemBoxController::Data> Box(UIItemBoxController::BoxType type, std::vector<int32_t> ids,
                                                 std::vector<int32_t> nums) {
    auto d = std::make_shared<UIItemBoxController::Data>();
    d->boxType = type;
    d->ItemIds = std::move(ids);
    d->ItemNums = std::move(nums);
    d->OnClickClose = [this] { calls.push_back("close"); };
    // The finish callback looks at the window as it runs: a box that finished before it had closed
    // would record "finish while open" and fail the comparison with plain "finish".
    d->OnFinish = [this] { calls.push_back(IsOpen() ? "finish while open" : "finish"); };
    return d;
  }
  static bool IsOpen() {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(UIItemBoxController::Path);
    return w && w->IsWindowOpened();
  }
  // Counts direct children by their own active flag; each adds 0 or 1.
  static int ShownChildren(engine::GameObject* row) {
    int n = 0;
    for (auto* c : row->transform()->children()) n += c->gameObject()->activeSelf();
    return n;
  }
  std::vector<std::string> calls;
};

TEST_F(UIItemBoxControllerTest, FiveItemsInTheGridAppearInTurnAndATouchCollectsOnlyOnceTheyAreShown) {
  // Coins and magnets come twice on purpose: equal ids must stay separate entries, five shown and
  // not three.
  auto data = Box(UIItemBoxController::BoxType::NoneNewLine, {kCoin, kMagnet, kBroom, kCoin, kMagnet}, {5, 1, 1, 2, 1});
  data->BoxNum = 3;
  data->HasReceive = true;  // its opener granted them
  auto* box = UIItemBoxController::Open(data);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->CurrentStateName(), "UIItemBoxController_InitState");
  EXPECT_EQ(box->FindObj("Root/Count")->GetComponent<engine::Text>()->text(), "x3");
  RunFrames(3);
  EXPECT_EQ(box->CurrentStateName(), "UIItemBoxController_PreOpenState");
  EXPECT_FALSE(box->FindObj("Root/LayoutMiddle")->activeSelf());
  auto* row = box->FindObj("Root/LayoutMiddle_Grid");
  EXPECT_TRUE(row->activeSelf());
  RunSeconds(0.4f);
  EXPECT_EQ(box->CurrentStateName(), "UIItemBoxController_OpenState");
  EXPECT_EQ(ShownChildren(row), 1) << "the first item shows a frame after Open";
  // The first item is out already, and the other four need 4 x 0.3 = 1.2 s, so 1.25 s just covers
  // the last.
  RunSeconds(1.25f);
  EXPECT_EQ(ShownChildren(row), 5) << "0.3 s apart";
  EXPECT_EQ(row->transform()->childCount(), 5) << "the template is reused for the first";
  ASSERT_TRUE(box->touchButton);
  EXPECT_FALSE(box->touchButton->interactable()) << "not before the wait after the last";
  // The button opens only after a further wait, which this step covers.
  RunSeconds(0.3f);
  EXPECT_TRUE(box->touchButton->interactable());

  TapAt(box, "Root/Touch");
  RunFrames(2);
  EXPECT_EQ(box->CurrentStateName(), "UIItemBoxController_CloseState");
  EXPECT_FALSE(box->touchButton->interactable()) << "collecting starts once";
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 0) << "the box only shows what its opener granted";
  // The close callback runs as the box is collected, while finish has to wait until the window is
  // gone.
  EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
  RunSeconds(1.5f);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "finish"}));
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 0);
}

// Left to the box, the items are granted once as it is collected, before they fly.
TEST_F(UIItemBoxControllerTest, TheBackKeyWaitsThenCollects) {
  auto data = Box(UIItemBoxController::BoxType::None, {kCoin}, {9});
  auto* box = UIItemBoxController::Open(data);
  RunSeconds(0.5f);
  PressBack();
  EXPECT_TRUE(IsOpen()) << "while the items appear the key waits";
  EXPECT_NE(box->CurrentStateName(), "UIItemBoxController_CloseState");
  // About 0.8 s have passed since opening: the button already accepts input, yet the one-second
  // guard still holds. The tap below therefore tests the guard and not the button's state.
  RunSeconds(0.3f);
  ASSERT_TRUE(box->touchButton && box->touchButton->interactable()) << "the one item is shown";
  TapAt(box, "Root/Touch");
  RunFrames(2);
  EXPECT_NE(box->CurrentStateName(), "UIItemBoxController_CloseState") << "a touch within a second does nothing";
  // This takes the box past the first second, so the next back key collects.
  RunSeconds(0.5f);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 0) << "nothing before the collect";
  PressBack();
  RunFrames(2);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 9);
  RunSeconds(1.5f);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "finish"}));
  // A second grant at the end of the closing would read 18.
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 9) << "granted once";
}

TEST_F(UIItemBoxControllerTest, ABoxWithNothingToShowLogsAndTheBackKeyClosesIt) {
  struct Case {
    const char* name;
    bool data;
    const char* error;
  };
  // The first case passes data with empty lists, the second no data at all; each must log its own
  // error.
  for (const Case& c : {Case{"no items", true, "itembox itemdata is null"}, Case{"no data", false, "ItemBox paramdata is null"}}) {
    SCOPED_TRACE(c.name);
    // Both passes share the recorder, so entries of the first must not reach the second.
    calls.clear();
    auto* box = UIItemBoxController::Open(c.data ? Box(UIItemBoxController::BoxType::None, {}, {}) : nullptr);
    ASSERT_NE(box, nullptr);
    RunSeconds(2.0f);
    EXPECT_TRUE(GameLogContains(c.error));
    EXPECT_TRUE(IsOpen()) << "it waits";
    // Either no button or one that takes no input will do; what counts is that a touch cannot
    // collect.
    EXPECT_FALSE(box->touchButton && box->touchButton->interactable());
    PressBack();
    RunSeconds(1.0f);
    EXPECT_FALSE(IsOpen()) << "the key gets the player out";
    // Nothing was collected, so "close" must be absent. Without data there are no callbacks to
    // check.
    if (c.data) { EXPECT_EQ(calls, (std::vector<std::string>{"finish"})); }
  }
}

TEST_F(UIItemBoxControllerTest, ABoxTypeWithoutALayoutClosesItselfRatherThanWaitForever) {
  // The value 2 is cast in because the box has no layout for it. The box has to finish on its own,
  // with no close callback and without granting the coin, although the grant was left to it.
  auto* box = UIItemBoxController::Open(Box(static_cast<UIItemBoxController::BoxType>(2), {kCoin}, {1}));
  ASSERT_NE(box, nullptr);
  RunSeconds(1.0f);
  EXPECT_TRUE(GameLogContains("box type 2 has no layout"));
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(calls, (std::vector<std::string>{"finish"}));
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 0);
}

}  // namespace
