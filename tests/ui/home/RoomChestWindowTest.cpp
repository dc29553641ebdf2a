// The room chest reward window and the room finish window: the reward group by reward count, a chest that only
// shows what was granted, its taps and its back key, and a finished room's big chest followed by the finish window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/BoardPixels.h"
#include "economy/CurrencyUtils.h"
#include "engine/ui/Graphic.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "framework/core/UINameConst.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/RoomTesting.h"
#include "ui/RewardTesting.h"
#include "ui/home/roomdecor/UIRoomChestRewardController.h"
#include "ui/home/roomdecor/UIRoomDecorFinishController.h"

namespace ui_testing {
namespace {

// Fixture for both reward windows. Its helpers ask the user data, the window manager and the log
// afresh on each call, so a test compares a reading taken before a step with one taken after it.
class RoomChestWindowTest : public room_testing::RoomTest<RewardTest> {
 protected:
  // Builds count entries of the one resource Diamond with amounts rising from 10, so Rewards(3)
  // holds 10, 11 and 12 and Rewards(0) is empty. As the entries share one resource, Diamonds()
  // alone tells whether any of them was granted.
  static std::vector<ResData> Rewards(size_t count) {
    std::vector<ResData> list(count);
    for (size_t i = 0; i < count; ++i) {
      list[i].id = static_cast<int32_t>(ResourceId::Diamond);
      list[i].num.Init(std::to_string(10 + i));
    }
    return list;
  }
  static int32_t Diamonds() { return UserData::Instance()->GetRes(ResourceId::Diamond); }
  static bool Open(const std::string& path) { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }
  // Counts the direct children that are switched on and hold at least one child, so an active but
  // empty slot does not count. It reads activeSelf, the slot's own switch, because the group
  // itself is still hidden when the test counts its slots.
  static size_t ShownSlots(engine::GameObject* group) {
    size_t n = 0;
    for (int32_t i = 0; i < group->transform()->childCount(); ++i) {
      engine::Transform* slot = group->transform()->GetChild(i);
      if (slot->gameObject()->activeSelf() && slot->childCount() > 0) ++n;
    }
    return n;
  }
  // Adds one for each log line that contains the text, however often the text occurs within that
  // line. The log is not cleared here, so callers take the count before a step and compare it
  // afterwards.
  size_t Lines(const std::string& text) const {
    size_t n = 0;
    for (const auto& [level, line] : gameLog) n += line.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(RoomChestWindowTest, TheRewardCountPicksTheGroupAndTheWindowGrantsNothing) {
  struct Case {
    size_t count;
    const char* group;
    size_t slots;
    bool error;
  };
  // Counts 2, 3 and 8 have a group of their own. The counts 1, 5 and 9 fall back to RewardGroup2
  // and log one error each. With 9 rewards the group shows 8, so the ninth has no slot.
  const Case cases[] = {
      {2, "RewardGroup0", 2, false}, {3, "RewardGroup1", 3, false}, {8, "RewardGroup2", 8, false},
      {1, "RewardGroup2", 1, true},  {5, "RewardGroup2", 5, true},  {9, "RewardGroup2", 8, true},
  };
  EXPECT_EQ(UIRoomChestRewardController::GroupIndex(2), 0);
  EXPECT_EQ(UIRoomChestRewardController::GroupIndex(3), 1);
  EXPECT_EQ(UIRoomChestRewardController::GroupIndex(8), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const int32_t before = Diamonds();
    // The log keeps growing through the loop, so each case measures its own rise: the case of 3
    // expects the earlier count unchanged, the case of 1 expects it plus one.
    const size_t errors = Lines("Unknown room chest rewards count");
    auto* chest = UIRoomChestRewardController::Show(Rewards(c.count), false, nullptr);
    ASSERT_NE(chest, nullptr);
    RunFrames(1);
    ASSERT_NE(chest->ShowObj(), nullptr);
    EXPECT_EQ(chest->ShowObj()->name, c.group);
    EXPECT_FALSE(chest->ShowObj()->activeSelf()) << "hidden until the chest opens";
    EXPECT_EQ(ShownSlots(chest->ShowObj()), c.slots);
    EXPECT_EQ(Lines("Unknown room chest rewards count"), errors + (c.error ? 1u : 0u));
    // Show got false as its second argument, which picks the big box. The tests that pass true
    // look for the small one.
    EXPECT_TRUE(ActiveAt(chest->transform(), UIRoomChestRewardController::kBoxBig));
    EXPECT_FALSE(ActiveAt(chest->transform(), UIRoomChestRewardController::kBox));
    EXPECT_EQ(Diamonds(), before) << "the take granted them; the window only shows them";
    // The next case opens the same path, so this window has to go first. The balance is read once
    // more after the close, to catch a grant made while closing.
    M().CloseWindow(UINameConst::RoomChest, true);
    RunSeconds(0.6f);
    EXPECT_EQ(Diamonds(), before);
  }
}

TEST_F(RoomChestWindowTest, TheFirstTapOpensTheChestTheNextClosesItAndTheCallbackRunsOnceAfter) {
  int calls = 0;
  // The callback holds calls by reference and runs while frames are run below, so calls has to
  // outlive the window. The check inside it fixes the order: the window is off the opened list
  // before the callback runs.
  auto* chest = UIRoomChestRewardController::Show(Rewards(3), true, [&] {
    ++calls;
    EXPECT_FALSE(Open(UINameConst::RoomChest)) << "after the close";
  });
  ASSERT_NE(chest, nullptr);
  RunSeconds(0.5f);
  EXPECT_TRUE(ActiveAt(chest->transform(), UIRoomChestRewardController::kBox));
  TapAt(chest, UIRoomChestRewardController::kTap);
  // No frame is run by the test between the tap and these three checks, so they describe the
  // moment of the tap: the opening has begun, yet nothing is revealed or open.
  EXPECT_FALSE(chest->ShowObj()->activeSelf()) << "the rewards wait for the lid";
  EXPECT_FALSE(chest->IsRevealed());
  EXPECT_FALSE(chest->IsOpen());
  // The chest passes two marks. IsRevealed turns true after kLidSeconds and shows the rewards,
  // while IsOpen follows later, and a tap closes the window only from then on.
  RunSeconds(UIRoomChestRewardController::kLidSeconds);
  EXPECT_TRUE(chest->IsRevealed()) << "the lid opens headless too";
  EXPECT_TRUE(chest->ShowObj()->activeSelf()) << "the rewards show once the lid is off";
  TapAt(chest, UIRoomChestRewardController::kTap);  // a tap during the opening plays it again
  EXPECT_FALSE(chest->IsOpen());
  EXPECT_TRUE(chest->ShowObj()->activeSelf());
  EXPECT_TRUE(Open(UINameConst::RoomChest));
  // The tap during the opening must neither close the window nor hide the rewards again. The
  // opening still has to reach its end within this second, since the next tap counts as a close
  // only if IsOpen is true.
  RunSeconds(1.0f);
  ASSERT_TRUE(chest->IsOpen()) << "the opening ends headless too";
  TapAt(chest, UIRoomChestRewardController::kTap);
  RunSeconds(1.0f);
  EXPECT_FALSE(Open(UINameConst::RoomChest));
  EXPECT_EQ(calls, 1);

  // A player tapping steadily faster than the opening lasts still opens the chest and closes it.
  calls = 0;
  chest = UIRoomChestRewardController::Show(Rewards(3), true, [&] { ++calls; });
  ASSERT_NE(chest, nullptr);
  RunSeconds(0.5f);
  // At most 20 taps 0.3 s apart, six seconds in all, and the loop stops once the window is gone.
  // If each tap restarted the opening from its beginning, IsOpen would never come and the checks
  // after the loop would fail.
  for (int tap = 0; tap < 20 && Open(UINameConst::RoomChest); ++tap) {
    TapAt(chest, UIRoomChestRewardController::kTap);
    RunSeconds(0.3f);
  }
  RunSeconds(1.0f);
  EXPECT_FALSE(Open(UINameConst::RoomChest));
  EXPECT_EQ(calls, 1);
}

// The take grants before the window shows, and the bar follows the wallet's change at once (as the bar's window
// does); the chest holds the bar's stars and coins back until the opened chest shows them, or until it closes.
TEST_F(RoomChestWindowTest, TheBarCountsTheChestsStarsAndCoinsWhenTheOpenedChestShowsThem) {
  auto barObject = engine::GameObject::Create("CurrencyBar");
  // InsUi is shared by the whole program, so the bar is registered here before a chest is shown
  // and taken out again at the end of the test.
  CurrencyUtils::InsUi = barObject->AddComponent<UICurrencyGroupController>();
  auto* bar = CurrencyUtils::InsUi.get();
  auto reward = [](ResourceId id, int32_t n) {
    ResData r;
    r.id = static_cast<int32_t>(id);
    r.num.Init(std::to_string(n));
    return r;
  };
  const std::vector<ResData> rewards{reward(ResourceId::Coin, 3), reward(ResourceId::Diamond, 20)};
  for (bool opened : {true, false}) {
    SCOPED_TRACE(opened ? "opened" : "closed unopened");
    // The first round leaves 8 and 120 in the wallet, so both amounts are set back for the second.
    // The bar is then brought to 5 and 100, the figures it has to hold until the reveal.
    UserData::Instance()->SetRes(ResourceId::Coin, 5);
    UserData::Instance()->SetRes(ResourceId::Diamond, 100);
    bar->UpdateText(TopCurrencyType::Coin, 0);
    bar->UpdateText(TopCurrencyType::Diamond, 0);
    // The grant comes before Show. From here the wallet has 5 + 3 = 8 and 100 + 20 = 120, while
    // the bar is expected to stay at 5 and 100 as long as the chest holds it.
    UserData::Instance()->AddRes(ResourceId::Coin, 3, 0);
    UserData::Instance()->AddRes(ResourceId::Diamond, 20, 0);
    bar->UpdateText(TopCurrencyType::Coin, -1);
    bar->UpdateText(TopCurrencyType::Diamond, -1);
    auto* chest = UIRoomChestRewardController::Show(rewards, true, nullptr);
    ASSERT_NE(chest, nullptr);
    // The wallet's change told again once the chest holds the bar, as the bus delivers it a frame late.
    bar->UpdateText(TopCurrencyType::Coin, -1);
    bar->UpdateText(TopCurrencyType::Diamond, -1);
    EXPECT_EQ(bar->shownDiamond(), 100) << "a late change event shows the coins before the chest";
    RunSeconds(0.5f);
    EXPECT_EQ(bar->shownCoin(), 5) << "the stars wait for the reveal";
    EXPECT_EQ(bar->shownDiamond(), 100) << "the coins wait for the reveal";
    if (opened) {
      TapAt(chest, UIRoomChestRewardController::kTap);
      EXPECT_EQ(bar->shownCoin(), 5) << "the stars wait while the lid lifts";
      // Each amount once, only upwards.
      for (int f = 0, last = bar->shownDiamond(); f < 90; ++f) {
        RunFrames(1);
        // The change event is repeated on each frame of the count. A bar that jumped to the
        // wallet's 120 and then resumed from a lower step would fall below last, and the check
        // stops at that frame.
        bar->UpdateText(TopCurrencyType::Diamond, -1);
        ASSERT_GE(bar->shownDiamond(), last) << "the coin counter went back at frame " << f;
        last = bar->shownDiamond();
      }
      EXPECT_EQ(bar->shownCoin(), 8) << "counted up as the chest shows them";
      EXPECT_EQ(bar->shownDiamond(), 120);
      TapAt(chest, UIRoomChestRewardController::kTap);
    } else {
      // This chest closes without a reveal, so the held amounts have to reach the bar through the
      // close. Otherwise it would stay at 5 and 100 beside a wallet of 8 and 120.
      PressBack();
    }
    RunSeconds(1.0f);
    EXPECT_FALSE(Open(UINameConst::RoomChest));
    EXPECT_EQ(bar->shownCoin(), 8) << "the bar ends at the wallet";
    EXPECT_EQ(bar->shownDiamond(), 120);
  }
  // The bar belongs to this test, so the shared handle is emptied and later code does not find it.
  CurrencyUtils::InsUi = {};
}

TEST_F(RoomChestWindowTest, TheBackKeyClosesTheChestOpenedOrNotAndRunsTheCallbackOnce) {
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened);
    int calls = 0;
    auto* chest = UIRoomChestRewardController::Show(Rewards(2), true, [&] { ++calls; });
    ASSERT_NE(chest, nullptr);
    RunSeconds(0.5f);
    if (opened) {
      TapAt(chest, UIRoomChestRewardController::kTap);
      RunSeconds(1.0f);
      ASSERT_TRUE(chest->IsOpen());
    }
    // The test runs no frames between the two presses, so the second comes while the first close
    // is still under way. It must not run the callback again.
    PressBack();
    PressBack();
    RunSeconds(1.0f);
    EXPECT_FALSE(Open(UINameConst::RoomChest));
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(RoomChestWindowTest, AFinishedRoomShowsItsBigChestThenTheFinishWindowWhichClosesCleanly) {
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  ASSERT_NE(room, nullptr);
  // Rows of node_Type 1 are bought and the others left alone, so the room has to count as finished
  // without them.
  for (const auto& row : room->Data()->NodeConfigs())
    if (row->node_Type == 1) room->Data()->BuyNode(row->id);
  const RoomRewardJson* row = HomeDataConfigManager::Instance()->GetRoomFinishRewards(room->ResId());
  ASSERT_NE(row, nullptr);
  // Sums the amounts by resource, since one resource may stand in several rows: rows of 5 and 10
  // with the same id give 15, and the balance is compared with that sum.
  std::map<int32_t, int32_t> expected;
  for (ResData& r : row->GetRewards())
    expected[r.id] += r.num.Num();
  std::map<int32_t, int32_t> before;
  // Read after the nodes are bought and before the finish, so the difference found later is the
  // chest's reward alone.
  for (auto [id, n] : expected) before[id] = UserData::Instance()->GetRes(static_cast<ResourceId>(id));

  // No frames are run before the balances are read and the chest is looked up, so both the grant
  // and the opening of the window have to happen inside this call.
  room->TryFinishRoom();
  for (auto [id, n] : expected)
    EXPECT_EQ(UserData::Instance()->GetRes(static_cast<ResourceId>(id)), before[id] + n) << "granted at the take: " << id;
  auto* chest = M().GetOpenedWindowByPath<UIRoomChestRewardController>(UINameConst::RoomChest);
  ASSERT_NE(chest, nullptr);
  RunSeconds(0.5f);
  EXPECT_TRUE(ActiveAt(chest->transform(), UIRoomChestRewardController::kBoxBig)) << "the big chest";
  EXPECT_FALSE(Open(UINameConst::RoomFinish)) << "the finish window waits for the chest";
  TapAt(chest, UIRoomChestRewardController::kTap);
  RunSeconds(1.0f);
  TapAt(chest, UIRoomChestRewardController::kTap);
  RunSeconds(1.0f);
  EXPECT_FALSE(Open(UINameConst::RoomChest));
  for (auto [id, n] : expected)
    EXPECT_EQ(UserData::Instance()->GetRes(static_cast<ResourceId>(id)), before[id] + n) << "granted once: " << id;

  // The room opens this window itself once the chest has closed, so the test finds it by its path
  // rather than calling Show.
  auto* finish = M().GetOpenedWindowByPath<UIRoomDecorFinishController>(UINameConst::RoomFinish);
  ASSERT_NE(finish, nullptr);
  engine::Transform* point = finish->transform()->Find(UIRoomDecorFinishController::kPersonPoint);
  ASSERT_NE(point, nullptr);
  ASSERT_EQ(point->childCount(), 1) << "the hero stands at its point";
  auto hero = point->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
  ASSERT_TRUE(hero);
  EXPECT_TRUE(hero->GetCurrentAnimatorStateInfo(0).IsName("HandClap"));
  // The hero is drawn as the story draws him, not as boxes of plain colour.
  for (const auto& image : point->GetChild(0)->gameObject()->GetComponentsInChildren<engine::Image>())
    EXPECT_NE(image->sprite(), nullptr) << image->gameObject()->name << " is a plain box";
  // Its words and hero stand on a drawn panel of their own, not on whatever home shows beneath.
  engine::Transform* panel = finish->transform()->Find("Root/Panel");
  ASSERT_NE(panel, nullptr) << "the window has no panel";
  auto card = panel->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(card);
  EXPECT_NE(card->sprite(), nullptr) << "the panel is a plain box";
  EXPECT_GT(card->color().a, 0.9f) << "the panel lets home show through its words";
  // The rectangle is read as left, bottom, right, top in the sense of lower bounds first: entries
  // 0 and 1 may not be smaller than the panel's, entries 2 and 3 not larger. A part starting at 5
  // on a panel starting at 10 fails.
  const auto onPanel = halvory::testing::ScreenRect(panel);
  for (const char* part : {"Root/Title", "Root/Desc", UIRoomDecorFinishController::kPersonPoint}) {
    const auto r = halvory::testing::ScreenRect(finish->transform()->Find(part));
    EXPECT_TRUE(r[0] >= onPanel[0] && r[1] >= onPanel[1] && r[2] <= onPanel[2] && r[3] <= onPanel[3]) << part << " lies off the panel";
  }
  EXPECT_TRUE(finish->CloseCB) << "the room model gave it a close callback";
  TapAt(finish, UIRoomDecorFinishController::kClose);
  RunSeconds(1.0f);
  EXPECT_FALSE(Open(UINameConst::RoomFinish));

  // A second try finds the chest taken: no window, nothing granted.
  room->TryFinishRoom();
  RunSeconds(0.5f);
  EXPECT_FALSE(Open(UINameConst::RoomChest));
  // Compared with the same starting balances as before, so a second grant would show as before +
  // 2n.
  for (auto [id, n] : expected) EXPECT_EQ(UserData::Instance()->GetRes(static_cast<ResourceId>(id)), before[id] + n);
}

TEST_F(RoomChestWindowTest, TheFinishWindowRunsItsCloseCallbackOnceByButtonOrBackKey) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back);
    int calls = 0;
    auto* finish = UIRoomDecorFinishController::Show([&] {
      ++calls;
      // The window has to leave the opened list before it runs its callback, so that a callback
      // may open the next window.
      EXPECT_FALSE(Open(UINameConst::RoomFinish)) << "after the close";
    });
    ASSERT_NE(finish, nullptr);
    RunSeconds(0.5f);
    if (back) {
      PressBack();
      PressBack();
    } else {
      TapAt(finish, UIRoomDecorFinishController::kClose);
      // The handler is called directly, so a second close request reaches the window in the same
      // step as the tap. No frames may be run in between, as finish has to be still there.
      finish->OnCloseClicked();
    }
    RunSeconds(1.0f);
    EXPECT_FALSE(Open(UINameConst::RoomFinish));
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(RoomChestWindowTest, EveryWindowShowsItsEnglishTextsWithinTheirBoxes) {
  PrepareRoom(1);  // the blueprint's room
  for (const char* path : {"Home/UIRoomChestReward", "Home/UIRoomDecorFinish", "Home/UIBlueprint", "UICameraDebug"}) {
    SCOPED_TRACE(path);
    auto* w = M().OpenWindow(path);
    ASSERT_NE(w, nullptr);
    RunFrames(2);
    for (const auto& text : w->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
      EXPECT_FALSE(text->text().empty());
      EXPECT_EQ(text->text().find("&key."), std::string::npos) << text->text();
      auto* rt = static_cast<engine::RectTransform*>(text->transform());
      // The height is what is checked, with one unit of slack for rounding: a box 40 high accepts
      // a text of 41 and refuses one of 41.5.
      EXPECT_LE(text->preferredHeight(), rt->rect().height + 1.0f) << text->text();
    }
    M().CloseWindow(path, true);
    RunSeconds(1.0f);
  }
}

}  // namespace
}  // namespace ui_testing
