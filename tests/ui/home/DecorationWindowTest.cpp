// The decoration main window over room 1, driven by taps where its parts are drawn: the bubble, the purchase
// panel with its lack look, the choice row's first choice, free, auto-install and video nodes, the back key,
// and the bubble's looks and backgrounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/UIRoot.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/QLBI.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Camera.h"
#include "engine/media/Animator.h"
#include "engine/media/MediaCommon.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/UINameConst.h"
#include "framework/scene/ResObject.h"
#include "home/RoomManager.h"
#include "home/decoration/DecorationPurchase.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "monetisation/AdSubSystem.h"
#include "progress/guide/GuideActionRegistry.h"
#include "services/LocalizationManager.h"
#include "home/RoomTesting.h"
#include "ui/RewardTesting.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/UIMainSlideBottom.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/mail/UIMailController.h"
#include "ui/currency/UICurrencyGroupWindow.h"
#include "economy/CurrencyUtils.h"
#include "ui/windows/UITouchMaskController.h"
#include "ui/windows/UITransitionController.h"

namespace ui_testing {
namespace {

using Status = UIDecorationMainController::DecoStatus;
constexpr int32_t kNode = 10101;  // the room's first node: three choices

using room_testing::HeldDialogue;

struct MailRules : HomeEntranceRules {
  bool mail = false;
  bool HasUnReadMail() const override { return mail; }
  bool HasRoomResToDownLoad() const override { return false; }
  bool IsDownloadingRoomRes() const override { return false; }
  bool IsRVShopOpen() override { return false; }
  std::shared_ptr<BundleDiscountJson> LobbyBundle() override { return nullptr; }
  bool IsBattlePassShown() const override { return false; }
  bool IsTMatchUnlocked() const override { return false; }
};

class DecorationWindowTest : public room_testing::RoomTest<RewardTest> {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    LocalizationManager::Instance()->SetText("item_type_1", "Sofa");
    HoldStoryOf(kNode);
    rules = std::make_shared<MailRules>();
    UIMainGroupController::Rules = rules;
    UINodePurcharsePanel::ShowLackResMsgBox = [this](int32_t id) { lacks.push_back(id); };
    // The first node shows its bubble outside the preview as a node of several prices does.
    Row(kNode)->node_Constraint.push_back(-6);
    // A price of several stars, so that a lack can be shown.
    Row(kNode)->price = 10;
  }
  void TearDown() override {
    UINodePurcharsePanel::ShowLackResMsgBox = nullptr;
    UIMainGroupController::Rules = std::make_shared<HomeEntranceRules>();
    RoomTest::TearDown();
  }
  static void SetCoins(int32_t n) { UserData::Instance()->SetRes(ResourceId::Coin, n); }
  static int32_t Coins() { return UserData::Instance()->GetRes(ResourceId::Coin); }
  UIDecorationMainController* Open() {
    bool ready = false;
    RoomManager::Instance()->PrepareRoom(1, [&] { ready = true; });
    RunFrames(10);
    EXPECT_TRUE(ready);
    auto* deco = M().OpenHomeWindow<UIDecorationMainController>(UINameConst::UIDecorationMain, WindowArgs{true});
    EXPECT_NE(deco, nullptr);
    // The bubbles settle in their one-second slide.
    RunSeconds(1.2f);
    return deco;
  }
  static engine::Transform* Panel(UIDecorationMainController* d) { return d->PurchasePanel()->gameObject()->transform(); }
  static bool Shown(engine::Transform* root, const std::string& path) {
    auto* t = root->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  // A tap on the bubble, then the half second in which the window keeps taps away.
  void TapBubble(UIDecorationMainController* d, int32_t id) {
    ASSERT_NE(d->Bubble(id), nullptr) << id;
    TapAt(d->Bubble(id)->Transform(), "PlaceBg");
    RunSeconds(0.6f);
  }
  std::shared_ptr<MailRules> rules;
  std::vector<int32_t> lacks;
};

TEST_F(DecorationWindowTest, ABubbleBuysItsNodeWithStarsAndTheFirstChoiceIsConfirmedInTheRow) {
  SetCoins(12);
  auto* deco = Open();
  ASSERT_NE(deco, nullptr);
  ASSERT_TRUE(deco->Bubble(kNode) && deco->Bubble(kNode)->IsActive()) << "the node's bubble shows";

  TapBubble(deco, kNode);
  EXPECT_EQ(deco->Status(), Status::Decorating);
  ASSERT_TRUE(deco->PurchasePanel()->IsShown()) << "the purchase panel opens at the bubble";
  EXPECT_FALSE(deco->Bubble(kNode)->IsActive());
  EXPECT_EQ(TextAt(Panel(deco), "BuyGroup/BuyButton/PriceGroup/NumberText")->text(), "10");
  EXPECT_EQ(TextAt(Panel(deco), "BuyGroup/NameGroup/NameText")->text(), "Sofa");
  EXPECT_FALSE(deco->PurchasePanel()->IsLackShown());
  EXPECT_FALSE(Shown(Panel(deco), "BuyGroup/ExtraTag")) << "a main node moves the room's progress";

  const size_t records = QLBI::SentItemChanges().size();
  TapAt(Panel(deco), "BuyGroup/BuyButton");
  EXPECT_TRUE(TheRoom()->Data()->GetNodeStatus(kNode) != RoomNode::Own) << "the stars fly to the price first";
  RunSeconds(2.5f);
  ASSERT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(Coins(), 2);
  ASSERT_GT(QLBI::SentItemChanges().size(), records);
  EXPECT_EQ(QLBI::SentItemChanges()[records].reason, static_cast<int32_t>(ItemChangeReason::Build));
  EXPECT_FALSE(deco->PurchasePanel()->IsShown());

  // The row opens for the first choice, with no way out but a confirm.
  UIItemGroup* row = deco->SelectPanel();
  ASSERT_TRUE(row->IsActive());
  EXPECT_EQ(deco->Status(), Status::Decorating);
  EXPECT_FALSE(row->IsCloseShown());
  EXPECT_TRUE(row->IsNodeBuy());
  EXPECT_TRUE(row->AlwaysFirst());
  ASSERT_EQ(row->Slots().size(), 3u);
  EXPECT_TRUE(row->Slots()[0]->IsSelected());
  engine::Transform* ui = row->Transform();
  TapAt(ui, "SelectFurnituresGroup/FurnituresLayout/FurnitureItem2");
  EXPECT_EQ(Shows(kNode), "10101_3") << "a tapped slot previews on the room";
  PressBack();
  deco->CancelSelect();
  EXPECT_TRUE(row->IsActive()) << "neither the back key nor a tap outside cancels the first choice";

  TapAt(ui, "SelectFurnituresGroup/SureSelectButton/SureSelectButton");
  RunSeconds(1.0f);
  EXPECT_FALSE(row->IsActive());
  EXPECT_EQ(deco->Status(), Status::Waiting);
  EXPECT_EQ(TheRoom()->RoomStatus(), Room::Status::Waiting);
  EXPECT_EQ(TheRoom()->Data()->SelectedItemIdOrEmpty(kNode), "10101_3");
  EXPECT_EQ(dialogue->started, std::vector<int32_t>{1}) << "the node's story starts";
  ASSERT_NE(deco->Bubble(10103), nullptr) << "the bubbles are built again for the new suggestions";
  EXPECT_FALSE(deco->Bubble(kNode)->IsActive());
  RunSeconds(0.6f);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u) << "every mask shown was hidden";
}

// An open node of one price shows its bubble while the stars pay for it, and hides it again when they do not;
// a node of several prices shows its bubble whatever the wallet holds.
TEST_F(DecorationWindowTest, AnOpenNodeShowsItsBubbleWhileTheStarsPayForIt) {
  SetCoins(0);
  auto* deco = Open();
  ASSERT_NE(deco->Bubble(10102), nullptr);
  ASSERT_EQ(TheRoom()->Data()->GetNodeStatus(10102), RoomNode::Unlock);
  struct Case {
    int32_t stars;
    bool shown;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{7, true}, Case{0, false}}) {
    SetCoins(c.stars);
    deco->UpdateBubbles();
    EXPECT_EQ(deco->Bubble(10102)->IsActive(), c.shown) << c.stars << " stars for the armchair's 2";
    EXPECT_TRUE(deco->Bubble(kNode)->IsActive()) << c.stars << " stars: the node of several prices";
  }
}

// A node that is no main node (the side table) costs stars and leaves the room's progress where it is: its
// purchase panel says it is extra.
TEST_F(DecorationWindowTest, ANodeOutsideTheRoomsProgressSaysOnItsPanelThatItIsExtra) {
  LocalizationManager::Instance()->SetText("UI_home_node_extra", "Extra: no room progress");
  Row(kNode)->node_Type = 0;
  Row(kNode)->AdditionalGiveNodes.clear();  // nothing given along that would count
  SetCoins(12);
  auto* deco = Open();
  ASSERT_NE(deco, nullptr);
  const float progress = TheRoom()->GetMainNodesFinishPercent();
  TapBubble(deco, kNode);
  ASSERT_TRUE(deco->PurchasePanel()->IsShown());
  ASSERT_TRUE(Shown(Panel(deco), "BuyGroup/ExtraTag")) << "nothing says the stars buy no progress";
  EXPECT_EQ(TextAt(Panel(deco), "BuyGroup/ExtraTag/Text")->text(), "Extra: no room progress");
  TapAt(Panel(deco), "BuyGroup/BuyButton");
  RunSeconds(2.5f);
  ASSERT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(Coins(), 2);
  EXPECT_EQ(TheRoom()->GetMainNodesFinishPercent(), progress) << "as the panel said";
}

// With interstitials offered, a star purchase shows one after the stars have flown; the purchase finishes once
// it has closed and the room takes taps again.
TEST_F(DecorationWindowTest, TheInterstitialBeforeAStarPurchaseEndsInTheBoughtNodeAndALiveRoom) {
  struct Offer {
    Offer() { AdSubSystem::InterstitialByPlacement = true; }
    ~Offer() { AdSubSystem::InterstitialByPlacement = false; }
  } offer;
  SetCoins(12);
  auto* deco = Open();
  ASSERT_NE(deco, nullptr);
  TapBubble(deco, kNode);
  gameLog.clear();
  TapAt(Panel(deco), "BuyGroup/BuyButton");
  RunSeconds(2.5f);
  EXPECT_TRUE(GameLogContains("Do PlayInterstital"));
  EXPECT_EQ(AdSubSystem::Instance()->PendingInterstitial(), "") << "settled";
  ASSERT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(Coins(), 2);
  UIItemGroup* row = deco->SelectPanel();
  ASSERT_TRUE(row->IsActive());
  TapAt(row->Transform(), "SelectFurnituresGroup/FurnituresLayout/FurnitureItem2");
  EXPECT_EQ(Shows(kNode), "10101_3") << "the room takes taps after the interstitial";
  TapAt(row->Transform(), "SelectFurnituresGroup/SureSelectButton/SureSelectButton");
  RunSeconds(1.0f);
  EXPECT_EQ(deco->Status(), Status::Waiting);
  RunSeconds(0.6f);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
}

TEST_F(DecorationWindowTest, WithTooFewStarsThePanelShowsTheLackAndTheBuyTapChangesNothing) {
  SetCoins(9);
  auto* deco = Open();
  TapBubble(deco, kNode);
  ASSERT_TRUE(deco->PurchasePanel()->IsShown());
  EXPECT_TRUE(deco->PurchasePanel()->IsLackShown());
  EXPECT_FALSE(Shown(Panel(deco), "BuyGroup/BuyButton/UIBgNormal"));
  EXPECT_EQ(TextAt(Panel(deco), "BuyGroup/BuyButton/PriceGroup/NumberText")->color(), engine::Color::red());
  const size_t records = QLBI::SentItemChanges().size();
  TapAt(Panel(deco), "BuyGroup/BuyButton");
  RunSeconds(2.0f);
  EXPECT_EQ(lacks, std::vector<int32_t>{201}) << "the lack message for stars";
  EXPECT_EQ(Coins(), 9);
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Unlock);
  EXPECT_EQ(QLBI::SentItemChanges().size(), records);
  EXPECT_TRUE(deco->PurchasePanel()->IsShown()) << "the panel stays as it was";
  // The back key closes the panel and the bubble comes back.
  PressBack();
  EXPECT_FALSE(deco->PurchasePanel()->IsShown());
  EXPECT_EQ(deco->Status(), Status::Waiting);
  EXPECT_TRUE(deco->Bubble(kNode)->IsActive());
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIDecorationMain), deco);
}

TEST_F(DecorationWindowTest, AFreeNodeIsBoughtByOneTap) {
  Row(kNode)->price = 0;
  SetCoins(0);
  auto* deco = Open();
  TapBubble(deco, kNode);
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Own) << "one tap, no panel";
  EXPECT_FALSE(deco->PurchasePanel()->IsShown());
  EXPECT_TRUE(deco->SelectPanel()->IsActive());
  EXPECT_FALSE(deco->SelectPanel()->IsCloseShown());
  EXPECT_FALSE(Shown(deco->SelectPanel()->Transform(), "SelectFurnituresGroup/DebugId")) << "no ids without the switch";
}

TEST_F(DecorationWindowTest, TheChoiceRowShowsItsNodeIdWhileTheDebugSwitchIsOn) {
  struct Restore {
    ~Restore() { GlobalData::g_ShowId = false; }
  } restore;
  GlobalData::g_ShowId = true;
  Row(kNode)->price = 0;
  auto* deco = Open();
  TapBubble(deco, kNode);
  ASSERT_TRUE(deco->SelectPanel()->IsActive());
  engine::Transform* row = deco->SelectPanel()->Transform();
  EXPECT_TRUE(Shown(row, "SelectFurnituresGroup/DebugId"));
  EXPECT_EQ(TextAt(row, "SelectFurnituresGroup/DebugId")->text(), std::to_string(kNode));
}

// While a choice row is open the home pages do not slide under a drag; once it is confirmed they do.
TEST_F(DecorationWindowTest, APageDragIsRefusedWhileTheDecorationViewIsBusy) {
  Row(kNode)->price = 0;
  auto* home = UIMainGroupController::Show();
  ASSERT_NE(home, nullptr);
  auto* deco = Open();
  TapBubble(deco, kNode);
  ASSERT_EQ(deco->Status(), Status::Decorating);
  auto* slide = home->BottomSlider();
  ASSERT_NE(slide, nullptr);
  const engine::Vector3 start(500, 900, 0), at(800, 900, 0);
  EXPECT_FALSE(slide->OnDragUI(start, at, at, false));
  EXPECT_FALSE(slide->IsSliding());
  TapAt(deco->SelectPanel()->Transform(), "SelectFurnituresGroup/SureSelectButton/SureSelectButton");
  RunSeconds(1.0f);
  ASSERT_EQ(deco->Status(), Status::Waiting);
  EXPECT_TRUE(slide->OnDragUI(start, at, at, false));
}

// An owned node's row, opened again to change the choice, gives way when the currency bar's diamond
// button goes to the shop.
TEST_F(DecorationWindowTest, TheDiamondButtonCancelsAReopenedChoiceRow) {
  Row(kNode)->price = 0;
  auto* deco = Open();
  TapBubble(deco, kNode);
  engine::Transform* ui = deco->SelectPanel()->Transform();
  TapAt(ui, "SelectFurnituresGroup/SureSelectButton/SureSelectButton");
  RunSeconds(1.0f);
  ASSERT_EQ(deco->Status(), Status::Waiting);
  HeldDialogue::End(1);  // the node's story
  RunFrames(2);
  deco->GuideClickBubble(std::to_string(kNode));
  ASSERT_EQ(deco->Status(), Status::Decorating);
  ASSERT_TRUE(deco->SelectPanel()->IsCloseShown());
  UICurrencyGroupWindow::RegisterOpener();
  CurrencyUtils::Show(static_cast<TopCurrencyType>(7));
  RunSeconds(0.7f);
  ASSERT_NE(CurrencyUtils::InsUi.get(), nullptr);
  TapAt(CurrencyUtils::InsUi->transform(), "Root/DiamondButton");
  RunSeconds(1.0f);
  CurrencyUtils::OpenBar = nullptr;
  CurrencyUtils::InsUi = nullptr;
  EXPECT_EQ(deco->Status(), Status::Waiting);
  EXPECT_FALSE(deco->SelectPanel()->IsActive());
}

TEST_F(DecorationWindowTest, TheAnnouncementWindowHidesTheBubblesWhileItIsOpen) {
  auto* deco = Open();
  ASSERT_TRUE(deco->Bubble(kNode)->IsActive());
  ASSERT_NE(M().OpenWindow(UINameConst::UIAnnouncement), nullptr);
  RunSeconds(0.5f);
  EXPECT_FALSE(deco->Bubble(kNode)->IsActive());
  M().CloseWindow(UINameConst::UIAnnouncement, true);
  RunSeconds(1.2f);
  EXPECT_TRUE(deco->Bubble(kNode)->IsActive());
}

// Into an activity room: under the transition the bubbles of the room left behind go, and the bubbles of the
// room shown come once it has closed; back to the normal room, the home screen's refresh brings them back.
TEST_F(DecorationWindowTest, TheActivityRoomSwitchHidesTheBubblesUnderTheTransition) {
  auto* deco = Open();
  auto* home = UIMainGroupController::Instance.get();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->RoomPart(), nullptr);
  ASSERT_TRUE(deco->Bubble(kNode)->IsActive());
  home->RoomPart()->Switch2ActivityRoom(1, nullptr, "");
  RunFrames(1);  // the transition covers the view
  EXPECT_FALSE(deco->Bubble(kNode)->IsActive());
  RunSeconds(1.0f);
  EXPECT_EQ(UITransitionController::CurInstance(), nullptr);
  EXPECT_TRUE(deco->Bubble(kNode)->IsActive());
  home->RoomPart()->Back2NormalRoom();
  RunSeconds(1.0f);
  EXPECT_EQ(UITransitionController::CurInstance(), nullptr);
  EXPECT_TRUE(deco->Bubble(kNode)->IsActive());
}

TEST_F(DecorationWindowTest, AnAutoInstallNodeShowsItsItemAndOpensUnreadMailOnlyAfterItsStory) {
  Row(kNode)->price = 0;
  Row(kNode)->autoInstallItem = "10101_2";
  rules->mail = true;
  auto* deco = Open();
  TapBubble(deco, kNode);
  RunSeconds(1.0f);
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(Shows(kNode), "10101_2");
  EXPECT_EQ(TheRoom()->Data()->SelectedItemIdOrEmpty(kNode), "10101_2");
  EXPECT_FALSE(deco->SelectPanel()->IsActive()) << "no choice row for an installed item";
  ASSERT_EQ(dialogue->started, std::vector<int32_t>{1});
  EXPECT_EQ(M().GetOpenedWindow<UIMailController>(), nullptr) << "the mail waits for the story";
  HeldDialogue::End(1);
  RunFrames(2);
  EXPECT_NE(M().GetOpenedWindow<UIMailController>(), nullptr) << "the mail window opens after the story";
}

// A story window that ends the chain while it starts (as the dialogue's stand-in does) still lets the mail follow.
TEST_F(DecorationWindowTest, AStoryThatEndsAsItStartsLetsTheMailFollowAtOnce) {
  struct EndsAtOnce : Home::Story::IStoryDialogue {
    void StartStory(const StoryDataConfig& row) override { StorySubSystem::Instance()->StoryEnd(&row); }
  };
  StorySubSystem::Instance()->SetDialogue(std::make_shared<EndsAtOnce>());
  Row(kNode)->price = 0;
  Row(kNode)->autoInstallItem = "10101_2";
  rules->mail = true;
  auto* deco = Open();
  TapBubble(deco, kNode);
  RunSeconds(1.0f);
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Own);
  EXPECT_NE(M().GetOpenedWindow<UIMailController>(), nullptr);
}

TEST_F(DecorationWindowTest, AVideoNodeIsBoughtOnTheWatchThatReachesItsCount) {
  Row(kNode)->openResource = 1;  // videos
  Row(kNode)->price = 2;
  auto* ads = AdSubSystem::Instance();
  ads->rvReady = true;
  ads->rvResult = true;
  auto* deco = Open();
  TapBubble(deco, kNode);
  UIItemGroup* row = deco->SelectPanel();
  ASSERT_TRUE(row->IsActive()) << "a node sold by videos opens the row at once";
  EXPECT_TRUE(row->IsCloseShown());
  engine::Transform* ui = row->Transform();
  EXPECT_FALSE(Shown(ui, "SelectFurnituresGroup/SureSelectButton/SureSelectButton"));
  ASSERT_TRUE(Shown(ui, "SelectFurnituresGroup/WatchButton"));
  EXPECT_EQ(TextAt(ui, "SelectFurnituresGroup/WatchButton/Text2")->text(), "0/2");
  const auto& events = UIRoot::Instance()->TriggeredEvents();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const UITriggerEventData& e) {
    return e.event_name == "MONETIZATION_AD_EVENT_PLACEMENT_R_GET_FURNITURE";
  })) << "the row records the video it offers as a window trigger event";
  TapAt(ui, "SelectFurnituresGroup/WatchButton");
  EXPECT_EQ(TextAt(ui, "SelectFurnituresGroup/WatchButton/Text2")->text(), "1/2");
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Unlock);
  TapAt(ui, "SelectFurnituresGroup/WatchButton");
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(DecorationPurchase::AdCount(kNode), 2);
  RunSeconds(1.0f);
  EXPECT_EQ(deco->Status(), Status::Waiting);
  EXPECT_FALSE(row->IsActive());
}

TEST_F(DecorationWindowTest, TheBackKeyCancelsAPreviewAndPutsTheRoomBack) {
  // An owned node, tapped on the room, opens its row with the close button.
  auto* deco = Open();
  // Owned alone, without the node it gives along (which would lie on top where the room is tapped).
  HomeDataConfigManager::Instance()->GetRoomNode(kNode)->AdditionalGiveNodes.clear();
  TheRoom()->BuyNode(kNode);
  TheRoom()->SetItem(kNode, "10101_1", false);
  deco->onPointerUp(TheRoom()->FindBuiltNode(kNode)->ScreenPos());
  RunSeconds(0.6f);
  UIItemGroup* row = deco->SelectPanel();
  ASSERT_TRUE(row->IsActive());
  EXPECT_TRUE(row->IsCloseShown());
  TapAt(row->Transform(), "SelectFurnituresGroup/FurnituresLayout/FurnitureItem1");
  EXPECT_EQ(Shows(kNode), "10101_2");
  PressBack();
  EXPECT_FALSE(row->IsActive());
  EXPECT_EQ(deco->Status(), Status::Waiting);
  EXPECT_EQ(Shows(kNode), "10101_1") << "the room shows the stored choice again";
  EXPECT_EQ(TheRoom()->Data()->SelectedItemIdOrEmpty(kNode), "10101_1");
  // With nothing in hand the key passes on to the home screen.
  PressBack();
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIDecorationMain), deco);
}

TEST_F(DecorationWindowTest, TheGuideClicksABubbleAndTheBuyButtonByName) {
  SetCoins(12);
  auto* deco = Open();
  const auto* click = GuideActionRegistry::Find("UIDecorationMain", "GuideClickBubble", true);
  const auto* buy = GuideActionRegistry::Find("UIDecorationMain", "GuideClickBuyNode", true);
  ASSERT_TRUE(click && buy);
  (*click)(*deco, "999");
  EXPECT_TRUE(LogContains("Can't find bubble 999 for UIDecorationMain guide action"));
  EXPECT_EQ(deco->Status(), Status::Waiting);
  (*click)(*deco, std::to_string(kNode));
  ASSERT_TRUE(deco->PurchasePanel()->IsShown());
  (*buy)(*deco, "");
  RunSeconds(2.5f);
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(kNode), RoomNode::Own);
  EXPECT_EQ(Coins(), 2);
}

TEST_F(DecorationWindowTest, TheDecorationListBuysANodeWhoseBubbleStaysHiddenAfterTheSameCheck) {
  SetCoins(1);
  auto* deco = Open();
  ASSERT_NE(deco->Bubble(10102), nullptr);
  deco->BuyNode(*Row(10102));  // 2 stars
  EXPECT_EQ(lacks, std::vector<int32_t>{201});
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(10102), RoomNode::Unlock);
  EXPECT_EQ(Coins(), 1);
  SetCoins(5);
  deco->BuyNode(*Row(10102));
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(10102), RoomNode::Own);
  EXPECT_EQ(Coins(), 3);
  EXPECT_TRUE(deco->SelectPanel()->IsActive()) << "the first choice follows";
  EXPECT_FALSE(deco->SelectPanel()->IsCloseShown());
  deco->BuyNode(*Row(10108));  // no bubble: nothing is bought
  EXPECT_EQ(TheRoom()->Data()->GetNodeStatus(10108), RoomNode::Lock);
}

// An owned host node stays in the room's list while its layer has nodes to buy; bought again from there it
// costs nothing and opens its layer, as its bubble does.
TEST_F(DecorationWindowTest, TheListsOwnedHostNodeOpensItsLayerWithoutChargingAgain) {
  // The picture hosts layer 1, where the small picture is sold.
  Row(10110)->hostID = 1;
  Row(10111)->hostGroup = 1;
  auto* deco = Open();
  TheRoom()->BuyNode(10110, nullptr);
  deco->UpdateBubbles();
  ASSERT_NE(deco->Bubble(10110), nullptr);
  SetCoins(5);
  deco->BuyNode(*Row(10110));
  RunSeconds(2.0f);
  EXPECT_EQ(Coins(), 5);
  EXPECT_EQ(TheRoom()->CurHostLayer(), 1);
  EXPECT_EQ(deco->Status(), Status::Waiting);
}

// The looks by status and preview, and the background by the node's markers.
TEST_F(DecorationWindowTest, TheBubbleLooksAndBackgroundsFollowTheirTables) {
  auto* deco = Open();
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/Home/UIDecorationMain");
  ASSERT_NE(prefab, nullptr);
  RoomData* data = TheRoom()->Data();
  data->BuyNode(10102);  // every item bought: complete
  for (RoomItem* item : TheRoom()->FindBuiltNode(10102)->ItemListWithOutOld()) TheRoom()->BuyItem(10102, item->Id());
  struct Case {
    int32_t node;
    bool preview;
    bool normal, finished, unfinished, locked;
  };
  const std::vector<Case> cases = {
      {10108, false, false, false, false, false},  // locked, ordinary
      {10107, false, true, false, false, false},   // locked, activity node
      {10109, true, false, false, false, true},    // no record: locked, not complete
      {10102, true, false, true, false, false},    // owned and complete
      {kNode, true, false, false, true, false},    // open, not complete
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    auto go = engine::Instantiate(deco->transform()->Find("ScreenOrigin/FurniturePointButton")->gameObject(),
                                  deco->transform()->Find("ScreenOrigin"));
    UIBubble bubble(Row(c.node), go.get(), c.preview, nullptr);
    engine::Transform* t = go->transform();
    EXPECT_EQ(t->Find("PlaceBg")->gameObject()->activeSelf(), c.normal);
    EXPECT_EQ(t->Find("FinishedBuyPlaceBg")->gameObject()->activeSelf(), c.finished);
    EXPECT_EQ(t->Find("UnfinishedBuyPlaceBg")->gameObject()->activeSelf(), c.unfinished);
    EXPECT_EQ(t->Find("LockedPlaceBg")->gameObject()->activeSelf(), c.locked);
    EXPECT_EQ(go->name, "FurniturePointButton (Clone)_" + std::to_string(c.node));
  }
  {
    // A node the room lacks: the room says so and the bubble keeps its look.
    auto stray = std::make_shared<TableRoom_Node>(*Row(kNode));
    stray->id = 99999;
    auto go = engine::Instantiate(deco->transform()->Find("ScreenOrigin/FurniturePointButton")->gameObject(),
                                  deco->transform()->Find("ScreenOrigin"));
    UIBubble bubble(stray, go.get(), true, nullptr);
    EXPECT_TRUE(LogContains("Node not found:99999"));
  }

  // The look's animator hears of the mode a moment later, and only while that look is still shown.
  {
    engine::MediaRequestLog::SetRecording(true);
    auto go = engine::Instantiate(deco->transform()->Find("ScreenOrigin/FurniturePointButton")->gameObject(),
                                  deco->transform()->Find("ScreenOrigin"));
    go->SetActive(true);
    UIBubble bubble(Row(kNode), go.get(), false, nullptr);
    engine::Transform* t = go->transform();
    auto normal = t->Find("PlaceBg")->gameObject()->GetComponent<engine::Animator>();
    auto locked = t->Find("LockedPlaceBg")->gameObject()->GetComponent<engine::Animator>();
    ASSERT_TRUE(normal && locked);
    RunSeconds(0.05f);
    EXPECT_EQ(normal->CountRequests("SetTrigger"), 0u);
    t->Find("PlaceBg")->gameObject()->SetActive(false);
    t->Find("LockedPlaceBg")->gameObject()->SetActive(true);
    RunSeconds(0.1f);
    EXPECT_EQ(normal->CountRequests("SetTrigger"), 0u) << "a look hidden in the meantime is left alone";
    EXPECT_EQ(locked->CountRequests("SetTrigger", "normal"), 1u);
    engine::MediaRequestLog::SetRecording(false);
  }

  struct Bg {
    std::vector<int32_t> constraints;
    int32_t hostID, special;
    std::string name;
  };
  data->GetNodeStorage(10107)->SetStatus(1);
  for (const Bg& b : std::vector<Bg>{
           {{3, -1}, 5, 0, "ui_home_main_bg_buildTouchPointChristmas_enter"},
           {{-1, 3}, 5, 0, "ui_home_main_bg_buildTouchPointSpecial"},
           {{}, 5, 0, "ui_home_main_bg_buildTouchPoint"},
           {{-2}, 0, 1, "ui_home_main_bg_buildTouchPointValentineDay"},
           {{-6}, 0, 0, "ui_home_main_bg_buildTouchPointSpecial2"},
           {{3}, 0, 0, "ui_home_main_bg_buildTouchPoint"},
       }) {
    TableRoom_Node row;
    row.id = 10108;
    row.node_Constraint = b.constraints;
    row.hostID = b.hostID;
    row.useSpecialPanel = b.special;
    EXPECT_EQ(UIBubble::GetIconBGName(row), b.name);
  }
  TableRoom_Node activity = *Row(10107);
  EXPECT_EQ(UIBubble::GetIconBGName(activity), "ui_home_main_bg_buildTouchPointThanksGiving1");
  data->GetNodeStorage(10107)->SetStatus(0);
  EXPECT_EQ(UIBubble::GetIconBGName(activity), "ui_home_main_bg_buildTouchPointThanksGiving2");
}

}  // namespace
}  // namespace ui_testing
