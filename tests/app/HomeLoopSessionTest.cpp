// A new player's first home session in the real game, headless, driven only by taps where things are drawn: the
// first level won, the opening story asking the name, the guide from the first node's bubble through its purchase
// with the won star and its choice to the node's story and back to the level button, the first room finished and its chest paid once, the next room unlocked and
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
#include "home/story/StoryPlayerName.h"
#include "home/story/StorySubSystem.h"
#include "storage/records/StorageMain.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/story/UIYourNameController.h"

namespace {

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;
using halvory::testing::Standing;
using Home::Story::StoryPlayerName;

constexpr int32_t kFirstNode = 10101, kGivenAlong = 10102;
constexpr int32_t kFirstRoom = 1, kNextRoom = 2;
constexpr int32_t kOpeningStory = 1, kBothFirstNodesStory = 3;
constexpr int32_t kBubbleStep = 201010, kChoiceStep = 201012, kConfirmStep = 201013, kLevelStep = 201014;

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

  static bool StepShown(int32_t id) {
    auto* guides = GuideSubSystem::Instance();
    return guides->IsStepShown() && guides->CurGuide() && guides->CurGuide()->id == id;
  }

  // A new player's boot: the guided first level won and home with its star on the bar, the opening story's
  // lines tapped on and the name it asks answered.
  void WinTheFirstLevelAndAnswerTheName() {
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
    EXPECT_EQ(CurrencyUtils::InsUi->shownCoin(), 1) << "the bar counts the star";

    // The first visit home: the room's opening story, its lines tapped on, asks the player's name.
    ASSERT_TRUE(RunUntil([] { return StorySubSystem::Instance()->IsShowing(); }, 60 * 20)) << "no story on the first visit home";
    ASSERT_TRUE(RunUntil([this] {
      if (StorySubSystem::Instance()->IsShowing()) TapWindowOverHomeAway();
      return Open(StorySubSystem::kNameWindow);
    }, 60 * 60)) << "the opening story asked no name";
    EXPECT_TRUE(StoryFinished(kOpeningStory)) << "recorded before its first line: a run ending now does not replay it";
    EXPECT_EQ(StoryPlayerName::Stored(), StoryPlayerName::DefaultName) << "a run ending now keeps a name";
    RunSeconds(0.6f);
    auto* name = dynamic_cast<UIYourNameController*>(UIManager::Instance()->GetOpenedWindowByPath(StorySubSystem::kNameWindow));
    ASSERT_NE(name, nullptr);
    name->NameInput()->SetText("");
    name->NameInput()->Type("Robin");
    ASSERT_TRUE(TapButton(StorySubSystem::kNameWindow, UIYourNameController::kConfirmPath));
    ASSERT_TRUE(RunUntil([] { return !Open(StorySubSystem::kNameWindow); }, 60 * 5)) << "the name window stayed";
    EXPECT_EQ(StoryPlayerName::Stored(), "Robin");

  }
};

// The guide's choice step lights the whole row: whichever of the three styles the player taps is previewed,
// and the guide's confirm keeps that one.
class GuidedFirstChoiceTest : public HomeLoopSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(GuidedFirstChoiceTest, KeepsTheStyleThePlayerTaps) {
  const int slot = GetParam();
  ASSERT_NO_FATAL_FAILURE(WinTheFirstLevelAndAnswerTheName());
  ASSERT_TRUE(RunUntil([] { return StepShown(kChoiceStep); }, 60 * 60)) << "the guide never reached the choice row";
  UIItemGroup* row = Deco()->SelectPanel();
  ASSERT_TRUE(row->IsActive());
  ASSERT_EQ(row->Slots().size(), 3u);
  const std::string path = "SelectUI/SelectFurnituresGroup/FurnituresLayout/FurnitureItem" + std::to_string(slot);
  ASSERT_TRUE(TapButton(UINameConst::UIDecorationMain, path));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(row->Slots()[i]->IsSelected(), i == slot) << "slot " << i;
  ASSERT_NE(row->SelectedItem(), nullptr);
  const std::string chosen = row->SelectedItem()->Id();
  ASSERT_TRUE(RunUntil([] { return StepShown(kConfirmStep); }, 60 * 5)) << "the tap did not take the guide on";
  EXPECT_EQ(InRoom()->FindBuiltNode(kFirstNode)->CurrentItem()->Id(), chosen) << "the room previews the tapped style";
  ASSERT_TRUE(RunUntil([] { return !InRoom()->Data()->SelectedItemIdOrEmpty(kFirstNode).empty() && !Deco()->SelectPanel()->IsActive(); },
                       60 * 20));
  EXPECT_EQ(InRoom()->Data()->SelectedItemIdOrEmpty(kFirstNode), chosen) << "the guide's confirm kept the tapped style";
}

INSTANTIATE_TEST_SUITE_P(Styles, GuidedFirstChoiceTest, ::testing::Values(0, 1, 2));

TEST_F(HomeLoopSessionTest, ANewPlayerDecoratesTheFirstRoomToItsEndEntersTheNextAndAKilledRunLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(WinTheFirstLevelAndAnswerTheName());

  // Then the guide, each step's hole tapped as the player would: the first node's bubble, its purchase with the
  // won star, a choice previewed and kept; the second first node comes along.
  auto stepShown = &HomeLoopSessionTest::StepShown;
  ASSERT_TRUE(RunUntil([&] { return stepShown(kBubbleStep); }, 60 * 20))
      << "the guide pointed at no bubble: " << [] {
           auto* g = GuideSubSystem::Instance();
           std::string stack;
           for (const auto& w : UIManager::Instance()->StackWindows())
             if (w) stack += " " + w->WindowName() + (w->gameObject()->activeInHierarchy() ? "+" : "-");
           return fmt::format("running {}, shown {}, step {}, pending {}, over home {}, masks {}, stack{}, bubble {}",
                              g->IsRunning(), g->IsStepShown(), g->CurGuide() ? g->CurGuide()->id : 0,
                              g->PendingCount(GuideTriggerType::LevelWinBack),
                              WindowOverHome() ? WindowOverHome()->WindowName() : std::string("none"),
                              UITouchMaskController::OutstandingRequests(), stack, BubblePath(kFirstNode)) +
                  fmt::format(", trigger {}, ready {}, story {}, child {}", g->CurGuideTrigger() ? g->CurGuideTrigger()->id : 0,
                              g->CurGuideTrigger() && g->Overlay()->ReadyFor(*g->CurGuideTrigger()),
                              StorySubSystem::Instance()->IsShowing(), Child(UINameConst::UIDecorationMain, BubblePath(kFirstNode)) != nullptr);
         }();
  ASSERT_NE(Deco()->Bubble(kFirstNode), nullptr);
  EXPECT_TRUE(Deco()->Bubble(kFirstNode)->IsActive()) << "the first node shows its bubble";
  ASSERT_TRUE(RunUntil([] { return Owned(kFirstNode); }, 60 * 20)) << "the guide's purchase bought no node";
  EXPECT_EQ(Now().stars, 0) << "the first node costs the first star";
  EXPECT_TRUE(Owned(kGivenAlong)) << "the first node gives the second along";
  ASSERT_TRUE(RunUntil([] { return !InRoom()->Data()->SelectedItemIdOrEmpty(kFirstNode).empty() && !Deco()->SelectPanel()->IsActive(); },
                       60 * 20))
      << "the guide's choice was not kept";

  // The node's story plays with the node given along; its windows tapped on, the guide points at the level.
  ASSERT_TRUE(RunUntil([] { return StorySubSystem::Instance()->IsShowing(); }, 60 * 10)) << "the first node's story did not play";
  ASSERT_TRUE(RunUntil([&] {
    if (!GuideSubSystem::Instance()->IsStepShown()) TapWindowOverHomeAway();
    return stepShown(kLevelStep);
  }, 60 * 60)) << "the guide did not lead back to the level";
  EXPECT_TRUE(StoryFinished(kBothFirstNodesStory)) << "the story of the room's first nodes played";
  EXPECT_EQ(StoryPlayerName::Stored(), "Robin");

  // The guide leads into the next level, won too, its star flown onto the bar on the way home.
  ASSERT_NO_FATAL_FAILURE(WinALevel());
  EXPECT_EQ(CurrencyUtils::InsUi->shownCoin(), Now().stars);

  // The rest of the room bought node by node from the list or a bubble, with the stars it still asks for.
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
  // The last node's story plays first: the room's chest opens once it is over, not over it.
  bool storyShown = false, chestOverStory = false;
  ASSERT_TRUE(RunUntil([&] {
    const bool story = StorySubSystem::Instance()->IsShowing(), chest = Open(UINameConst::RoomChest);
    storyShown = storyShown || story;
    chestOverStory = chestOverStory || (story && chest);
    if (story) TapWindowOverHomeAway();
    return chest;
  }, 60 * 30)) << "the room's chest did not open";
  EXPECT_TRUE(storyShown) << "the last node's story did not play";
  EXPECT_FALSE(chestOverStory) << "the room's chest opened over the last node's story";
  EXPECT_EQ(Now().stars, 0) << "every star went into the room";
  ASSERT_NO_FATAL_FAILURE(TakeTheOpenChests());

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

// The next room as a player meets it after the first: each win brings a star, every piece the stars pay for
// stands under its bubble and is bought there, no piece waits more than three wins, and the room ends in its
// chest.
TEST_F(HomeLoopSessionTest, TheNextRoomIsBoughtFromItsBubblesAFewWinsAPieceToItsChest) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30));
  auto* storage = StorageManager::Instance();
  storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(6);
  Room* first = RoomManager::Instance()->GetRoom(kFirstRoom);
  ASSERT_NE(first, nullptr);
  for (const auto& row : first->Data()->NodeConfigs())
    if (row->node_Type == 1 && !first->Data()->IsNodeOwned(row->id)) first->BuyNode(row->id);
  RoomManager::Instance()->UnLockRoom(kNextRoom);
  UserData::Instance()->SetRes(ResourceId::Coin, 0);
  ASSERT_TRUE(storage->SaveToLocal());
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_TRUE(UntilHomeTakesTaps()) << HomeState();
  if (InRoom()->Id() != kNextRoom) {
    ASSERT_NO_FATAL_FAILURE(EnterFromTheRoomPage(kNextRoom));
  }
  ASSERT_TRUE(UntilHomeTakesTaps()) << HomeState();
  Room* room = InRoom();
  ASSERT_EQ(room->Id(), kNextRoom);

  int wins = 0, waited = 0;
  std::vector<int64_t> bought;
  while (!room->IsAllMainNodesFinished() && wins < 60) {
    // A won level's star, and the bubbles home builds again on the way back.
    ++wins, ++waited;
    UserData::Instance()->SetRes(ResourceId::Coin, Now().stars + 1);
    Deco()->UpdateBubbles();
    RunSeconds(1.2f);
    why.clear();
    for (int64_t node = 0; (node = BuyFromABubble()) != 0;) {
      if (node < 0) continue;
      bought.push_back(node);
      waited = 0;
    }
    ASSERT_LE(waited, 3) << "after win " << wins << " with " << Now().stars << " stars nothing was bought" << why;
  }
  ASSERT_TRUE(room->IsAllMainNodesFinished()) << "left unbought:" << UnownedMainNodes();
  EXPECT_GE(bought.size(), 9u);
  EXPECT_LE(wins, 30) << "the room asks more than a few wins a piece";
  // The last node's story and the room's chest, tapped through as they come; the list's chests opened.
  ASSERT_TRUE(UntilHomeTakesTaps()) << HomeState();
  ASSERT_NO_FATAL_FAILURE(TakeTheOpenChests());
  const RoomRewardJson* finish = HomeDataConfigManager::Instance()->GetRoomFinishRewards(room->ResId());
  ASSERT_NE(finish, nullptr);
  ASSERT_TRUE(UntilHomeTakesTaps()) << HomeState();
  EXPECT_TRUE(room->Data()->HasRoomRewardGain(finish->id)) << "the room's chest was taken";
}

}  // namespace
