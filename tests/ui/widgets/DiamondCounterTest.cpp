// The diamond counter: counting to a new amount over one second and restarting from the amount shown, keeping
// its number without auto-update, and its tap with and without the plus sign.
#include <gtest/gtest.h>

#include "economy/DiamondModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/RewardTesting.h"
#include "ui/shop/UIShopController.h"
#include "ui/widgets/counters/UIDiamondCornerCommon.h"

namespace {

// Builds the bar by hand: a node with its own Button, a Text child for the number and a ButtonAdd
// child for the plus sign. AddOn is then given this node's transform in each test.
class DiamondCounterTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // Set before any counter is attached, so a new counter starts at 100 with nothing to count.
    UserData::Instance()->SetRes(ResourceId::Diamond, 100);
    node = engine::GameObject::Create("CurrencyBarDiamondGroup");
    node->transform()->SetParent(WidgetRoot(), false);
    node->AddComponent<engine::Button>();
    auto text = engine::GameObject::Create("Text");
    text->transform()->SetParent(node->transform(), false);
    text->AddComponent<engine::Text>();
    auto add = engine::GameObject::Create("ButtonAdd");
    add->transform()->SetParent(node->transform(), false);
    add->AddComponent<engine::Button>();
  }
  std::string Text() const { return node->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>()->text(); }
  void Diamonds(int32_t n) { UserData::Instance()->SetRes(ResourceId::Diamond, n); }
  // Raises the click event directly instead of sending a touch, so interactable is not consulted
  // on the way; a test has to look at that flag itself.
  void Tap() { node->GetComponent<engine::Button>()->onClick.Invoke(); }
  engine::Ref<engine::GameObject> node;
};

TEST_F(DiamondCounterTest, CountsOverOneSecondAndAChangeMidwayRestartsFromTheAmountShown) {
  auto* counter = UIDiamondCornerCommon::AddOn(node->transform(), true);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(Text(), "100");
  Diamonds(160);
  // Two frames of 0.25 s are half of the one-second count: 100 + 0.5 * 60 = 130.
  RunFrames(2, 0.25f);
  EXPECT_EQ(Text(), "130");
  RunFrames(2, 0.25f);
  EXPECT_EQ(Text(), "160");
  // Again from 100: a change to 40 at 0.5 s counts down from 130 over a whole second.
  counter->UpdateDiamond(false, 0);
  Diamonds(100);
  // Passing false shows the model's amount without counting, so the next count begins at 100 and
  // not at the 160 left from before.
  counter->UpdateDiamond(false, 0);
  Diamonds(160);
  RunFrames(2, 0.25f);
  ASSERT_EQ(Text(), "130");
  Diamonds(40);
  // The new count covers 130 to 40, a change of -90, with its own full second: after 0.5 s it
  // shows 130 - 45 = 85. Had it kept the old clock, it would have finished by now.
  RunFrames(2, 0.25f);
  EXPECT_EQ(Text(), "85");
  RunFrames(1, 0.25f);
  EXPECT_EQ(Text(), "63") << "130 + the whole part, toward zero, of -67.5";
  RunFrames(1, 0.25f);
  EXPECT_EQ(Text(), "40");
  // Frames after the end must not carry the number past its target.
  RunFrames(3, 0.25f);
  EXPECT_EQ(Text(), "40");
}

TEST_F(DiamondCounterTest, WithoutAutoUpdateTheNumberStaysUntilAskedAndAGivenTimeIsKept) {
  auto* counter = UIDiamondCornerCommon::AddOn(node->transform(), true);
  counter->AutoUpdate = false;
  Diamonds(160);
  // 1.5 s is longer than a normal count, so the unchanged 100 cannot be a count that is still to
  // come.
  RunFrames(6, 0.25f);
  EXPECT_EQ(Text(), "100");
  // The model has held 160 since the change, so this counts from the shown 100. With the usual one
  // second the first check below would already read 160.
  counter->UpdateDiamond(true, 2.0f);
  RunFrames(4, 0.25f);
  EXPECT_EQ(Text(), "130") << "half of a two-second count";
  RunFrames(4, 0.25f);
  EXPECT_EQ(Text(), "160");
}

TEST_F(DiamondCounterTest, TheTapOpensTheShopOnlyWithThePlusSign) {
  // The round without the plus sign has to come first: the shop opened in the other round is not
  // closed here and would make its "no window" check fail.
  for (bool plus : {false, true}) {
    int clicked = 0;
    auto* counter = UIDiamondCornerCommon::AddOn(node->transform(), plus);
    // The callback refers to a variable local to this round, so it is set again each time, before
    // the tap.
    counter->ClickCB = [&] { ++clicked; };
    EXPECT_EQ(node->transform()->Find("ButtonAdd")->gameObject()->activeSelf(), plus);
    EXPECT_EQ(node->GetComponent<engine::Button>()->interactable(), plus);
    if (plus) Tap();  // a button that takes no taps gets no click
    // The window is looked for after 0.6 s, so it need not be open in the frame of the tap.
    RunSeconds(0.6f);
    EXPECT_EQ(M().GetOpenedWindow<UIShopController>() != nullptr, plus) << plus;
    EXPECT_EQ(clicked, plus ? 1 : 0);
  }
}

}  // namespace
