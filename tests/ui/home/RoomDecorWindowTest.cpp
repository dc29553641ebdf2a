// The room decoration list over room 1, driven by taps on its rows: the listed nodes, the star flight one star
// each 0.1 s and the purchase in the decoration window after the close, the key flight to a chest, the chest
// granted once, too few stars, an owned host's layer and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/core/Camera.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/UINameConst.h"
#include "home/RoomItem.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "services/LocalizationManager.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/home/decoration/UIItemGroup.h"
#include "ui/home/roomdecor/UIRoomChestRewardController.h"
#include "ui/home/roomdecor/UIRoomDecorController.h"
#include "analytics/QLBI.h"
#include "ui/home/roomdecor/UINewAreaController.h"
#include "home/RoomTesting.h"
#include "ui/RewardTesting.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/home/UIMainGroupController.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "ui/windows/UITouchMaskController.h"

namespace ui_testing {
namespace {

// Room 1 opens with 10102 (listed, priced at 10 stars here) and 10101 (sold from its bubble), the two keys of
// chest 1011.
constexpr int32_t kFirst = 10102, kSecond = 10101, kChest = 1011;

// Fixture for the decoration windows over room 1. Tests change prices, types and hosts in the
// shared config rows, and do so before they open the list that shows them.
class RoomDecorWindowTest : public room_testing::RoomTest<RewardTest> {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // A price of several stars, so that a lack can be shown.
    HomeDataConfigManager::Instance()->GetRoomNode(kFirst)->price = 10;
  }
  static Room* TheRoom() { return RoomManager::Instance()->CurrentInRoom(); }
  // Hands out the table's own row, not a copy, so an assignment through it changes what the room
  // and its windows read afterwards.
  static std::shared_ptr<TableRoom_Node> Row(int32_t id) { return HomeDataConfigManager::Instance()->GetRoomNode(id); }
  // The shipped rooms have no host layer: the picture becomes the host of layer 1, whose one node is the small
  // picture, installed without a choice.
  static void MakePictureCorner() {
    // The host's hostID and the inner node's hostGroup have to carry the same number, here 1, to
    // join the two. Callers do this before OpenDeco, so that the room is prepared with the corner
    // already in place.
    Row(10110)->hostID = 1;
    Row(10111)->hostGroup = 1;
    Row(10111)->autoInstallItem = "10111_1";
  }
  static void SetCoins(int32_t n) { UserData::Instance()->SetRes(ResourceId::Coin, n); }
  static int32_t Coins() { return UserData::Instance()->GetRes(ResourceId::Coin); }
  // Room 1 has to be prepared before the window opens over it, and the wait lets the opening
  // finish. The result may be null, so tests that use the window check it first.
  UIDecorationMainController* OpenDeco() {
    PrepareRoom(1);
    auto* deco = M().OpenHomeWindow<UIDecorationMainController>(UINameConst::UIDecorationMain, WindowArgs{true});
    RunSeconds(1.2f);
    return deco;
  }
  // The room choice page over the decoration window, its rows made.
  UIChooseRoomPart* OpenRoomPage() {
    OpenDeco();
    auto prefab = engine::Resources::Load<engine::Prefab>(UIChooseRoomPart::PrefabPath);
    // A missing prefab gives null, which the callers assert on. The rows are made while the frames
    // below run, so the page may not be searched for them earlier.
    if (!prefab) return nullptr;
    auto page = engine::Instantiate(prefab, WidgetRoot(), false);
    auto part = page->AddComponent<UIChooseRoomPart>();
    RunSeconds(0.3f);
    return part.get();
  }
    // Gives null when the window does not open or has another type. After a close, a new call is
    // needed and the rows and chests must be looked up again, as those of the earlier list went
    // with it.
    UIRoomDecorController* OpenList() {
    auto* list = dynamic_cast<UIRoomDecorController*>(M().OpenWindow(UINameConst::UINodesPanel));
    RunSeconds(0.6f);
    return list;
  }
  // The list owns the row, so the pointer is good only as long as the list is open. Null means the
  // node is not offered, which one test expects for a host inside its own corner.
  static NodeUIItem* ItemOf(UIRoomDecorController* list, int32_t id) {
    for (auto& item : list->Items())
      if (item->Data().id == id) return item.get();
    return nullptr;
  }
  static bool Open(const std::string& path) { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }
};

TEST_F(RoomDecorWindowTest, ThirtyStarsFlyATenthApartThenTheListClosesAndTheMainWindowBuysTheNode) {
  // Price and purse are both 30, so the purchase leaves exactly 0 stars, and thirty launches give
  // enough intervals to measure the pace.
  Row(kFirst)->price = 30;
  SetCoins(30);
  auto* deco = OpenDeco();
  ASSERT_NE(deco, nullptr);
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items().size(), 1u) << "the single-price first node is listed, the other has its bubble";
  NodeUIItem* item = ItemOf(list, kFirst);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(TextAt(item->gameObject()->transform(), "ButtonBuy/TextMoney")->text(), "30");
  EXPECT_TRUE(ActiveAt(item->gameObject()->transform(), "IconGroup/Icon")) << "a key of the open chest";
  EXPECT_EQ(TextAt(list->transform(), UIRoomDecorController::kStarCount)->text(), "30");
  ASSERT_EQ(list->Chests().size(), 1u);
  EXPECT_EQ(list->Chests()[0]->LeftKey(), 2);

  TapAt(item->gameObject()->transform(), "ButtonBuy");
  ASSERT_TRUE(list->Buying());
  std::vector<int> launchedAt;  // frame of each new star
  size_t seen = 0;
  int frame = 0;
  // The cap of 600 frames ends the loop if the purchase hangs. Thirty launches six frames apart
  // need 29 x 6 = 174 frames, plus the last flight and the close.
  while (list->Buying() && frame < 60 * 10) {
    if (list->FlyStars().size() > seen) {
      // Writes down the current frame once for each star that is new since the last look. Two
      // stars launched together would get the same frame, and their gap of 0 would fail the check
      // on spacing below.
      launchedAt.insert(launchedAt.end(), list->FlyStars().size() - seen, frame);
      seen = list->FlyStars().size();
    }
    list->SimBuy(std::to_string(kSecond));  // taps under the mask start nothing
    EXPECT_FALSE(TheRoom()->Data()->IsNodeOwned(kFirst)) << "bought only after the list has closed";
    RunFrames(1);
    ++frame;
    // The frame just run may have closed and destroyed the list. Instance tells so without
    // touching it, and the loop has to stop here because its condition reads through list.
    if (!UIRoomDecorController::Instance) break;
  }
  ASSERT_EQ(launchedAt.size(), 30u);
  // A tenth of a second is six frames, and one frame either way is allowed, so gaps of 5, 6 and 7
  // pass.
  for (size_t i = 1; i < launchedAt.size(); ++i) EXPECT_NEAR(launchedAt[i] - launchedAt[i - 1], 6, 1) << "star " << i;
  RunSeconds(1.0f);
  EXPECT_FALSE(Open(UINameConst::UINodesPanel));
  EXPECT_TRUE(TheRoom()->Data()->IsNodeOwned(kFirst));
  EXPECT_FALSE(TheRoom()->Data()->IsNodeOwned(kSecond));
  EXPECT_EQ(Coins(), 0) << "spent once";
  EXPECT_TRUE(deco->SelectPanel()->IsActive()) << "the first choice follows the purchase";
}

// The list tells a node outside the room's progress (the side table) from one that moves it.
// Every piece a shipped room sells keeps its name inside the list's row and the purchase panel in every shipped
// language.
TEST_F(RoomDecorWindowTest, EveryPiecesNameFitsItsRowAndItsPanelInEveryLanguage) {
  auto* deco = OpenDeco();
  ASSERT_NE(deco, nullptr);
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->Items().empty());
  // The two live labels are reused for all the names, so each name is measured with the font and
  // width the player sees, first in the list's row and then in the purchase panel.
  for (engine::Text* name : {TextAt(list->Items().front()->gameObject()->transform(), "TextName"),
                             TextAt(deco->PurchasePanel()->gameObject()->transform(), "BuyGroup/NameGroup/NameText")}) {
    ASSERT_NE(name, nullptr);
    const auto* box = static_cast<engine::RectTransform*>(name->transform());
    auto* tables = HomeDataConfigManager::Instance();
    int names = 0;
    for (const RoomDataJson& room : tables->GetAllRoomData())
      for (const auto& node : *tables->GetRoomNodesByRes(room.prefabPath_ID))
        for (const char* locale : {"en", "de", "es", "fr", "pt"}) {
          ++names;
          name->SetText(LocalizationManager::Instance()->GetLocalizedString(
              tables->GetTableItemType(node->nod_Type_ItemType)->item_NameKey, locale));
          EXPECT_LE(name->preferredHeight(), box->rect().height + 1.0f)
              << name->gameObject()->name << ": " << locale << " \"" << name->text() << "\" runs out of its box";
        }
    // The count goes up by rooms, nodes and the five languages. The floor of 3 x 14 x 5 = 210
    // makes an emptied or shortened table fail, where the loop alone would pass with nothing
    // measured.
    EXPECT_GE(names, 3 * 14 * 5);
  }
}

TEST_F(RoomDecorWindowTest, TheListMarksANodeOutsideTheRoomsProgressAsExtra) {
  SetCoins(30);
  ASSERT_NE(OpenDeco(), nullptr);
  for (const int32_t type : {1, 0}) {
    SCOPED_TRACE(type);
    // The type is written before the list opens, and the list is closed at the end of each round,
    // so the second one is built from the changed row. Type 1 shows no tag, type 0 shows it.
    Row(kFirst)->node_Type = type;
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    NodeUIItem* item = ItemOf(list, kFirst);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ActiveAt(item->gameObject()->transform(), "ExtraTag"), type != 1);
    M().CloseWindow(UINameConst::UINodesPanel, true);
    RunSeconds(0.6f);
  }
}

TEST_F(RoomDecorWindowTest, AKeyNodeSendsItsKeyToTheChestAndAChestWithEveryKeyGrantsOnce) {
  SetCoins(10);
  OpenDeco();
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  // This pointer belongs to the list just opened. It is fetched again further down, after that
  // list has closed and another has taken its place.
  NodeChestItem* chest = list->Chests().at(0).get();
  EXPECT_EQ(TextAt(chest->gameObject()->transform(), "ButtonOpen/TextMoney")->text(), "2");
  // Keys missing: a tip, nothing taken.
  TapAt(chest->gameObject()->transform(), "ButtonOpen");
  EXPECT_FALSE(TheRoom()->Data()->HasRoomRewardGain(kChest));
  EXPECT_TRUE(Open(UINameConst::UINodesPanel));

  TapAt(ItemOf(list, kFirst)->gameObject()->transform(), "ButtonBuy");
  // Both signs are kept once seen, since each may hold for only part of the flight, and the list
  // is gone by the time they are checked.
  bool markLeft = false, keyArrived = false;
  // Instance is tested before each pass, because the body reads the row and the chest, which are
  // gone once the list is destroyed.
  for (int frame = 0; frame < 60 * 10 && UIRoomDecorController::Instance; ++frame) {
    markLeft = markLeft || !ActiveAt(ItemOf(list, kFirst)->gameObject()->transform(), "IconGroup/Icon");
    // The chest goes from 2 missing keys to 1 while the node is still not owned, as the check
    // below confirms. Its count during the flight therefore follows the arriving key, not the
    // ownership.
    keyArrived = keyArrived || chest->LeftKey() == 1;
    EXPECT_FALSE(TheRoom()->Data()->IsNodeOwned(kFirst));
    RunFrames(1);
  }
  EXPECT_TRUE(markLeft) << "the key left its mark";
  EXPECT_TRUE(keyArrived) << "the chest gained the key before the list closed";
  RunSeconds(1.0f);
  ASSERT_TRUE(TheRoom()->Data()->IsNodeOwned(kFirst));

  // Both keys owned: the chest shows no count and opens at once, granting its rewards in the same step.
  TheRoom()->Data()->BuyNode(kSecond);
  auto* rows = HomeDataConfigManager::Instance()->GetRoomNodeReward(kChest);
  ASSERT_NE(rows, nullptr);
  // One pair for each reward row, read before the tap. If a resource stands in two rows, both
  // pairs hold the same starting balance, which the sum at the end allows for.
  std::vector<std::pair<int32_t, int32_t>> before;
  for (ResData& r : rows->GetRewards()) before.emplace_back(r.id, UserData::Instance()->GetRes(static_cast<ResourceId>(r.id)));
  list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Chests().size(), 1u);
  chest = list->Chests()[0].get();
  EXPECT_EQ(chest->LeftKey(), 0);
  EXPECT_FALSE(ActiveAt(chest->gameObject()->transform(), "ButtonOpen/TextMoney"));
  EXPECT_FALSE(ActiveAt(chest->gameObject()->transform(), "ButtonOpen/Icon"));
  TapAt(chest->gameObject()->transform(), "ButtonOpen");
  EXPECT_TRUE(TheRoom()->Data()->HasRoomRewardGain(kChest)) << "taken at the tap";
  // Read before any frame is run, so the grant has to be made by the tap itself and not by the
  // chest window that opens later.
  for (auto [id, n] : before) EXPECT_GT(UserData::Instance()->GetRes(static_cast<ResourceId>(id)), n) << id;
  // Calls the handler directly while the list is still there. A second grant would leave n + 2 x
  // once at the end, where n + once is expected.
  chest->OnOpenClicked();  // a second tap before the close
  RunSeconds(1.0f);
  auto* shown = dynamic_cast<UIRoomChestRewardController*>(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::RoomChest));
  ASSERT_NE(shown, nullptr) << "the chest window shows what was granted";
  EXPECT_TRUE(ActiveAt(shown->transform(), UIRoomChestRewardController::kBox)) << "a node chest is the small chest";
  EXPECT_FALSE(ActiveAt(shown->transform(), UIRoomChestRewardController::kBoxBig));
  EXPECT_EQ(shown->ShowObj()->name, "RewardGroup0") << "two rewards";
  // The first tap opens the chest and the second closes it. The balances are compared only after
  // that, so a grant by the window would show too.
  TapAt(shown, UIRoomChestRewardController::kTap);
  RunSeconds(1.0f);
  TapAt(shown, UIRoomChestRewardController::kTap);
  RunSeconds(1.0f);
  EXPECT_FALSE(Open(UINameConst::RoomChest));
  for (auto [id, n] : before) {
    int32_t once = 0;
    // Sums the rows of this resource: two rows of 5 and 10 make once = 15, which is compared with
    // the single starting balance.
    for (ResData& r : rows->GetRewards())
      if (r.id == id) once += r.num.Num();
    EXPECT_EQ(UserData::Instance()->GetRes(static_cast<ResourceId>(id)), n + once) << "granted once: " << id;
  }
}

TEST_F(RoomDecorWindowTest, TooFewStarsLeadToTheEarnStarsWindowAndTheBackKeyClosesTheList) {
  SetCoins(9);
  OpenDeco();
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  TapAt(ItemOf(list, kFirst)->gameObject()->transform(), "ButtonBuy");
  // The wait covers two steps, the list closing and the other window opening in its place. With 9
  // stars against a price of 10 nothing may be bought or spent.
  RunSeconds(1.5f);
  EXPECT_FALSE(Open(UINameConst::UINodesPanel));
  EXPECT_TRUE(Open("Home/UIEarnStars"));
  EXPECT_FALSE(TheRoom()->Data()->IsNodeOwned(kFirst));
  EXPECT_EQ(Coins(), 9);
  // This window has to be gone before the list is opened again, so that the back key below meets
  // the list on top.
  M().CloseWindow("Home/UIEarnStars", true);
  RunSeconds(1.0f);

  ASSERT_NE(OpenList(), nullptr);
  PressBack();
  RunSeconds(1.0f);
  EXPECT_FALSE(Open(UINameConst::UINodesPanel));
}

// An owned host the list offers for its layer: short of its price, its button still opens the layer, with no
// star asked or spent.
TEST_F(RoomDecorWindowTest, AnOwnedHostsButtonOpensItsLayerWhateverTheStars) {
  constexpr int32_t kHost = 10110;
  MakePictureCorner();
  auto* deco = OpenDeco();
  ASSERT_NE(deco, nullptr);
  TheRoom()->BuyNode(kHost, nullptr);
  // The host was bought without the window's own purchase steps, so its bubbles are brought up to
  // date by hand before the list opens.
  deco->UpdateBubbles();
  // Emptied after the purchase, so no price can be met. If the button compared stars before
  // ownership, it would lead to the earn stars window instead of the layer.
  SetCoins(0);
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  NodeUIItem* host = ItemOf(list, kHost);
  ASSERT_NE(host, nullptr) << "the owned host is listed while its layer has a node to buy";
  TapAt(host->gameObject()->transform(), "ButtonBuy");
  RunSeconds(2.5f);
  EXPECT_FALSE(Open(UINameConst::UINodesPanel));
  EXPECT_FALSE(Open("Home/UIEarnStars"));
  EXPECT_EQ(TheRoom()->CurHostLayer(), 1);
  EXPECT_EQ(Coins(), 0);
}

// A node bought from the list opens its choice row with the home buttons out of its way until the choice is made.
TEST_F(RoomDecorWindowTest, TheHomeButtonsStayAwayWhileAListPurchasesFirstChoiceIsOpen) {
  SetCoins(10);
  auto* deco = OpenDeco();
  ASSERT_NE(deco, nullptr);
  UIMainGroupController* home = UIMainGroupController::Show();
  ASSERT_NE(home, nullptr);
  RunSeconds(1.0f);
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  TapAt(ItemOf(list, kFirst)->gameObject()->transform(), "ButtonBuy");
  // Long enough for the ten stars to fly, the list to close and the purchase to bring up the
  // choice row.
  RunSeconds(4.0f);
  ASSERT_TRUE(TheRoom()->Data()->IsNodeOwned(kFirst));
  ASSERT_TRUE(deco->SelectPanel()->IsActive());
  EXPECT_FALSE(home->IsBtnsShowed()) << "the home buttons came back over the choice row";
  // Looks again three seconds later, to catch home buttons that come back on a delay while the
  // choice is still open.
  RunSeconds(3.0f);
  EXPECT_FALSE(home->IsBtnsShowed());
}

// A corner as a player buys it from the list: its host is paid once and drawn in the corner, whose own node the
// list then sells there; back in the room the corner is finished.
TEST_F(RoomDecorWindowTest, AHostCornerIsBoughtFromTheListAndEachOfItsNodesIsDrawnThere) {
  constexpr int32_t kHost = 10110, kInLayer = 10111;
  MakePictureCorner();
  auto* deco = OpenDeco();
  ASSERT_NE(deco, nullptr);
  UIMainGroupController* home = UIMainGroupController::Show();
  ASSERT_NE(home, nullptr);
  Room* room = TheRoom();
  // The other nodes are owned from the start, so the host and its inner node are what is left to
  // buy, and the finished state at the end depends on these two.
  for (const auto& row : room->Data()->NodeConfigs())
    if (row->id != kHost && row->id != kInLayer) room->Data()->BuyNode(row->id);
  deco->UpdateBubbles();
  SetCoins(10);
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  NodeUIItem* host = ItemOf(list, kHost);
  ASSERT_NE(host, nullptr);
  TapAt(host->gameObject()->transform(), "ButtonBuy");
  RunSeconds(4.0f);
  // The host costs 2 of the 10 stars. The inner node takes 2 more later, so the purse goes 10, 8,
  // 8 on re-entry, then 6, and a second charge for the host would break the row.
  EXPECT_EQ(Coins(), 8);
  EXPECT_EQ(room->CurHostLayer(), 1);
  RoomNode* picture = room->FindBuiltNode(kHost);
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->CurrentItem(), nullptr) << "the bought picture is drawn at once";
  ASSERT_TRUE(ActiveAt(home->transform(), "Root/EnterGroup")) << "the way back to the room";

  // Back in the room the list offers the owned corner as a way in, at no price.
  TapAt(home->transform(), "Root/EnterGroup/PlaceBg");
  RunSeconds(1.0f);
  // Layer 0 is the room itself, layer 1 the picture's corner. The list opened next offers what
  // belongs to the layer the player is in.
  EXPECT_EQ(room->CurHostLayer(), 0);
  list = OpenList();
  ASSERT_NE(list, nullptr);
  host = ItemOf(list, kHost);
  ASSERT_NE(host, nullptr);
  // For an owned host the button's text names the way in where the price stood, and the star icon
  // beside it is hidden.
  EXPECT_EQ(TextAt(host->gameObject()->transform(), "ButtonBuy/TextMoney")->text(),
            LocalizationManager::Instance()->GetLocalizedString("UI_node_enter_layer"));
  EXPECT_FALSE(ActiveAt(host->gameObject()->transform(), "ButtonBuy/Icon"));
  TapAt(host->gameObject()->transform(), "ButtonBuy");
  RunSeconds(3.0f);
  EXPECT_EQ(room->CurHostLayer(), 1);
  EXPECT_EQ(Coins(), 8) << "entering costs nothing";

  // Opened again because the list closed on entering, and inside the corner its offer differs: the
  // host has gone and the inner node appears.
  list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ItemOf(list, kHost), nullptr) << "inside its corner the host is not offered again";
  NodeUIItem* small = ItemOf(list, kInLayer);
  ASSERT_NE(small, nullptr) << "the corner's own node is sold in the corner";
  TapAt(small->gameObject()->transform(), "ButtonBuy");
  RunSeconds(4.0f);
  EXPECT_TRUE(room->Data()->IsNodeOwned(kInLayer));
  EXPECT_EQ(Coins(), 6);
  // The inner node has an item without any choice being made, since MakePictureCorner set it to
  // install 10111_1 by itself.
  ASSERT_NE(room->FindBuiltNode(kInLayer)->CurrentItem(), nullptr);
  EXPECT_TRUE(room->IsAllMainNodesFinished());
}

// The wall's two pictures bought from the list as a player does: each opens its row of styles, and the style
// confirmed is drawn in the room's own view.
TEST_F(RoomDecorWindowTest, EachPictureBoughtFromTheListOffersItsStylesAndIsDrawnInTheRoom) {
  auto* deco = OpenDeco();
  ASSERT_NE(deco, nullptr);
  UIMainGroupController::Show();
  Room* room = TheRoom();
  // MakePictureCorner is not called here, so both pictures are plain nodes of the room, each with
  // its own choice. They are left unbought together with 10114, and the rest is owned.
  for (const auto& row : room->Data()->NodeConfigs())
    if (row->id != 10110 && row->id != 10111 && row->id != 10114) room->Data()->BuyNode(row->id);
  deco->UpdateBubbles();
  SetCoins(10);
  for (const int32_t id : {10110, 10111}) {
    SCOPED_TRACE(id);
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    NodeUIItem* item = ItemOf(list, id);
    ASSERT_NE(item, nullptr) << "listed";
    TapAt(item->gameObject()->transform(), "ButtonBuy");
    RunSeconds(4.0f);
    ASSERT_TRUE(room->Data()->IsNodeOwned(id));
    UIItemGroup* styles = deco->SelectPanel();
    ASSERT_TRUE(styles->IsActive()) << "no row of styles";
    ASSERT_EQ(styles->Slots().size(), 3u);
    // The slots are numbered from 0 and the items from 1: FurnitureItem2 is the third slot, so
    // confirming it for node 10110 must draw item 10110_3.
    TapAt(styles->Transform(), "SelectFurnituresGroup/FurnituresLayout/FurnitureItem2");
    TapAt(styles->Transform(), "SelectFurnituresGroup/SureSelectButton/SureSelectButton");
    RunSeconds(1.5f);
    EXPECT_FALSE(styles->IsActive());
    EXPECT_EQ(room->CurHostLayer(), 0);
    const RoomItem* shown = room->FindBuiltNode(id)->CurrentItem();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Id(), std::to_string(id) + "_3");
    // The graphic may be missing, so it is tested before its instance is asked for. The check
    // reads activeInHierarchy, which is false as well when a parent hides the picture.
    const engine::GameObject* art = shown->Graphic() ? shown->Graphic()->Instance() : nullptr;
    EXPECT_TRUE(art && art->activeInHierarchy()) << "not drawn in the room";
  }
  // Two pictures at 2 stars each take the 10 stars down to 6. Trying and confirming a style costs
  // nothing further.
  EXPECT_EQ(Coins(), 6);
}

TEST_F(RoomDecorWindowTest, ADoubleUnlockPressUnlocksTheNextRoomOnce) {
  OpenDeco();
  auto* area = dynamic_cast<UINewAreaController*>(M().OpenWindow(UINameConst::UIUnlockNewRoom, WindowArgs{int32_t{2}}));
  ASSERT_NE(area, nullptr);
  RunSeconds(0.6f);
  EXPECT_EQ(area->NextRoom(), 2);
  // Both presses come with no frames in between, so the second arrives before the window can have
  // gone.
  area->OnNextClicked();
  area->OnNextClicked();
  EXPECT_TRUE(RoomManager::Instance()->IsRoomUnlocked(2));
  // IsRoomUnlocked reads true after one unlock or two, so the number is taken from traces instead:
  // one log line for the room's set-up and one funnel event, where two unlocks would leave two.
  size_t unlocks = 0;
  for (const auto& [level, line] : gameLog) unlocks += line.find("Init room 2 res id") != std::string::npos ? 1 : 0;
  EXPECT_EQ(unlocks, 1u);
  size_t funnel = 0;
  for (const auto& sent : QLBI::SentGameEvents()) funnel += sent.type == GameEventType::GameEventFunnelRoom2Unlock;
  EXPECT_EQ(funnel, 1u) << "unlocking room 2 is a funnel step, sent once";
}

TEST_F(RoomDecorWindowTest, TheRoomPageListsTheHighestRoomFirstAndShowsEachRoomsState) {
  UIChooseRoomPart* part = OpenRoomPage();
  ASSERT_NE(part, nullptr);
  engine::GameObject* page = part->gameObject();
  std::vector<int32_t> order;
  for (auto& row : part->Rooms()) order.push_back(row->RoomID());
  // The order of the rows is part of the rule: LocateMax below relies on room 2 standing second,
  // at index 1.
  EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 1}));
  engine::Transform* content = page->transform()->Find(UIChooseRoomPart::kContent);
  ASSERT_NE(content, nullptr);
  engine::Transform* one = content->Find("Room1");
  engine::Transform* two = content->Find("Room2");
  engine::Transform* three = content->Find("Room3");
  ASSERT_TRUE(one && two && three);
  EXPECT_FALSE(ActiveAt(one, "UILine")) << "room 1 ends the line";
  EXPECT_TRUE(ActiveAt(one, "NormalGroup"));
  EXPECT_FALSE(ActiveAt(one, "NormalGroup/ButtonView")) << "no enter button for the room the player is in";
  EXPECT_TRUE(ActiveAt(one, "NormalGroup/Slider"));
  EXPECT_EQ(TextAt(one, "NormalGroup/Slider/Text")->text(), TheRoom()->GetMainNodesFinishString());
  EXPECT_TRUE(ActiveAt(two, "UnlockGroup")) << "a locked room";
  EXPECT_FALSE(ActiveAt(two, "NormalGroup"));
  EXPECT_TRUE(ActiveAt(three, "ComingSoonGroup"));
  EXPECT_FALSE(ActiveAt(three, "UnlockGroup"));
  EXPECT_FALSE(ActiveAt(content, "RoomItem")) << "the template is hidden";
  const std::string trace = " ---- ButtonView ---- RoomManager --- RoomManager.Instance.CurrentInRoom";
  // Level and text are compared together and the whole line has to match, so the same words logged
  // at another level would not pass.
  const std::pair<QuenlowSDK::DebugLogLevel, std::string> traced{QuenlowSDK::DebugLogLevel::Error,
                                                                  "[UIChooseRoomPart] Room1" + trace};
  EXPECT_NE(std::find(gameLog.begin(), gameLog.end(), traced), gameLog.end())
      << "an unlocked row traces its enter button as an error";
  EXPECT_FALSE(GameLogContains("[UIChooseRoomPart] Room2" + trace)) << "a locked row has none";
  // Emptied so that the line looked for next can come only from this Refresh, not from the one
  // that filled the page.
  gameLog.clear();
  part->Refresh();
  EXPECT_TRUE(GameLogContains(" Refresh Room ------0"));

  // Room 2 unlocked: its row turns into an enterable room.
  RoomManager::Instance()->UnLockRoom(2);
  // The transform of room 2 was found before the unlock and is read again here, so Refresh has to
  // update the rows in place rather than build new ones.
  part->Refresh();
  EXPECT_TRUE(ActiveAt(two, "NormalGroup"));
  EXPECT_TRUE(ActiveAt(two, "NormalGroup/ButtonView"));
  part->LocateMax();
  auto* rt = dynamic_cast<engine::RectTransform*>(two);
  // Room 2 is now the highest unlocked and stands at index 1, hence the factor 1. With a pitch of
  // 500 and a row at y = -300, say, the content would have to stand at 500 + 300 = 800.
  EXPECT_FLOAT_EQ(dynamic_cast<engine::RectTransform*>(content)->anchoredPosition().y,
                  UIChooseRoomPart::kRowPitch * 1 - rt->anchoredPosition().y);
}

// A row that lost its enter button still shows its room's progress, and its caller hears of the loss.
TEST_F(RoomDecorWindowTest, ARoomRowWithoutItsEnterButtonIsFilledAndThenFails) {
  UIChooseRoomPart* part = OpenRoomPage();
  ASSERT_NE(part, nullptr);
  engine::Transform* one = part->transform()->Find(std::string(UIChooseRoomPart::kContent) + "/Room1");
  ASSERT_NE(one, nullptr);
  // Destroyed at once rather than at the end of the frame, as Refresh is called below without a
  // frame in between and has to find the button gone.
  engine::DestroyImmediate(one->Find("NormalGroup/ButtonView")->gameObject());
  // The progress text is emptied first, so that finding it filled afterwards proves this Refresh
  // wrote it.
  TextAt(one, "NormalGroup/Slider/Text")->SetText("");
  RoomUIItem* row = nullptr;
  for (auto& r : part->Rooms())
    if (r->RoomID() == 1) row = r.get();
  ASSERT_NE(row, nullptr);
  // The error has to come after the row is filled. Were the button looked up first, the throw
  // would leave the emptied text and the check below would fail.
  EXPECT_THROW(row->Refresh(), std::runtime_error);
  EXPECT_EQ(TextAt(one, "NormalGroup/Slider/Text")->text(), TheRoom()->GetMainNodesFinishString());
}

}  // namespace
}  // namespace ui_testing
