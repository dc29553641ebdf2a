// The recycling scroll view, reward amounts and their texts, the rect helpers and the item display widget.
#include <gtest/gtest.h>

#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/utils/EColor.h"
#include "framework/utils/RectTransformExtensions.h"
#include "framework/utils/ResData.h"
#include "ui/RewardTesting.h"
#include "ui/widgets/UIItemData.h"
#include "ui/widgets/lists/ReuseScrollView.h"

namespace ui_testing {
namespace {

// Builds a list with a content child and an item template, then reads the view's two collections
// directly. arrayCurrent is indexed by item and is null where an item has no object; loopItemList
// holds the reusable objects themselves.
class ReuseScrollViewTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    list = engine::GameObject::Create("List");
    list->AddComponent<engine::RectTransform>();
    auto contentGo = engine::GameObject::Create("Content");
    contentGo->transform()->SetParent(list->transform(), false);
    view = list->AddComponent<ReuseScrollView>().get();
    view->content = contentGo->AddComponent<engine::RectTransform>();
    templ = engine::GameObject::Create("Item");
    templ->AddComponent<engine::RectTransform>();
    templ->AddComponent<ReuseItemBase>();
  }
  // The index is not checked, so it must be below the count given to the last Setup; an item with
  // no object gives null.
  engine::GameObject* Slot(int i) const { return view->arrayCurrent[static_cast<size_t>(i)].get(); }
  std::string Name(int i) const { return Slot(i) ? Slot(i)->name : "(empty)"; }
  // Calls the scroll handler directly, so no frame has to run. The handler gets a zero vector both
  // ways, which leaves the content's position as the only thing that differs between scrolls.
  void ScrollTo(float y) {
    view->content->SetAnchoredPosition({0, y});
    view->OnScrollChange({0, 0});
  }
  engine::Ref<engine::GameObject> list, templ;
  ReuseScrollView* view = nullptr;
};

TEST_F(ReuseScrollViewTest, ObjectsAreMadeOnceAndMoveOneItemAtATimeOrAllAtAJump) {
  // A negative count is taken as an empty list and makes no objects.
  view->Setup(-4, templ.get());
  EXPECT_TRUE(view->arrayCurrent.empty());
  EXPECT_TRUE(view->loopItemList.empty());
  // Three items get three objects, and the content is 3 x 68 = 204 long, so one item takes 68.
  view->Setup(3, templ.get());
  ASSERT_EQ(view->loopItemList.size(), 3u);
  EXPECT_EQ(view->loopItemList[2]->name, "item_2");
  EXPECT_FLOAT_EQ(view->GetContentSize(), 204);
  view->Setup(100, templ.get());
  ASSERT_EQ(view->loopItemList.size(), 10u) << "a second setup that needs more objects makes them";
  EXPECT_FLOAT_EQ(view->GetContentSize(), 6800);

  engine::GameObject* first = Slot(0);
  ASSERT_NE(first, nullptr);
  // Scrolling by one item length frees slot 0. Its object is renamed and placed at 10 x 68 = 680
  // below the top, and the pointer comparison proves it is the same object, not a new one.
  ScrollTo(68);
  EXPECT_EQ(Slot(0), nullptr);
  EXPECT_EQ(Slot(10), first) << "item 0 moves to slot 10";
  EXPECT_EQ(first->name, "item_10");
  EXPECT_FLOAT_EQ(first->transform()->localPosition().y, -680);
  EXPECT_EQ(first->GetComponent<ReuseItemBase>()->Index(), 10);
  ScrollTo(0);
  EXPECT_EQ(Slot(0), first) << "and back";
  EXPECT_EQ(first->name, "item_0");

  // From items 0-9 to 50-59 no slot is shared, so nothing can be carried over one item at a time.
  ScrollTo(68 * 50);
  for (int i = 50; i < 60; ++i) EXPECT_EQ(Name(i), "item_" + std::to_string(i)) << "a jump rebuilds";
  // Starting at 95 would need items up to 104, so the window is held back to 90-99.
  ScrollTo(68 * 95);
  EXPECT_EQ(Name(90), "item_90") << "near the end the last ten";
  EXPECT_EQ(Name(99), "item_99");
  EXPECT_EQ(view->loopItemList.size(), 10u);

  view->Setup(4, templ.get());
  int shown = 0;
  // Active objects are counted, not the list's size, because surplus objects are hidden and stay
  // available for a later setup.
  for (auto& obj : view->loopItemList) shown += obj->activeSelf();
  EXPECT_EQ(shown, 4) << "fewer items hide the surplus";
  EXPECT_TRUE(view->FixFastReload(0) || Slot(0));
  // Emptying the slots by hand leaves all four items without an object. The repair is asked to
  // start at 2, but with so few items it fills from 0, otherwise items 0 and 1 would stay empty.
  view->arrayCurrent.assign(4, {});
  EXPECT_TRUE(view->FixFastReload(2)) << "a broken run with fewer items than objects";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Name(i), "item_" + std::to_string(i)) << "starts from 0";
}

TEST_F(ReuseScrollViewTest, AnAssetSetsEverySettingTheAxisToo) {
  // The axis is stored under the key scrollType but lands in the member type. The item size of 40
  // differs from the 68 seen with a view built in code, so a value that was not read would show.
  auto prefab = engine::Prefab::Parse(R"({"name": "L", "components": [{"type": "RectTransform"},
      {"type": "ReuseScrollView", "scrollType": 1, "horizontalType": 1, "itemSize": 40, "itemGenerate": 4}]})",
                                      "L.prefab.json");
  ASSERT_TRUE(prefab);
  auto go = engine::Instantiate(prefab);
  auto* made = go->GetComponent<ReuseScrollView>().get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->type, ScrollType::Horizontal);
  EXPECT_EQ(made->horizontalType, HorizontalType::RigthToLeft);
  EXPECT_FLOAT_EQ(made->itemSize, 40);
  EXPECT_EQ(made->itemGenerate, 4);
}

TEST_F(ReuseScrollViewTest, AmountsAreFixedOnTheirFirstReadAndShownByTheirUnit) {
  ResNum range;
  // The bounds are given in reverse order and must come out sorted.
  range.Init("8,3");
  EXPECT_EQ(range.min, 3);
  EXPECT_EQ(range.max, 8);
  const int32_t first = range.Num();
  EXPECT_GE(first, 3);
  EXPECT_LE(first, 8);
  // With six possible amounts, a fresh draw on each read would practically never match twenty
  // times in a row.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(range.Num(), first) << "the amount stays fixed";
  EXPECT_THROW(range.Init("x"), std::invalid_argument);

  // Id 302 counts seconds and id 9 minutes, so "90" reads 1m for one and 1h 30m for the other.
  // Leftover seconds are dropped, as are zero minutes: 120 gives "2h". Id 201 is no duration and
  // gets the prefix passed to NumString.
  struct Case {
    int32_t id;
    std::string amount, text;
  } cases[] = {{302, "3600", "1h"}, {302, "5400", "1h 30m"}, {302, "90", "1m"}, {9, "90", "1h 30m"},
               {9, "120", "2h"},    {9, "45", "45m"},       {201, "5", "x5"}};
  for (const auto& c : cases) {
    ResData res;
    res.id = c.id;
    res.num.Init(c.amount);
    EXPECT_EQ(res.NumString("x"), c.text) << c.id << " " << c.amount;
  }
  // The amount is never initialised here, so the id alone decides whether a number is shown.
  ResData removeAds;
  removeAds.id = 700;
  EXPECT_FALSE(removeAds.ShouldShowNum());
  removeAds.id = 701;
  EXPECT_TRUE(removeAds.ShouldShowNum());
  EXPECT_FALSE(DataUtils::IsIdValid(0));
  EXPECT_TRUE(DataUtils::IsIdValid(DataUtils::ComingSoonId));

  auto rectGo = engine::GameObject::Create("Rect");
  auto rect = rectGo->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({100, 40});
  // Widening from 100 to 140 about the middle puts 70 on each side, hence a left edge of -70.
  RectTransformExtensions::SetWidth(*rect, 140);
  EXPECT_FLOAT_EQ(RectTransformExtensions::GetWidth(*rect), 140);
  EXPECT_FLOAT_EQ(rect->offsetMin().x, -70) << "pivot 0.5 widens to both sides";
  rect->SetPivot({0, 0.5f});
  // The left edge is read after the pivot has changed, so the comparison below measures the width
  // change alone.
  const float left = rect->offsetMin().x;
  RectTransformExtensions::SetWidth(*rect, 200);
  EXPECT_FLOAT_EQ(rect->offsetMin().x, left) << "pivot 0 widens to the right only";
  EXPECT_FLOAT_EQ(rect->offsetMax().x - rect->offsetMin().x, 200);
}

TEST_F(ReuseScrollViewTest, TheItemWidgetShowsTheAmountRedWhenThePlayerIsShort) {
  auto reward = engine::GameObject::Create("Reward");
  auto icon = engine::GameObject::Create("Icon");
  icon->transform()->SetParent(reward->transform(), false);
  icon->AddComponent<engine::Image>();
  auto amount = engine::GameObject::Create("AmountText");
  amount->transform()->SetParent(reward->transform(), false);
  auto text = amount->AddComponent<engine::Text>();
  // The colour must be set before the widget is built, because the widget goes back to the colour
  // the text had at construction.
  text->SetColor(engine::Color(0.2f, 0.3f, 0.4f, 1));
  UIItemData widget(reward.get(), "Icon", "", "AmountText");
  // The amount is far more than the test player owns, yet still below the signed 32-bit limit of
  // 2,147,483,647. The last argument turns on the red colour for a shortage.
  widget.SetData(ItemData(201, 2000000000), UIItemData::ValueTextFormat::PlusNumber, true, true);
  EXPECT_EQ(text->text(), "+ 2,000,000,000");
  EXPECT_EQ(text->color(), EColor::NOT_HAS_COINS) << "the player lacks the coins";
  EXPECT_NE(icon->GetComponent<engine::Image>()->sprite(), nullptr);
  // The player is still short, but with the last flag off the red from the call before must be
  // undone.
  widget.SetData(ItemData(201, 2000000000), UIItemData::ValueTextFormat::MultiNumber, false, false);
  EXPECT_EQ(text->text(), "x 2,000,000,000");
  EXPECT_EQ(text->color(), engine::Color(0.2f, 0.3f, 0.4f, 1)) << "without red the construction colour";

  UIItemData nameless(reward.get(), "Icon", "", "");
  // This widget shares the same Text object, so writing its amount of 1 would replace the string
  // left by the other widget.
  nameless.SetData(ItemData(201, 1), UIItemData::ValueTextFormat::OnlyNumber, false, true);
  EXPECT_EQ(text->text(), "x 2,000,000,000") << "no value path: the amount is ignored";
  // The reward object is still alive, so the null comes from the widget letting go of its text.
  widget.Dispose();
  EXPECT_EQ(widget.GetValueText(), nullptr);
}

}  // namespace
}  // namespace ui_testing
