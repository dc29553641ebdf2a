// A returning player decorates in the real game, headless, by taps where things are drawn: from home, the bubble
// over a node, its purchase panel, the stars spent, the first choice in the row and its confirm, and the room
// showing the choice after a restart.
#include <gtest/gtest.h>

#include "analytics/QLBI.h"
#include "app/DecorationHome.h"
#include "home/model/HomeDataConfigManager.h"

namespace {

using QuenlowSDK::Storage::StorageManager;
using Status = UIDecorationMainController::DecoStatus;
constexpr int32_t kNode = halvory::testing::kDecorationNode;

class DecorationSessionTest : public halvory::testing::DecorationHome {
 protected:
  static int32_t Price() { return HomeDataConfigManager::Instance()->GetRoomNode(kNode)->GetCost()->cost; }
};

TEST_F(DecorationSessionTest, FromHomeABubbleBuysTheNodeWithStarsAndTheConfirmedChoiceStaysInTheRoom) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  ASSERT_TRUE(Deco()->Bubble(kNode) && Deco()->Bubble(kNode)->IsActive()) << "no bubble over the open node";
  EXPECT_EQ(Deco()->Status(), Status::Waiting);

  ASSERT_TRUE(TapWhenFree(BubblePath(kNode))) << "the bubble is not on screen";
  ASSERT_TRUE(Deco()->PurchasePanel()->IsShown()) << "the bubble's tap opened no purchase panel";
  EXPECT_EQ(Deco()->Status(), Status::Decorating);

  const size_t records = QLBI::SentItemChanges().size();
  ASSERT_TRUE(TapWhenFree("NodePurcharse/BuyGroup/BuyButton"));
  ASSERT_TRUE(RunUntil([] { return RoomManager::Instance()->CurrentInRoom()->Data()->IsNodeOwned(kNode); }, 60 * 5))
      << "the buy tap bought nothing";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 40 - Price());
  ASSERT_GT(QLBI::SentItemChanges().size(), records);
  EXPECT_EQ(QLBI::SentItemChanges()[records].reason, static_cast<int32_t>(ItemChangeReason::Build));

  UIItemGroup* row = Deco()->SelectPanel();
  ASSERT_TRUE(row->IsActive()) << "no choice row after the purchase";
  EXPECT_FALSE(row->IsCloseShown());
  ASSERT_TRUE(TapWhenFree("SelectUI/SelectFurnituresGroup/FurnituresLayout/FurnitureItem1"));
  const std::string chosen = row->SelectedItem() ? row->SelectedItem()->Id() : std::string();
  ASSERT_FALSE(chosen.empty());
  ASSERT_TRUE(TapWhenFree("SelectUI/SelectFurnituresGroup/SureSelectButton/SureSelectButton"));
  ASSERT_TRUE(RunUntil([&] { return Deco()->Status() == Status::Waiting && !row->IsActive(); }, 60 * 5))
      << "the confirm did not bring the room back to waiting";
  Room* room = RoomManager::Instance()->CurrentInRoom();
  ASSERT_NE(room->FindBuiltNode(kNode)->CurrentItem(), nullptr);
  EXPECT_EQ(room->FindBuiltNode(kNode)->CurrentItem()->Id(), chosen) << "the room shows the choice";
  EXPECT_EQ(room->Data()->SelectedItemIdOrEmpty(kNode), chosen);
  ASSERT_TRUE(RunUntil([] { return UIMainGroupController::Instance->IsBtnsShowed(); }, 60 * 2))
      << "the home screen came back";

  // A restart keeps the purchase, the spend and the choice.
  ASSERT_TRUE(StorageManager::Instance()->WaitForSaves());
  NewProcessOnTheSameData();
  ASSERT_TRUE(LandHome());
  room = RoomManager::Instance()->CurrentInRoom();
  EXPECT_TRUE(room->Data()->IsNodeOwned(kNode));
  EXPECT_EQ(room->Data()->SelectedItemIdOrEmpty(kNode), chosen);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 40 - Price());
}

}  // namespace
