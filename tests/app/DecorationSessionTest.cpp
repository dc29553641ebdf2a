// A returning player decorates in the real game, headless, by taps where things are drawn: from home, the bubble
// over a node, its purchase panel, the stars spent, the first choice in the row and its confirm, and the room
// showing the choice after a restart.
#include <gtest/gtest.h>

#include "analytics/BIManager.h"
#include "analytics/QLBI.h"
#include "app/ClientMgr.h"
#include "app/DecorationHome.h"
#include "economy/CurrencyUtils.h"
#include "engine/ui/RectTransformUtility.h"
#include "network/proto/halvory_bi.pb.h"
#include "ui/UIRoot.h"
#include "home/model/HomeDataConfigManager.h"

namespace {

using QuenlowSDK::Storage::StorageManager;
using Status = UIDecorationMainController::DecoStatus;
constexpr int32_t kNode = halvory::testing::kDecorationNode;

class DecorationSessionTest : public halvory::testing::DecorationHome {
 protected:
  static std::vector<halvory_bi::BiEventHalvory::Decoration> SentDecorations() {
    std::vector<halvory_bi::BiEventHalvory::Decoration> out;
    for (const auto& e : QuenlowSDK::Network::BI::BIManager::Instance()->QueueSnapshot()) {
      halvory_bi::BiEventHalvory event;
      if (event.ParseFromString(e.payload()) && event.payload_case() == halvory_bi::BiEventHalvory::kDecoration)
        out.push_back(event.decoration());
    }
    return out;
  }
  // The screen point of a part of the decoration window, drawn or not.
  static engine::Vector2 ScreenOf(const std::string& path) {
    engine::Transform* t = Deco()->transform()->Find(path);
    const engine::Camera* ui = UIRoot::Instance()->mUICamera.get();
    return t ? engine::RectTransformUtility::WorldToScreenPoint(ui, t->position()) : engine::Vector2();
  }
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
  const auto decorations = SentDecorations();
  ASSERT_FALSE(decorations.empty()) << "the confirmed style was not sent";
  EXPECT_EQ(decorations.back().feature(), "purchase_style") << "the node's first choice";
  EXPECT_EQ(decorations.back().room_item_id(), static_cast<uint64_t>(kNode));
  EXPECT_EQ(decorations.back().item_style_id(), chosen);
  EXPECT_EQ(decorations.back().room_id(), 1u);
  EXPECT_EQ(decorations.back().room_enter_time(), 1u);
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

// The drag variant of the purchase panel: the icon let go outside the target circle buys nothing and brings
// the hint arrow back; let go inside it, the stars fly and the node is bought.
TEST_F(DecorationSessionTest, TheDraggedIconBuysTheNodeOnlyWhenLetGoInsideTheTargetCircle) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  ASSERT_TRUE(TapWhenFree(BubblePath(kNode)));
  UINodePurcharsePanel* panel = Deco()->PurchasePanel();
  ASSERT_TRUE(panel->IsShown());
  engine::Transform* arrow = Deco()->transform()->Find("NodePurcharsePanel/Arrow");
  engine::Transform* effect = Deco()->transform()->Find("NodePurcharsePanel/TargetPos/Particle System");
  engine::Transform* icon = Deco()->transform()->Find("NodePurcharsePanel/BuyButton/DragButton/DragObject");
  ASSERT_TRUE(arrow && effect && icon);
  engine::PointerEventData drag;
  panel->OnBeginDrag(drag);
  EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "the arrow hides while dragging";
  const engine::Vector2 target = ScreenOf("NodePurcharsePanel/TargetPos");
  struct Case {
    const char* where;
    engine::Vector2 at;
    bool inside;
  };
  for (const Case& c : {Case{"far from the target", target + engine::Vector2(0, 400), false},
                        Case{"on the target", target, true}}) {
    drag.position = c.at;
    panel->OnDrag(drag);
    EXPECT_EQ(effect->gameObject()->activeSelf(), c.inside) << c.where;
  }
  drag.position = target + engine::Vector2(0, 400);
  panel->OnDrag(drag);
  panel->OnEndDrag(drag);
  EXPECT_TRUE(arrow->gameObject()->activeSelf()) << "let go outside: the arrow is back";
  RunFrames(60);
  EXPECT_FALSE(RoomManager::Instance()->CurrentInRoom()->Data()->IsNodeOwned(kNode));
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 40);

  panel->OnBeginDrag(drag);
  drag.position = target;
  panel->OnDrag(drag);
  panel->OnEndDrag(drag);
  EXPECT_FALSE(effect->gameObject()->activeSelf()) << "the target effect goes out on letting go";
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(icon)->anchoredPosition(), engine::Vector2(0, 0));
  ASSERT_TRUE(RunUntil([] { return RoomManager::Instance()->CurrentInRoom()->Data()->IsNodeOwned(kNode); }, 60 * 5))
      << "let go inside the circle, nothing was bought";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 40 - Price());
}

// Back from a level whose reward needs no flight (the record's unplayed coins below 1), the decoration window's
// opening puts the wallet on the currency bar at once; with coins still to fly it leaves the bar to the flight.
TEST_F(DecorationSessionTest, TheWindowsOpeningRefreshesTheBarOnlyWhenNoRewardIsStillToFly) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  ASSERT_NE(CurrencyUtils::InsUi, nullptr);
  struct Case {
    int32_t unplayed;
    bool refreshed;
  };
  for (const Case& c : {Case{-1, true}, Case{0, true}, Case{5, false}}) {
    auto parm = std::make_shared<EnterWorldParm>();
    parm->UnPlayedRewardCoins = c.unplayed;
    ClientMgr::Instance()->EnterWorldParm = parm;
    CurrencyUtils::InsUi->FakeCoin(0);  // a bar behind the wallet
    UIManager::Instance()->CloseWindow(UINameConst::UIDecorationMain, false);
    ASSERT_NE(UIManager::Instance()->OpenHomeWindow(UINameConst::UIDecorationMain, {true}), nullptr);
    EXPECT_EQ(CurrencyUtils::InsUi->shownCoin() == UserData::Instance()->GetRes(ResourceId::Coin), c.refreshed)
        << "unplayed coins " << c.unplayed;
  }
}

}  // namespace
