// A new player's first home session in the real game, headless, driven only by taps where things are drawn: the
// first levels won and their stars flown home, the first node bought with a star and its choice previewed and
// confirmed, the room's first story played, the first room finished and its chest paid once, the next room unlocked and
// entered from the room page; then a run on the same data killed at a random moment while it decorates, and
// the restart finds every room, node, choice, star, coin and level as saved.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "analytics/QLBI.h"
#include "app/HomeLoop.h"
#include "economy/CurrencyUtils.h"
#include "engine/platform/Prefs.h"
#include "framework/utils/ResData.h"
#include "home/decoration/DecorationPurchase.h"
#include "storage/records/StorageMain.h"
#include "ui/home/UIHomePageParts.h"

namespace {

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;
using halvory::testing::Standing;

constexpr int32_t kFirstNode = 10101;
constexpr int32_t kFirstRoom = 1, kNextRoom = 2;
constexpr int32_t kBothFirstNodesStory = 3;

bool StoryFinished(int32_t id) {
  return StorageManager::Instance()->GetStorage<StorageMain>()->StoryData().FinishedStoryTrigger().Contains(id);
}

class HomeLoopSessionTest : public halvory::testing::HomeLoop {
 protected:
  // The room page from the page bar, and a tap on the room's enter button.
  void EnterFromTheRoomPage(int32_t roomId) {
    auto* bar = UIMainGroupController::Instance->BottomSlider();
    ASSERT_NE(bar, nullptr);
    TapMiddleOf(bar->transform()->Find(UIMainSlideBottom::ButtonPaths[0]));
    RunSeconds(1.0f);
    auto* page = UIChooseRoomPart::Instance.get();
    ASSERT_NE(page, nullptr) << "no room page";
    for (const auto& row : page->Rooms())
      if (row->RoomID() == roomId) {
        engine::Transform* enter = row->gameObject()->transform()->Find("NormalGroup/ButtonView/Root");
        ASSERT_TRUE(enter && enter->gameObject()->activeInHierarchy()) << "room " << roomId << " shows no enter button";
        TapMiddleOf(enter);
      }
    ASSERT_TRUE(RunUntil([&] { return InRoom() && InRoom()->Id() == roomId && InRoom()->IsCurrentRoomReady(); }, 60 * 20))
        << "room " << roomId << " was not entered";
  }

  // A fresh process over the same data folder boots and lands home.
  void Restart() {
    ASSERT_TRUE(StorageManager::Instance()->WaitForSaves());
    NewProcessOnTheSameData();
    ASSERT_TRUE(LandHome()) << "the restart did not land home";
  }

  // In a child process over the same data: the game boots home and buys the current room's open nodes one by
  // one through the purchase model, saving each, until the parent kills it at a random moment after `ready`.
  pid_t StartDecoratingChild() {
    StorageManager::Instance()->WaitForSaves();
    engine::Prefs::Close();
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      NewProcessOnTheSameData();
      if (LandHome()) {
        char byte = 1;
        (void)!write(fds[1], &byte, 1);
        for (int round = 0; round < 200; ++round)
          for (const auto& row : InRoom()->Data()->NodeConfigs()) {
            if (Owned(row->id) || !InRoom()->Data()->IsNodeUnlocked(row->id)) continue;
            if (DecorationPurchase::BuyWithPrice(InRoom(), row->id)) InRoom()->UpdateCurrentSuggestNode();
          }
        StorageManager::Instance()->WaitForSaves();
      }
      _exit(0);  // no goodbye commit: only what the run committed counts
    }
    close(fds[1]);
    char byte = 0;
    const bool ready = pid > 0 && read(fds[0], &byte, 1) == 1;
    close(fds[0]);
    if (pid > 0 && !ready) waitpid(pid, nullptr, 0);
    return ready ? pid : -1;
  }
};

TEST_F(HomeLoopSessionTest, ANewPlayerDecoratesTheFirstRoomToItsEndEntersTheNextAndAKilledRunLosesNothing) {
  MatchGame::MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the first level never took taps";
  ListenForResults();

  // The guided first level, won, and home with its star on the bar (the boot started it, so no reward flight
  // is armed; the levels started from home fly theirs).
  PlayToEnd(board, false);
  ASSERT_EQ(wins, 1);
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIGameSuccess); }, 60 * 30));
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                       !Open(UINameConst::UIGameSuccess); },
                       60 * 5));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::Home && CurrencyUtils::InsUi; }, 60 * 20)) << "no home";
  RunSeconds(1.2f);
  ASSERT_EQ(Now().stars, 1) << "the first win brings one star";
  EXPECT_EQ(CurrencyUtils::InsUi->shownCoin, 1) << "the bar counts the star";

  // The tutorial leads from home into the next level, won too, its star flown onto the bar on the way home;
  // then more until the first node's price is won.
  ASSERT_NO_FATAL_FAILURE(WinALevel());
  EXPECT_EQ(CurrencyUtils::InsUi->shownCoin, Now().stars);
  const int32_t price = HomeDataConfigManager::Instance()->GetRoomNode(kFirstNode)->CoinPrice();
  while (Now().stars < price) ASSERT_NO_FATAL_FAILURE(WinALevel());
  ASSERT_TRUE(UntilHomeTakesTaps()) << "home never took taps after the wins";
  const int32_t starsBefore = Now().stars;

  // The first node from the decoration list: the stars fly to its row, and its first choice is previewed and
  // confirmed.
  UIRoomDecorController* list = OpenTheList();
  ASSERT_NE(list, nullptr) << "the area button opened no decoration list";
  bool listed = false;
  for (const auto& item : list->Items()) listed = listed || item->Data().id == kFirstNode;
  ASSERT_TRUE(listed) << "the first node is not for sale";
  TapButton(UINameConst::UINodesPanel, UIRoomDecorController::kClose);
  int64_t bought = 0;
  ASSERT_NO_FATAL_FAILURE(bought = BuyCheapestFromTheList());
  ASSERT_EQ(bought, kFirstNode) << "the cheapest node is the first";
  EXPECT_EQ(Now().stars, starsBefore - price) << "the node is bought with the won stars";

  // More levels won, and the rest of the room bought with the stars it asks for (the ladder's wins bring
  // fewer), node by node from the list or a bubble; the second first node plays the room's first story.
  ASSERT_NO_FATAL_FAILURE(WinALevel());
  ASSERT_TRUE(UntilHomeTakesTaps());
  UserData::Instance()->SetRes(ResourceId::Coin, StarsTheRoomStillNeeds());
  const int32_t goldBefore = Now().gold;
  Room* room = InRoom();
  ASSERT_EQ(room->Id(), kFirstRoom);
  for (int step = 0; step < 30 && !room->IsAllMainNodesFinished(); ++step) {
    int64_t node = 0;
    ASSERT_NO_FATAL_FAILURE(node = BuyCheapestFromTheList());
    if (node == 0) {
      ASSERT_NO_FATAL_FAILURE(node = BuyFromABubble());
    }
    if (node == 0 && LeaveTheHostLayer()) node = -1;
    if (node == 0) break;
  }
  ASSERT_TRUE(room->IsAllMainNodesFinished()) << "left unbought:" << UnownedMainNodes() << "; " << why;
  EXPECT_EQ(Now().stars, 0) << "every star went into the room";
  ASSERT_NO_FATAL_FAILURE(TakeTheOpenChests());
  EXPECT_TRUE(StoryFinished(kBothFirstNodesStory)) << "the story of the room's first nodes played";

  // The finished room's chest paid once, and the windows over home tapped away.
  const RoomRewardJson* finish = HomeDataConfigManager::Instance()->GetRoomFinishRewards(room->ResId());
  ASSERT_NE(finish, nullptr);
  ASSERT_TRUE(UntilHomeTakesTaps()) << "home never came back after the room was finished";
  EXPECT_TRUE(room->Data()->HasRoomRewardGain(finish->id)) << "the room's chest was taken";
  // Every chest the room gave paid its gold once, less the gold the gold-priced nodes cost.
  int32_t expectedGold = goldBefore;
  size_t chestGrants = 0;
  std::vector<RoomRewardJson> chests = HomeDataConfigManager::Instance()->GetRoomNodesRewards(room->ResId()).value_or(
      std::vector<RoomRewardJson>{});
  chests.push_back(*finish);
  for (const RoomRewardJson& chest : chests)
    if (room->Data()->HasRoomRewardGain(chest.id))
      for (ResData r : chest.GetRewards()) {
        ++chestGrants;
        if (r.id == static_cast<int32_t>(ResourceId::Diamond)) expectedGold += static_cast<int32_t>(r.num.Num());
      }
  for (const auto& row : room->Data()->NodeConfigs())
    if (Owned(row->id) && row->id != kFirstNode)
      if (auto cost = row->GetCost(); cost && cost->ToResource() == static_cast<int32_t>(ResourceId::Diamond))
        expectedGold -= cost->cost;
  EXPECT_EQ(Now().gold, expectedGold);
  auto chestChanges = [] {
    size_t n = 0;
    for (const SentItemChange& c : QLBI::SentItemChanges())
      n += c.reason == static_cast<int32_t>(ItemChangeReason::NodeChest) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(chestChanges(), chestGrants) << "each chest's rewards were granted once";
  room->TryFinishRoom();
  EXPECT_EQ(chestChanges(), chestGrants) << "a second finish pays nothing";
  ASSERT_TRUE(UntilHomeTakesTaps());

  // The next room: the area button's unlock, the new-area window's button, and the room page enters it.
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIMainGroup, "Root/BottomButtonGroup/ButtonArea/RootUnlock") &&
                                       Open(UINameConst::UIUnlockNewRoom); },
                       60 * 5))
      << "the finished room offers no next room";
  RunSeconds(0.6f);
  ASSERT_TRUE(TapButton(UINameConst::UIUnlockNewRoom, UINewAreaController::kUnlock));
  ASSERT_TRUE(RunUntil([] { return RoomManager::Instance()->IsRoomUnlocked(kNextRoom) && !Open(UINameConst::UIUnlockNewRoom); },
                       60 * 20))
      << "the new-area window did not unlock the next room";
  ASSERT_TRUE(UntilHomeTakesTaps());
  if (InRoom()->Id() != kNextRoom) {
    ASSERT_NO_FATAL_FAILURE(EnterFromTheRoomPage(kNextRoom));
  }
  ASSERT_TRUE(UntilHomeTakesTaps());
  ASSERT_NO_FATAL_FAILURE(EnterFromTheRoomPage(kFirstRoom));
  ASSERT_TRUE(UntilHomeTakesTaps());
  ASSERT_NO_FATAL_FAILURE(EnterFromTheRoomPage(kNextRoom));
  ASSERT_TRUE(UntilHomeTakesTaps());

  // A restart finds the player where they stand.
  const Standing saved = Stands();
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(Stands(), saved);
  EXPECT_EQ(InRoom()->Id(), kNextRoom);

  // Runs that decorate the next room, each killed at a random moment: what the killed run saved it saved whole
  // (every star it spent is in a node it kept), and the rest is as before.
  UserData::Instance()->SetRes(ResourceId::Coin, 120);
  ASSERT_TRUE(StorageManager::Instance()->SaveToLocal());
  Standing rich = Stands();
  std::mt19937 rng(57);
  for (int round = 0; round < 3; ++round) {
    const pid_t pid = StartDecoratingChild();
    ASSERT_GT(pid, 0) << "round " << round << ": the child never landed home";
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    NewProcessOnTheSameData();
    ASSERT_TRUE(LandHome()) << "round " << round;
    Standing now = Stands();
    int32_t spentStars = 0, spentGold = 0;
    for (const auto& [id, item] : now.rooms[kNextRoom]) {
      if (rich.rooms.at(kNextRoom).count(id)) continue;
      const auto cost = HomeDataConfigManager::Instance()->GetRoomNode(static_cast<int32_t>(id))->GetCost();
      if (!cost) continue;
      if (cost->ToResource() == static_cast<int32_t>(ResourceId::Diamond)) spentGold += cost->cost;
      if (cost->ToResource() == static_cast<int32_t>(ResourceId::Coin)) spentStars += cost->cost;
    }
    EXPECT_EQ(now.stars + spentStars, rich.stars) << "round " << round;
    EXPECT_EQ(now.gold + spentGold, rich.gold) << "round " << round;
    now.stars = rich.stars, now.gold = rich.gold;
    now.rooms[kNextRoom] = rich.rooms.at(kNextRoom);
    EXPECT_EQ(now, rich) << "round " << round;
    // The next round starts from this one's standing.
    UserData::Instance()->SetRes(ResourceId::Coin, 120);
    ASSERT_TRUE(StorageManager::Instance()->SaveToLocal());
    rich = Stands();
  }
}

}  // namespace
