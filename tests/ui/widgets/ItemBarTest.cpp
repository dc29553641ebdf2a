// The item bar: count and time texts, the count animation around flights and update events, the
// infinite-lives display, clicks bound once, and registrations held exactly while a record is bound.
#include <gtest/gtest.h>

#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "config/ResUtil.h"
#include "framework/utils/CommonUtilsTime.h"
#include "ui/RewardTesting.h"
#include "ui/triplematch/UIOutLivesController.h"
#include "ui/UIManager.h"
#include "ui/widgets/ItemBar.h"
#include "services/LocalizationManager.h"
#include "support/LocaleTesting.h"
#include "tests/ui/TextFitTesting.h"

namespace {

using ui_testing::kNow;
using ui_testing::RewardTest;

class ItemBarTest : public RewardTest {
 protected:
  ItemBar* Load(int32_t id, bool addBtn = false, std::function<void()> onAdd = nullptr, int32_t defaultValue = -1) {
    auto* bar = ItemBar::LoadItemBar(WidgetRoot(),
                                     std::make_shared<ItemBar::Data>(id, addBtn, true, std::move(onAdd), defaultValue));
    RunFrames(1);
    return bar;
  }
  static std::string Shown(ItemBar* bar) { return bar->txtNum->text(); }
  static void Update(int32_t id, int32_t delta, int32_t count) {
    Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::ItemUpdateEvent>(id, delta, count));
  }
};

TEST_F(ItemBarTest, LivesShowCountOverMaximumAndCoinsShowGroupSeparators) {
  SetItem(50002, 3);
  SetItem(50001, 12345);
  auto* lives = Load(50002);
  auto* coins = Load(50001);
  ASSERT_NE(lives, nullptr);
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(Shown(lives), "3/5");
  EXPECT_EQ(Shown(coins), "12,345");
  EXPECT_FLOAT_EQ(lives->rectBg->rect().width, ItemBar::kBarWidth);
  EXPECT_EQ(lives->imgIcon->sprite(), ResUtil::GetIcon(50002));
  ASSERT_NE(ResUtil::GetIcon(50002), nullptr);
}

TEST_F(ItemBarTest, InfiniteLivesShowTheTimeLeftAndTheCountReturnsWithinASecondOfTheEnd) {
  SetItem(50002, 3, kNow + 90000);
  auto* bar = Load(50002);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Shown(bar), CommonUtils::GetLimitTimeNumText(90));
  EXPECT_TRUE(bar->isInfinity);
  EXPECT_EQ(bar->imgIcon->sprite(), ResUtil::GetIcon(50029));
  EXPECT_NE(ResUtil::GetIcon(50029), ResUtil::GetIcon(50002));
  EXPECT_TRUE(bar->imgInfinity->gameObject()->activeSelf());
  EXPECT_FALSE(bar->btnAdd->activeSelf()) << "no add button while a countdown runs";

  RunSeconds(90.0f, 0.25f);
  RunSeconds(1.0f);
  EXPECT_EQ(Shown(bar), "3/5");
  EXPECT_FALSE(bar->isInfinity);
  EXPECT_EQ(bar->imgIcon->sprite(), ResUtil::GetIcon(50002));
  EXPECT_FALSE(bar->imgInfinity->gameObject()->activeSelf());
}

// The unlimited tickets' time left is drawn whole in every language, from a minute to a day, and the count that
// follows it is back in its own box.
TEST_F(ItemBarTest, TheTimeLeftFitsTheCounterInEveryLanguage) {
  halvory::testing::LoadShippedLocaleTables();
  for (const char* language : {"en", "de", "fr", "pt", "es"}) {
    if (LocalizationManager::Instance()->GetCurrentLocale() != language) {
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(language));
    }
    for (int64_t seconds : {59, 3599, 5879, 35999, 86399}) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(seconds));
      SetItem(50002, 3, kNow + seconds * 1000 + 500);
      auto* bar = Load(50002);
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(Shown(bar), CommonUtils::GetLimitTimeNumText(static_cast<int32_t>(seconds)));
      EXPECT_EQ(ui_testing::Misfit(*bar->txtNum), "") << Shown(bar);
      engine::DestroyImmediate(bar->gameObject());
    }
  }
  SetItem(50002, 3);
  auto* bar = Load(50002);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Shown(bar), "3/5");
  EXPECT_EQ(ui_testing::Misfit(*bar->txtNum), "");
}

TEST_F(ItemBarTest, ACountMovesToItsTargetInHalfASecondAndNeverPastTheCountAtTheFlightsStart) {
  SetItem(50001, 110);  // the economy has already added the 10 in flight
  auto* bar = Load(50001, false, nullptr, 100);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Shown(bar), "100");
  auto* reg = ItemFlyModel::Instance()->LatestFlyTo(50001);
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->transform.get(), bar->imgIcon->transform());
  reg->beforeFly(10);
  reg->onArrive();
  reg->onFly(25);  // more than was in flight: held at the count the item had
  RunSeconds(0.25f);
  EXPECT_GT(bar->num, 100);
  EXPECT_LT(bar->num, 110);
  RunSeconds(0.3f);
  EXPECT_EQ(Shown(bar), "110");

  // An update event during a flight drops the withheld amount and goes straight to the event's count.
  reg->beforeFly(40);
  EXPECT_EQ(bar->tDelayAddNum, 40);
  Update(50001, 40, 150);
  RunFrames(1);
  EXPECT_EQ(bar->tDelayAddNum, 0);
  RunSeconds(0.6f);
  EXPECT_EQ(Shown(bar), "150");

  // A spend leaves the bar counting down.
  ItemFlyModel::Instance()->LatestFlyOut(50001)->onFly(-50);
  RunSeconds(0.6f);
  EXPECT_EQ(Shown(bar), "100");

  // A default value shows once; the next refresh shows the real count.
  bar->data->DefaultValue = 7;
  bar->Refresh();
  EXPECT_EQ(Shown(bar), "7");
  bar->Refresh();
  EXPECT_EQ(Shown(bar), "110");
}

TEST_F(ItemBarTest, LivesUpdatesOfAnyLivesItemReachTheLivesBar) {
  SetItem(50002, 2);
  auto* bar = Load(50002);
  ASSERT_NE(bar, nullptr);
  Update(50029, 1, 4);  // another item of the lives kind
  RunSeconds(0.6f);
  EXPECT_EQ(Shown(bar), "4/5");
  Update(50001, 1, 1);  // not a lives item
  RunSeconds(0.6f);
  EXPECT_EQ(Shown(bar), "4/5");
}

TEST_F(ItemBarTest, AClickRunsOnceHoweverOftenTheBarIsRefreshed) {
  SetItem(50001, 5);
  int clicks = 0;
  auto* bar = Load(50001, true, [&] { ++clicks; });
  ASSERT_NE(bar, nullptr);
  for (int i = 0; i < 3; ++i) bar->SetData(std::make_shared<ItemBar::Data>(50001, true, true, [&] { ++clicks; }));
  RunFrames(1);
  TapAt(bar->transform(), "BgImage/textCount");
  EXPECT_EQ(clicks, 1);

  bar->SetData(std::make_shared<ItemBar::Data>(50001, false, true, [&] { ++clicks; }));
  RunFrames(1);
  TapAt(bar->transform(), "BgImage/textCount");
  EXPECT_EQ(clicks, 1) << "a bar without the add button is not clickable";
}

TEST_F(ItemBarTest, TheLivesClickOpensTheOutOfLivesWindowOnlyWhenLivesAreMissing) {
  struct Case {
    int32_t id, count;
    uint64_t endMs;
    bool outOfLives, store;
  };
  const std::vector<Case> cases = {
      {50002, 3, 0, true, false},
      {50002, 5, 0, false, false},
      {50002, 0, kNow + 60000, false, false},  // infinite lives run
      {50001, 10, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " x " + std::to_string(c.count));
    gameLog.clear();
    SetItem(c.id, c.count, c.endMs);
    auto* bar = Load(c.id, true);
    ASSERT_NE(bar, nullptr);
    bar->OnAddClick();
    auto* outOfLives = UIManager::Instance()->GetOpenedWindowByPath(UIOutLivesController::Path);
    EXPECT_EQ(outOfLives != nullptr, c.outOfLives);
    if (outOfLives) UIManager::Instance()->CloseWindow(UIOutLivesController::Path, true);
    // The shop window has no asset yet: an attempt shows as the manager's failure line.
    EXPECT_EQ(GameLogContains("TMatch/UITMatchShop/Prefabs/UIShopMain"), c.store);
    engine::DestroyImmediate(bar->gameObject());
  }
}

TEST_F(ItemBarTest, RegistrationsExistExactlyWhileARecordIsBound) {
  SetItem(50002, 1);
  auto* fly = ItemFlyModel::Instance();
  auto* bar = Load(50002);
  ASSERT_NE(bar, nullptr);
  // The lives bar takes the flights of every lives item: 50002, 50029 and the two that extend 50002.
  EXPECT_EQ(fly->FlyToCount(), 4u);
  EXPECT_EQ(fly->FlyOutCount(), 4u);
  for (int32_t id : {50002, 50020, 50021, 50029}) EXPECT_NE(fly->LatestFlyTo(id), nullptr) << id;
  bar->SetData(std::make_shared<ItemBar::Data>(50002));
  EXPECT_FALSE(LogContains("already registered"));
  bar->Refresh();  // registers again: the fly model refuses each and says so, holding one of each
  EXPECT_EQ(fly->FlyToCount(), 4u);
  EXPECT_EQ(fly->FlyOutCount(), 4u);
  EXPECT_TRUE(LogContains("Register item fly to failed! Cause transform already registered!"));

  bar->SetData(nullptr);
  EXPECT_EQ(fly->FlyToCount(), 0u);
  EXPECT_EQ(fly->FlyOutCount(), 0u);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  Update(50002, 1, 2);
  RunFrames(2);  // an unbound bar ignores its item's events

  bar->SetData(std::make_shared<ItemBar::Data>(50001));
  EXPECT_EQ(fly->FlyToCount(), 1u);
  engine::DestroyImmediate(bar->gameObject());
  EXPECT_EQ(fly->FlyToCount(), 0u);
  Update(50001, 1, 2);
  RunFrames(2);  // nor does a destroyed one
  EXPECT_FALSE(GameLogContains("not registered"));
}

}  // namespace
