// The home side of a player's session in the real game, by taps where things are drawn: windows over home
// tapped away whatever they are, levels won from home, nodes bought from the decoration list or their bubble
// with the choice confirmed, the next room unlocked, and where the player stands in every room.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/DecorationHome.h"
#include "engine/ui/Selectable.h"
#include "home/Room.h"
#include "home/RoomItem.h"
#include "home/RoomNode.h"
#include "home/model/HomeDataConfigManager.h"
#include "ui/home/UIMainSlideBottom.h"
#include "ui/home/roomdecor/UINewAreaController.h"
#include "ui/home/roomdecor/UIRoomDecorController.h"

namespace halvory::testing {

// Where a player stands between sessions: the ladder, the wallet, and in every unlocked room the owned nodes
// with their choices and the chests taken.
struct Standing {
  int32_t passed = 0, stars = 0, gold = 0;
  std::map<int32_t, std::map<int64_t, std::string>> rooms;  // room id: owned node id: chosen item
  std::map<int32_t, std::vector<int32_t>> chests;           // room id: chests taken
  bool operator==(const Standing&) const = default;
};
inline void PrintTo(const Standing& s, std::ostream* os) {
  *os << "passed " << s.passed << ", stars " << s.stars << ", gold " << s.gold;
  for (const auto& [room, nodes] : s.rooms) {
    *os << "; room " << room << ":";
    for (const auto& [id, item] : nodes) *os << " " << id << "=" << item;
    for (int32_t c : s.chests.at(room)) *os << " chest " << c;
  }
}

class HomeLoop : public DecorationHome {
 protected:
  static bool Open(const std::string& path) { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }

  // Home's own windows and the passing overlays: never tapped away.
  static bool HomesOwn(const std::string& name) {
    for (const std::string& own : {UINameConst::UIMainGroup, UINameConst::UIDecorationMain, UINameConst::UICurrencyGroup,
                                   UINameConst::UITouchMask, UINameConst::UIWaiting, UINameConst::UIHomeFlyStar,
                                   UINameConst::UITransition, std::string("Common/UIRewardFlyCoin")})
      if (name == own) return true;
    return false;
  }
  // The top-most shown window that is not home's own; null when home is alone.
  static UIWindow* WindowOverHome() {
    auto* m = UIManager::Instance();
    for (int32_t layer = static_cast<int32_t>(UIWindowLayer::Max); layer >= 0; --layer) {
      const auto windows = m->LayerWindows(static_cast<UIWindowLayer>(layer));
      for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it && (*it)->gameObject()->activeInHierarchy() && !HomesOwn((*it)->WindowName())) return *it;
    }
    return nullptr;
  }
  static void TapMiddleOf(engine::Transform* t) {
    auto* rt = dynamic_cast<engine::RectTransform*>(t);
    if (!rt) return;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    engine::testing::Tap(engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
  }
  // Taps the window over home away as a player would: its button that goes on (continue, claim, collect, OK,
  // next) before one that closes, and the middle of the screen when it has no button (a story line waits for a
  // tap anywhere). One tap a third of a second; false when home is alone.
  bool TapWindowOverHomeAway() {
    UIWindow* w = WindowOverHome();
    if (!w) return false;
    if (engine::Time::frameCount() - lastAwayTap < 20) return true;
    lastAwayTap = engine::Time::frameCount();
    std::vector<engine::Transform*> buttons;
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
      if (!t->gameObject()->activeInHierarchy()) return;
      if (auto b = t->gameObject()->GetComponent<engine::Button>(); b && b->interactable()) buttons.push_back(t);
      for (engine::Transform* c : t->children())
        if (c) walk(c);
    };
    walk(w->transform());
    for (const char* word : {"Continue", "Claim", "Collect", "Get", "OK", "Ok", "Confirm", "Next", "Tap", "Close"})
      for (engine::Transform* b : buttons) {
        const std::string name = b->gameObject()->name + "/" + (b->parent() ? b->parent()->gameObject()->name : "");
        if (name.find(word) != std::string::npos) {
          TapMiddleOf(b);
          return true;
        }
      }
    engine::testing::Tap(engine::Vector2(kWidth / 2.0f, kHeight / 2.0f));
    return true;
  }

  // Home on screen, alone, with its buttons shown, no guide step and nothing held under the touch mask.
  static bool HomeTakesTaps() {
    auto* home = UIMainGroupController::Instance.get();
    return Scene() == SceneType::Home && home && home->IsBtnsShowed() && Deco() &&
           Deco()->Status() == UIDecorationMainController::DecoStatus::Waiting && !GuideSubSystem::Instance()->IsRunning() &&
           UITouchMaskController::OutstandingRequests() == 0 && !WindowOverHome() && !Open(UINameConst::UIHomeFlyStar);
  }
  static std::string HomeState() {
    auto* home = UIMainGroupController::Instance.get();
    return fmt::format("home took no taps: over home {}, buttons shown {}, status {}, guide {}, masks {}, layer {}",
                       WindowOverHome() ? WindowOverHome()->WindowName() : "none", home && home->IsBtnsShowed(),
                       Deco() ? static_cast<int>(Deco()->Status()) : -1, GuideSubSystem::Instance()->IsRunning(),
                       UITouchMaskController::OutstandingRequests(), InRoom() ? InRoom()->CurHostLayer() : -1);
  }
  // Until home takes taps for half a second: windows over it tapped away, guide steps followed.
  bool UntilHomeTakesTaps(int maxFrames = 60 * 40) {
    int quiet = 0;
    return RunUntil([&] {
      if (Scene() == SceneType::Home && !GuideSubSystem::Instance()->IsStepShown()) TapWindowOverHomeAway();
      quiet = HomeTakesTaps() ? quiet + 1 : 0;
      return quiet >= 30;
    }, maxFrames);
  }

  // From home, or a level start window the guide opened: the next level's board, played and won, its victory
  // window continued, and home again with the reward flown onto the bar.
  void WinALevel() {
    const int before = wins;
    ASSERT_TRUE(RunUntil([this] {
      if (LiveBoard()) return true;
      if (Open(UINameConst::GameBegin)) {
        TapButton(UINameConst::GameBegin, "Root/MiddleGroup/ButtonPlay");
      } else if (Scene() == SceneType::Home && !GuideSubSystem::Instance()->IsStepShown()) {
        if (HomeTakesTaps()) TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath);
        else TapWindowOverHomeAway();
      }
      return false;
    }, 60 * 60)) << "no level's board took taps from home";
    PlayToEnd(LiveBoard(), false);
    ASSERT_EQ(wins, before + 1) << "level " << InGameLevelSubSystem::Instance()->GetCurLevelCount() << " was lost";
    ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIGameSuccess); }, 60 * 30)) << "no victory window";
    ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                         !Open(UINameConst::UIGameSuccess); },
                         60 * 5));
    sawStarFlight = false;
    ASSERT_TRUE(RunUntil([this] {
      sawStarFlight = sawStarFlight || Open(UINameConst::UIHomeFlyStar);
      return Scene() == SceneType::Home && UIMainGroupController::Instance && sawStarFlight &&
             !Open(UINameConst::UIHomeFlyStar);
    }, 60 * 30)) << "no star flew home after the win";
  }

  static Room* InRoom() { return RoomManager::Instance()->CurrentInRoom(); }
  static bool Owned(int64_t id) { return InRoom() && InRoom()->Data()->IsNodeOwned(id); }

  // The choice row after a purchase: its first item previewed on the room, then confirmed. Nothing when the
  // node opens no choice (an item installed by itself).
  void ConfirmFirstChoice(int64_t node) {
    UIItemGroup* row = Deco()->SelectPanel();
    if (!RunUntil([&] { return row->IsActive(); }, 60 * 3)) return;
    const std::string slot = "SelectUI/SelectFurnituresGroup/FurnituresLayout/FurnitureItem1";
    ASSERT_TRUE(RunUntil([&] { return UITouchMaskController::OutstandingRequests() == 0 && Child(UINameConst::UIDecorationMain, slot); },
                         60 * 5))
        << "node " << node << ": the choice row takes no tap; masks " << UITouchMaskController::OutstandingRequests()
        << ", slots" << [&] {
             std::string shown;
             for (int i = 0; i < 4; ++i)
               if (Child(UINameConst::UIDecorationMain, "SelectUI/SelectFurnituresGroup/FurnituresLayout/FurnitureItem" + std::to_string(i)))
                 shown += " " + std::to_string(i);
             return shown;
           }();
    ASSERT_TRUE(TapWhenFree(slot)) << "node " << node;
    ASSERT_NE(row->SelectedItem(), nullptr) << "node " << node;
    const std::string chosen = row->SelectedItem()->Id();
    RoomNode* shown = InRoom()->FindBuiltNode(node);
    ASSERT_TRUE(shown && shown->CurrentItem()) << "node " << node;
    EXPECT_EQ(shown->CurrentItem()->Id(), chosen) << "the room previews the tapped choice";
    ASSERT_TRUE(TapWhenFree("SelectUI/SelectFurnituresGroup/SureSelectButton/SureSelectButton")) << "node " << node;
    ASSERT_TRUE(RunUntil([&] { return !row->IsActive(); }, 60 * 5)) << "the confirm did not close the row";
    EXPECT_EQ(InRoom()->Data()->SelectedItemIdOrEmpty(node), chosen) << "node " << node;
  }

  // Opens the decoration list from the area button; null when it did not open.
  UIRoomDecorController* OpenTheList() {
    if (!UntilHomeTakesTaps()) {
      why = HomeState();
      return nullptr;
    }
    RunUntil([this] { return TapButton(UINameConst::UIMainGroup, "Root/BottomButtonGroup/ButtonArea/Root") &&
                             UIRoomDecorController::Instance; },
             60 * 3);
    RunSeconds(0.6f);
    if (!UIRoomDecorController::Instance) why = "the area button opened no list";
    return UIRoomDecorController::Instance.get();
  }
  static std::string RowPath(const engine::GameObject* row, const char* button) {
    return std::string(UIRoomDecorController::kContent) + "/" + row->name + "/" + button;
  }
  // The cheapest main node of the list bought with its buy button, after any chest whose keys are all in is opened;
  // the stars fly, the list closes and the choice is confirmed. The node bought, or 0 when the list sells none.
  int64_t BuyCheapestFromTheList() {
    UIRoomDecorController* list = OpenTheList();
    if (!list) return 0;
    for (const auto& chest : list->Chests())
      if (chest->LeftKey() == 0) {
        TapButton(UINameConst::UINodesPanel, RowPath(chest->gameObject(), "ButtonOpen"));
        RunSeconds(0.5f);
        if (!UntilHomeTakesTaps()) {
          why = "after a chest " + HomeState();
          return 0;
        }
        list = OpenTheList();
        if (!list) return 0;
        break;
      }
    // Videos are not this player's to watch: a main node (one the room's completion counts) priced in stars or gold.
    const NodeUIItem* cheapest = nullptr;
    for (const auto& item : list->Items()) {
      const auto cost = item->Data().GetCost();
      const bool paid = item->Data().node_Type == 1 && cost &&
                        (cost->ToResource() == static_cast<int32_t>(ResourceId::Coin) ||
                         cost->ToResource() == static_cast<int32_t>(ResourceId::Diamond));
      if (paid && !Owned(item->Data().id) && (!cheapest || item->Data().price < cheapest->Data().price))
        cheapest = item.get();
    }
    if (!cheapest) {
      why = "the list sells nothing";
      TapButton(UINameConst::UINodesPanel, UIRoomDecorController::kClose);
      return 0;
    }
    const int64_t node = cheapest->Data().id;
    // A tap the opening list does not take yet is given again, as a player would.
    bool taken = false;
    for (int tap = 0; tap < 5 && !taken; ++tap) {
      TapButton(UINameConst::UINodesPanel, RowPath(cheapest->gameObject(), "ButtonBuy"));
      taken = RunUntil([&] { return !UIRoomDecorController::Instance || UIRoomDecorController::Instance->Buying(); }, 30);
    }
    EXPECT_TRUE(taken) << "the list's buy button took no tap for node " << node;
    if (!RunUntil([&] { return Owned(node); }, 60 * 10)) {
      ADD_FAILURE() << "the list's buy did not buy node " << node << " (bubble " << (Deco()->Bubble(static_cast<int32_t>(node)) != nullptr)
                    << ", gold " << Now().gold << ", stars " << Now().stars << ", over home "
                    << (WindowOverHome() ? WindowOverHome()->WindowName() : std::string("none")) << ")";
      return 0;
    }
    ConfirmFirstChoice(node);
    return node;
  }
  // A node that shows a bubble and whose price the wallet holds, bought from its bubble's purchase panel; or an owned host
  // node's bubble tapped to enter its layer when nodes wait there (-1 then).
  int64_t BuyFromABubble() {
    if (!UntilHomeTakesTaps()) {
      why = "no bubble taken: " + HomeState();
      return 0;
    }
    for (const auto& row : InRoom()->Data()->NodeConfigs()) {
      UIBubble* b = Deco()->Bubble(row->id);
      if (!b || !b->IsActive()) {
        if (!Owned(row->id) && InRoom()->Data()->IsNodeUnlocked(row->id))
          why += fmt::format("; node {} shows no bubble ({})", row->id, b ? "hidden" : "none");
        continue;
      }
      if (Owned(row->id)) {
        if (row->hostID < 1 || InRoom()->CurHostLayer() == row->hostID || !InRoom()->HasUnlockedNodesAtLayer(row->hostID))
          continue;
        TapWhenFree(BubblePath(row->id));
        if (RunUntil([&] { return InRoom()->CurHostLayer() == row->hostID; }, 60 * 3)) return -1;
        continue;
      }
      // A player leaves a bubble whose price the stars shown do not reach (a node of several prices shows one).
      if (RoomNode* node = InRoom()->FindBuiltNode(row->id); node && !UserData::Instance()->CanAford(node->Price())) continue;
      if (!TapWhenFree(BubblePath(row->id)) || !Deco()->PurchasePanel()->IsShown()) {
        why += fmt::format("; node {}'s bubble opened no purchase panel", row->id);
        continue;
      }
      TapWhenFree("NodePurcharse/BuyGroup/BuyButton");
      if (!RunUntil([&] { return Owned(row->id); }, 60 * 5)) {
        why += fmt::format("; node {}'s purchase panel bought nothing with {} stars", row->id, Now().stars);
        continue;
      }
      ConfirmFirstChoice(row->id);
      return row->id;
    }
    return 0;
  }
  // Back from a host layer to the room through the home screen's exit; false when none shows.
  bool LeaveTheHostLayer() {
    if (InRoom()->CurHostLayer() == 0 || !UntilHomeTakesTaps()) return false;
    TapButton(UINameConst::UIMainGroup, "Root/EnterGroup/PlaceBg");
    return RunUntil([] { return InRoom()->CurHostLayer() == 0; }, 60 * 3);
  }
  // The stars the room's unowned main nodes cost (the list lets a gold-priced node go for as many stars held).
  static int32_t StarsTheRoomStillNeeds() {
    int32_t need = 0;
    for (const auto& row : InRoom()->Data()->NodeConfigs())
      if (auto cost = row->GetCost(); row->node_Type == 1 && !Owned(row->id) && cost &&
                                      cost->ToResource() == static_cast<int32_t>(ResourceId::Coin))
        need += cost->cost;
    return need;
  }
  // Every chest of the list whose keys are all in, opened; the list closed again.
  void TakeTheOpenChests() {
    for (int round = 0; round < 4; ++round) {
      UIRoomDecorController* list = OpenTheList();
      if (!list) return;
      const NodeChestItem* open = nullptr;
      for (const auto& chest : list->Chests())
        if (chest->LeftKey() == 0) open = chest.get();
      if (!open) {
        TapButton(UINameConst::UINodesPanel, UIRoomDecorController::kClose);
        UntilHomeTakesTaps();
        return;
      }
      TapButton(UINameConst::UINodesPanel, RowPath(open->gameObject(), "ButtonOpen"));
      RunSeconds(0.5f);
      UntilHomeTakesTaps();
    }
  }
  static std::string UnownedMainNodes() {
    std::string left;
    for (const auto& row : InRoom()->Data()->NodeConfigs())
      if (row->node_Type == 1 && !Owned(row->id))
        left += " " + std::to_string(row->id) + "(status " + std::to_string(InRoom()->Data()->GetNodeStatus(row->id)) + ")";
    return left;
  }

  static Standing Stands() {
    Standing s;
    const Progress p = Now();
    s.passed = p.passed, s.stars = p.stars, s.gold = p.gold;
    auto* rooms = RoomManager::Instance();
    auto* tables = HomeDataConfigManager::Instance();
    for (const RoomDataJson& row : tables->GetAllRoomData()) {
      if (!rooms->IsRoomUnlocked(row.roomID)) continue;
      Room* room = rooms->GetRoom(row.roomID);
      if (!room) continue;
      auto& nodes = s.rooms[row.roomID];
      for (const auto& node : room->Data()->NodeConfigs())
        if (room->Data()->IsNodeOwned(node->id)) nodes[node->id] = room->Data()->SelectedItemIdOrEmpty(node->id);
      auto& chests = s.chests[row.roomID];
      std::vector<RoomRewardJson> rewards = tables->GetRoomNodesRewards(room->ResId()).value_or(std::vector<RoomRewardJson>{});
      if (const RoomRewardJson* finish = tables->GetRoomFinishRewards(room->ResId())) rewards.push_back(*finish);
      for (const RoomRewardJson& r : rewards)
        if (room->Data()->HasRoomRewardGain(r.id)) chests.push_back(r.id);
    }
    return s;
  }

  int64_t lastAwayTap = -1000;
  std::string why;  // why the last purchase bought nothing
  bool sawStarFlight = false;
};

}  // namespace halvory::testing
