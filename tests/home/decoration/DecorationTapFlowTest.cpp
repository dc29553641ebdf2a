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
#include "home/RoomTesting.h"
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

using room_testing::HeldDialogue;

class DecorationTapFlowTest : public room_testing::RoomTest<StorageTest> {
 protected:
  void BeforeRooms() override {
    InitManager();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  }
  void SetUp() override {
    RoomTest::SetUp();
    HoldStoryOf(kNode);
    // As in the window's cases: a node of several prices, priced at several stars.
    Row(kNode)->node_Constraint.push_back(-6);
    Row(kNode)->price = 10;
    PrepareRoom(1);
    flow = std::make_unique<DecorationTapFlow>(
        view, DecorationTapShell{[this](bool hold) { held += hold ? 1 : -1; }, [this] { ++hostFocused; },
                                 [this] { ++mailOpened; }});
  }
  void TearDown() override {
    flow.reset();
    RoomTest::TearDown();
  }
  static void SetCoins(int32_t n) { UserData::Instance()->SetRes(ResourceId::Coin, n); }
  static int32_t Coins() { return UserData::Instance()->GetRes(ResourceId::Coin); }
  static RoomNode::Status NodeStatus(int32_t id) {
    return static_cast<RoomNode::Status>(TheRoom()->Data()->GetNodeStatus(id));
  }

  RecordingView view;
  std::unique_ptr<DecorationTapFlow> flow;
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
