// The decoration screen's node taps without a window, by the decoration window's cases: a bubble buys its node
// with stars and the first choice follows, too few stars show the lack and change nothing, a free node is bought
// by one tap, an auto-installed node shows its item and lets the mail follow its story (at once when the story
// ends as it starts), a node sold by videos opens its row at once, an owned node opens its row with a way out, a
// locked node shows its tip, and a tap while a row is open is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/QLBI.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "framework/core/CoroutineManager.h"
#include "home/Room.h"
#include "home/RoomData.h"
#include "home/RoomItem.h"
#include "home/RoomManager.h"
#include "home/RoomNode.h"
#include "home/decoration/DecorationTapFlow.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;

namespace {

using Status = DecorationTapFlow::DecoStatus;
constexpr int32_t kNode = 10101;   // the room's first node: three choices
constexpr int32_t kLocked = 10108;  // locked at the start

// Every look the flow asks for, in order.
struct RecordingView : DecorationTapView {
  std::vector<std::string> calls;
  std::vector<int32_t> lacks;
  bool isNodeBuy = false, showClose = false;
  void HideBubbles() override { calls.push_back("HideBubbles"); }
  void ShowChoice(const std::shared_ptr<TableRoom_Node>& row, bool nodeBuy, bool close) override {
    calls.push_back("ShowChoice " + std::to_string(row->id));
    isNodeBuy = nodeBuy;
    showClose = close;
  }
  void ShowPurchase(const std::shared_ptr<TableRoom_Node>& row) override {
    calls.push_back("ShowPurchase " + std::to_string(row->id));
  }
  void HidePurchase() override { calls.push_back("HidePurchase"); }
  void ShowLocked() override { calls.push_back("ShowLocked"); }
  void ShowLack(int32_t id) override { lacks.push_back(id); }
  void HideHomeButtons() override { calls.push_back("HideHomeButtons"); }
  void ShowHomeButtons() override { calls.push_back("ShowHomeButtons"); }
  void ClearChoice() override { calls.push_back("ClearChoice"); }
  void CancelChoice() override { calls.push_back("CancelChoice"); }
  void ResetChoice() override { calls.push_back("ResetChoice"); }
  void NewMarksCleared(int64_t id) override { calls.push_back("NewMarksCleared " + std::to_string(id)); }
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

// A story window that keeps its chain open until the test ends it.
struct HeldDialogue : Home::Story::IStoryDialogue {
  std::vector<int32_t> started;
  void StartStory(const StoryDataConfig& row) override {
    started.push_back(row.id);
    StorySubSystem::Instance()->SetIsShowing(true);
  }
  static void End(int32_t id) {
    StorySubSystem::Instance()->SetIsShowing(false);
    StorySubSystem::Instance()->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(id));
  }
};

class DecorationTapFlowTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    Framework::CoroutineManager::Instance()->Init();
    InitManager();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    HomeDataConfigManager::Instance()->InitConfigs();
    nlohmann::json story = nlohmann::json::array({nlohmann::json{{"id", 1}, {"next_id", 0}, {"triggerType", 2},
                                                               {"triggerParam", std::to_string(kNode)}, {"npc_id", 1},
                                                               {"en", "story_3"}, {"stepFinishActionType", 0}}});
    nlohmann::json npc = nlohmann::json::array({nlohmann::json{{"npcid", 1}, {"spine_name", "npc"}}});
    StoryDataConfigManager::Instance()->InitConfigsFromText(nlohmann::json{{"story", story}, {"npc", npc}}.dump());
    dialogue = std::make_shared<HeldDialogue>();
    StorySubSystem::Instance()->SetDialogue(dialogue);
    StorySubSystem::Instance()->InitStoryTrigger();
    auto camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    engine::Camera::SetScreenSize(1080, 1920);
    RoomManager::Instance()->InitStorage();
    // As in the window's cases: a node of several prices, priced at several stars.
    Row(kNode)->node_Constraint.push_back(-6);
    Row(kNode)->price = 10;
    bool ready = false;
    RoomManager::Instance()->PrepareRoom(1, [&] { ready = true; });
    RunFrames(10);
    ASSERT_TRUE(ready);
    flow = std::make_unique<DecorationTapFlow>(
        view, DecorationTapShell{[this](bool hold) { held += hold ? 1 : -1; }, [this] { ++hostFocused; },
                                 [this] { ++mailOpened; }});
  }
  void TearDown() override {
    flow.reset();
    StorageTest::TearDown();
  }
  static std::shared_ptr<TableRoom_Node> Row(int32_t id) { return HomeDataConfigManager::Instance()->GetRoomNode(id); }
  static Room* TheRoom() { return RoomManager::Instance()->CurrentInRoom(); }
  static void SetCoins(int32_t n) { UserData::Instance()->SetRes(ResourceId::Coin, n); }
  static int32_t Coins() { return UserData::Instance()->GetRes(ResourceId::Coin); }
  static RoomNode::Status NodeStatus(int32_t id) {
    return static_cast<RoomNode::Status>(TheRoom()->Data()->GetNodeStatus(id));
  }
  static std::string Shows(int32_t node) {
    RoomItem* item = TheRoom()->FindBuiltNode(node)->CurrentItem();
    return item ? item->Id() : std::string();
  }

  RecordingView view;
  std::unique_ptr<DecorationTapFlow> flow;
  std::shared_ptr<HeldDialogue> dialogue;
  int held = 0, hostFocused = 0, mailOpened = 0;
};

TEST_F(DecorationTapFlowTest, ABubbleBuysItsNodeWithStarsAndTheFirstChoiceFollows) {
  SetCoins(12);
  flow->Tap(Row(kNode), true);
  EXPECT_EQ(flow->Status(), Status::Decorating);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"HideBubbles", "HideHomeButtons", "ShowPurchase 10101"}));
  ASSERT_EQ(NodeStatus(kNode), RoomNode::Unlock) << "a tap only shows the price";

  view.calls.clear();
  const size_t records = QLBI::SentItemChanges().size();
  flow->Buy(Row(kNode));
  ASSERT_EQ(NodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(Coins(), 2);
  ASSERT_GT(QLBI::SentItemChanges().size(), records);
  EXPECT_EQ(QLBI::SentItemChanges()[records].reason, static_cast<int32_t>(ItemChangeReason::Build));
  // The row opens for the first choice, with no way out but a confirm.
  ASSERT_TRUE(view.Called("ShowChoice 10101"));
  EXPECT_EQ(view.calls.front(), "HidePurchase");
  EXPECT_TRUE(view.isNodeBuy);
  EXPECT_FALSE(view.showClose);
  EXPECT_EQ(flow->Status(), Status::Decorating);
  EXPECT_EQ(TheRoom()->RoomStatus(), Room::Status::SelectUIShowing);
  EXPECT_EQ(flow->SelectedNode(), TheRoom()->FindBuiltNode(kNode));
}

TEST_F(DecorationTapFlowTest, WithTooFewStarsTheLackShowsAndTheBuyChangesNothing) {
  SetCoins(9);
  flow->Tap(Row(kNode), true);
  ASSERT_TRUE(view.Called("ShowPurchase 10101"));
  view.calls.clear();
  const size_t records = QLBI::SentItemChanges().size();
  flow->Buy(Row(kNode));
  EXPECT_EQ(view.lacks, std::vector<int32_t>{201}) << "the lack of stars";
  EXPECT_TRUE(view.calls.empty()) << "the panel stays as it was";
  EXPECT_EQ(Coins(), 9);
  EXPECT_EQ(NodeStatus(kNode), RoomNode::Unlock);
  EXPECT_EQ(QLBI::SentItemChanges().size(), records);
  EXPECT_EQ(flow->Status(), Status::Waiting) << "a refused buy leaves the screen waiting for the next tap";
}

TEST_F(DecorationTapFlowTest, AFreeNodeIsBoughtByOneTap) {
  Row(kNode)->price = 0;
  SetCoins(0);
  flow->Tap(Row(kNode), true);
  EXPECT_EQ(NodeStatus(kNode), RoomNode::Own) << "one tap, no panel";
  EXPECT_FALSE(view.Called("ShowPurchase 10101"));
  ASSERT_TRUE(view.Called("ShowChoice 10101"));
  EXPECT_TRUE(view.isNodeBuy);
  EXPECT_FALSE(view.showClose);
}

TEST_F(DecorationTapFlowTest, AnAutoInstalledNodeShowsItsItemAndTheMailWaitsForItsStory) {
  Row(kNode)->price = 0;
  Row(kNode)->autoInstallItem = "10101_2";
  flow->Tap(Row(kNode), true);
  RunSeconds(1.0f);
  EXPECT_EQ(NodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(Shows(kNode), "10101_2");
  EXPECT_EQ(TheRoom()->Data()->SelectedItemIdOrEmpty(kNode), "10101_2");
  EXPECT_FALSE(view.Called("ShowChoice 10101")) << "no choice row for an installed item";
  EXPECT_TRUE(view.Called("ResetChoice"));
  EXPECT_TRUE(view.Called("ShowHomeButtons"));
  ASSERT_EQ(dialogue->started, std::vector<int32_t>{1});
  EXPECT_EQ(mailOpened, 0) << "the mail waits for the story";
  HeldDialogue::End(1);
  RunFrames(2);
  EXPECT_EQ(mailOpened, 1);
}

TEST_F(DecorationTapFlowTest, AStoryThatEndsAsItStartsLetsTheMailFollowAtOnce) {
  struct EndsAtOnce : Home::Story::IStoryDialogue {
    void StartStory(const StoryDataConfig& row) override { StorySubSystem::Instance()->StoryEnd(&row); }
  };
  StorySubSystem::Instance()->SetDialogue(std::make_shared<EndsAtOnce>());
  Row(kNode)->price = 0;
  Row(kNode)->autoInstallItem = "10101_2";
  flow->Tap(Row(kNode), true);
  RunSeconds(1.0f);
  EXPECT_EQ(NodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(mailOpened, 1);
}

TEST_F(DecorationTapFlowTest, TheRowOpensAtOnceForVideosAndForAnOwnedNodeWithAWayOut) {
  struct Case {
    const char* name;
    bool owned;
  };
  for (const Case c : {Case{"a node sold by videos", false}, Case{"an owned node", true}}) {
    SCOPED_TRACE(c.name);
    view.calls.clear();
    flow->SetStatus(Status::Waiting);
    if (c.owned) {
      HomeDataConfigManager::Instance()->GetRoomNode(kNode)->AdditionalGiveNodes.clear();
      TheRoom()->BuyNode(kNode);
      TheRoom()->SetItem(kNode, "10101_1", false);
    } else {
      Row(kNode)->openResource = 1;  // videos
      Row(kNode)->price = 2;
    }
    flow->Tap(Row(kNode), true);
    ASSERT_TRUE(view.Called("ShowChoice 10101"));
    EXPECT_FALSE(view.isNodeBuy);
    EXPECT_TRUE(view.showClose);
    EXPECT_FALSE(view.Called("ShowPurchase 10101"));
    EXPECT_EQ(flow->Status(), Status::Decorating);
    EXPECT_EQ(TheRoom()->RoomStatus(), Room::Status::SelectUIShowing);
    EXPECT_EQ(NodeStatus(kNode), c.owned ? RoomNode::Own : RoomNode::Unlock);
  }
}

TEST_F(DecorationTapFlowTest, ALockedNodeShowsItsTipAndATapWhileARowIsOpenIsRefused) {
  flow->Tap(Row(kLocked), true);
  EXPECT_EQ(view.calls, std::vector<std::string>{"ShowLocked"});
  EXPECT_EQ(flow->Status(), Status::Waiting);

  view.calls.clear();
  SetCoins(12);
  flow->SetStatus(Status::Decorating);
  flow->Tap(Row(kNode), true);
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(NodeStatus(kNode), RoomNode::Unlock);
  EXPECT_EQ(held, 0) << "every hold of the taps was let go";
}

}  // namespace
