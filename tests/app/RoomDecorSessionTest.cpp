// A new player's first won level, then home: the area button opens the room decoration list, the first node's
// buy button flies the stars, the list closes and the decoration window buys the node, and its choice row's
// confirm puts the choice in the room.
#include <gtest/gtest.h>

#include "app/PlayerSession.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "framework/core/UINameConst.h"
#include "home/RoomManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/home/roomdecor/UIRoomDecorController.h"
#include "ui/windows/UITouchMaskController.h"

namespace {

using halvory::testing::PlayerSession;
using Status = UIDecorationMainController::DecoStatus;
constexpr const char* kAreaButton = "Root/BottomButtonGroup/ButtonArea/Root";
constexpr const char* kContent = "Root/MiddleGroup/Scroll View/Viewport/Content/";

class RoomDecorSessionTest : public PlayerSession {
 protected:
  static bool Open(const std::string& path) { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }
  // Waits up to 120 frames for the touch mask to have no outstanding requests, then tries a single
  // tap. True means only that a tap was sent, so callers check its effect themselves; false means
  // the mask stayed up or the button was not active.
  bool TapWhenFree(const std::string& window, const std::string& path) {
    return RunUntil([] { return UITouchMaskController::OutstandingRequests() == 0; }, 120) && TapButton(window, path);
  }
};

TEST_F(RoomDecorSessionTest, AfterTheFirstWinTheListBuysTheFirstNodeAndItsChoiceIsConfirmed) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  // Must come before PlayToEnd, which sees the level end only through the win and loss counts
  // these listeners raise.
  ListenForResults();
  PlayToEnd(board, false);
  ASSERT_EQ(wins, 1);
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIGameSuccess); }, 60 * 30)) << "no victory window";
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                       !Open(UINameConst::UIGameSuccess); },
                       60 * 5));
  // Home counts as settled after 90 passing checks in a row, one per frame. A reward flight that
  // opens after 89 good frames sets the count back to 0, so a short gap between two windows is not
  // taken for the end.
  int quiet = 0;
  ASSERT_TRUE(RunUntil([&] {
    const bool home = Scene() == SceneType::Home && UIMainGroupController::Instance && UIDecorationMainController::Instance &&
                      !GuideSubSystem::Instance()->IsRunning() && !Open(UINameConst::UIHomeFlyStar) &&
                      !Open("Common/UIRewardFlyCoin");
    quiet = home ? quiet + 1 : 0;
    return quiet >= 90;
  }, 60 * 40)) << "home never settled after the win";

  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  ASSERT_NE(room, nullptr);
  // Each pass taps and then looks for the list, so a tap that opened nothing is repeated on the
  // next pass.
  ASSERT_TRUE(RunUntil([this] { return TapWhenFree(UINameConst::UIMainGroup, kAreaButton) && Open(UINameConst::UINodesPanel); },
                       60 * 5))
      << "the area button opened no decoration list";
  auto* list = UIRoomDecorController::Instance.get();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->Items().empty()) << "a fresh room lists its first nodes";
  // A copy, because the id and price are still needed after the purchase has closed the list.
  const TableRoom_Node node = list->Items()[0]->Data();
  const int32_t stars = UserData::Instance()->GetRes(ResourceId::Coin);
  ASSERT_GE(stars, node.price) << "the first node is paid by the stars of the start and the first win";

  // For a node with id 5 the path ends in Content/ArtItemNormal5/ButtonBuy.
  ASSERT_TRUE(TapWhenFree(UINameConst::UINodesPanel, kContent + std::string("ArtItemNormal") + std::to_string(node.id) +
                                                          "/ButtonBuy"));
  ASSERT_TRUE(RunUntil([&] { return room->Data()->IsNodeOwned(node.id); }, 60 * 10)) << "the buy bought nothing";
  // RunUntil returns without running another frame once the node is owned, so the list must
  // already be gone by then.
  EXPECT_FALSE(Open(UINameConst::UINodesPanel)) << "bought after the list closed";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), stars - node.price);

  UIDecorationMainController* deco = UIDecorationMainController::Instance.get();
  UIItemGroup* row = deco->SelectPanel();
  ASSERT_TRUE(RunUntil([&] { return row->IsActive(); }, 60 * 2)) << "no choice row after the purchase";
  ASSERT_TRUE(TapWhenFree(UINameConst::UIDecorationMain, "SelectUI/SelectFurnituresGroup/FurnituresLayout/FurnitureItem1"));
  // With nothing selected the id stays empty and the next check stops the test. It is kept as a
  // string because the confirm deactivates the row.
  const std::string chosen = row->SelectedItem() ? row->SelectedItem()->Id() : std::string();
  ASSERT_FALSE(chosen.empty());
  ASSERT_TRUE(TapWhenFree(UINameConst::UIDecorationMain, "SelectUI/SelectFurnituresGroup/SureSelectButton/SureSelectButton"));
  ASSERT_TRUE(RunUntil([&] { return deco->Status() == Status::Waiting && !row->IsActive(); }, 60 * 5))
      << "the confirm did not bring the room back to waiting";
  EXPECT_EQ(room->Data()->SelectedItemIdOrEmpty(node.id), chosen);
  // A request left over here would make later TapWhenFree calls time out.
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
}

}  // namespace
