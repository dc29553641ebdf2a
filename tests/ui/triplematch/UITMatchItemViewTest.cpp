// The mode's item cell: a counted item shows its count, a timed ticket its tags and duration, and a timed
// row without its seconds does not read past its list; the cell's flight carries its count, and a count of 0
// flies nothing.
#include <gtest/gtest.h>

#include "economy/ItemBarModel.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/core/GameObject.h"
#include "framework/utils/CommonUtilsTime.h"
#include "storage/StorageTestSupport.h"
#include "tests/ui/triplematch/RecordingItemTop.h"
#include "ui/triplematch/UITMatchItemView.h"

namespace {

// Builds a cell by hand from named children, puts the view on it and drives it through Show, then
// reads the result back from the same children by path. The view writes into the objects SetUp
// made, so a test sees what a player would see: which children are active and what their texts
// say. The last test also swaps the shared fly model's top bar for a recorder, which has to be
// undone before the test returns.
class UITMatchItemViewTest : public storage_testing::StorageTest {
 protected:
  // The children are attached before the view is added, so they are in place however early the
  // component looks for them. The item table is loaded first because Show passes nothing but an id
  // and a count.
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    ItemModel::Instance()->InitCfg();
    cell = engine::GameObject::Create("Cell");
    Child(cell.get(), "Icon")->AddComponent<engine::Image>();
    Child(cell.get(), "NumberText")->AddComponent<engine::Text>();
    for (const char* name : {"InfiniteTag", "Countless", "NumBg"}) Child(cell.get(), name);
    Child(Child(cell.get(), "TagImage"), "NumberText")->AddComponent<engine::Text>();
    view = cell->AddComponent<UITMatchItemView>().get();
  }
  // The returned pointer does not own the object: the local handle ends with the call, and the
  // object lives on through its parent. Parenting therefore has to happen before the return.
  static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    auto go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go.get();
  }
  // Reads the object's own flag, so a child of a hidden parent can still count as shown. The path
  // must exist, since the result of Find is used unchecked.
  bool Shown(const char* path) const { return cell->transform()->Find(path)->gameObject()->activeSelf(); }
  std::string Text(const char* path) const {
    return cell->transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text();
  }
  void Show(int32_t id, int32_t cnt) {
    TMatchItemViewParam param;
    param.data = {id, cnt};
    view->Refresh(param);
  }
  engine::Ref<engine::GameObject> cell;
  UITMatchItemView* view = nullptr;
};

TEST_F(UITMatchItemViewTest, ACountedItemShowsItsCountAndATimedTicketItsTagsAndDuration) {
  Show(50010, 5);
  EXPECT_EQ(Text("NumberText"), "5");
  EXPECT_TRUE(Shown("NumBg"));
  EXPECT_FALSE(Shown("InfiniteTag"));
  EXPECT_FALSE(Shown("TagImage"));

  Show(50020, 1);  // 30 min of unlimited tickets
  EXPECT_TRUE(Shown("InfiniteTag"));
  EXPECT_TRUE(Shown("TagImage"));
  EXPECT_TRUE(Shown("Countless"));
  EXPECT_EQ(Text("NumberText"), "x1");
  // The formatter takes milliseconds: 30 minutes are 1800 s, hence 1800 * 1000.
  EXPECT_EQ(Text("TagImage/NumberText"), CommonUtils::FormatPropItemTime(1800 * 1000, false));

  // The reward windows' cells have no tag: the number itself reads the time.
  auto bare = engine::GameObject::Create("BareCell");
  Child(bare.get(), "Icon")->AddComponent<engine::Image>();
  auto number = Child(bare.get(), "NumberText")->AddComponent<engine::Text>();
  TMatchItemViewParam param;
  param.data = {50021, 1};  // an hour of unlimited tickets
  bare->AddComponent<UITMatchItemView>()->Refresh(param);
  EXPECT_EQ(number->text(), CommonUtils::FormatPropItemTime(3600 * 1000, false));
  EXPECT_NE(number->text(), "x1");
}

TEST_F(UITMatchItemViewTest, ATimedRowWithoutItsSecondsReadsAsNone) {
  Quenlow::Config::Game::ItemConfig row;
  row.Id = 50099;
  row.Type = 100;
  // One entry stands in the list, so there is no second one to take a duration from; the text
  // expected below is that of 0 ms.
  row.Param = {50014};
  ItemModel::Instance()->InitCfg({row});
  Show(50099, 1);
  EXPECT_EQ(Text("NumberText"), CommonUtils::FormatPropItemTime(0, false));
}

TEST_F(UITMatchItemViewTest, TheCellFliesItsCountToTheRegisteredCounterAndACountOfZeroFliesNothing) {
  auto* fly = ItemFlyModel::Instance();
  auto topGo = engine::GameObject::Create("UIItemTop");
  auto top = topGo->AddComponent<RecordingItemTop>();
  // From here the flights land in the recorder's list instead of being animated. The fly model is
  // a singleton and outlives this test.
  fly->UIItemTop = top;
  auto counter = engine::GameObject::Create("Counter");
  int before = 0;
  // The callback writes to a local by reference, so it must be unregistered before the test
  // returns. The same transform and owner are passed again to remove it.
  fly->RegisterFlyTo(50010, counter->transform(), this, nullptr, nullptr, [&](int32_t n) { before += n; });

  Show(50010, 0);
  view->Fly();
  EXPECT_TRUE(top->flights.empty()) << "nothing to fly: done at once";
  EXPECT_EQ(before, 0);

  Show(50010, 3);
  view->Fly();
  ASSERT_EQ(top->flights.size(), 1u);
  EXPECT_EQ(top->flights[0].count, 3);
  EXPECT_EQ(top->flights[0].from, cell->transform());
  EXPECT_EQ(top->flights[0].to, counter->transform());
  // The counter's callback receives the whole count of 3 in step with the flight, with no frame
  // run in between.
  EXPECT_EQ(before, 3);
  fly->UnregisterFlyTo(50010, counter->transform(), this);
  fly->UIItemTop = nullptr;
}
}  // namespace
