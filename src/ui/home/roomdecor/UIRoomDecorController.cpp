// The room decoration list window.
#include "ui/home/roomdecor/UIRoomDecorController.h"

#include <algorithm>
#include <unordered_set>

#include "economy/CoinModel.h"
#include "framework/scene/ThrowCurve.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TargetFramerateUpdater.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "progress/guide/GuideActionRegistry.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/home/roomdecor/UIRoomChestRewardController.h"
#include "ui/windows/UITouchMaskController.h"

// Lists the room's suggested nodes and its open chests, and carries a purchase from the tap to the
// closing of the list. OnOpenWindow clones the rows from two templates. Buy then leads through
// LaunchStars, AfterStars and, for a key node, KeyFlight to FinishBuy, which closes the list and
// hands the node to the decoration window. m_Buying is the shared lock: a purchase or chest claim
// sets it and only the next OnOpenWindow clears it, so further buys, claims and closes are ignored
// in between. Stars and key move in the local space of m_Root.
ENGINE_REGISTER_COMPONENT(UIRoomDecorController, UIWindow);

namespace {
// Can yield null, so callers test the result. The window title asks for CurrentInRoom instead and
// stays empty when there is none.
Room* TheRoom() { return RoomManager::Instance()->CurrentInOrMaxUnLockedRoom(); }
void UpdateAreaButton() {
  if (UIMainGroupController::Instance) UIMainGroupController::Instance->UpdateAreaButton();
}
}  // namespace

void UIRoomDecorController::PrivateAwake() {
  Instance = engine::Ref<UIRoomDecorController>(this);
  AddClickListenerWithSound(kClose, [this] { OnCloseClicked(); });
  m_Root = engine::Ref<engine::RectTransform>(GetItem<engine::RectTransform>("Root"));
  m_NodeTemplate = engine::Ref<engine::GameObject>(GetItem(kNodeTemplate));
  m_ChestTemplate = engine::Ref<engine::GameObject>(GetItem(kChestTemplate));
  m_Key = engine::Ref<engine::GameObject>(GetItem(kKeyIcon));
  if (m_Key) m_Key->SetActive(false);
}

void UIRoomDecorController::OnOpenWindow(const WindowArgs&) {
  if (auto* top = GetItem<engine::RectTransform>(kTopGroup)) CommonUtils::AlignWithNotch(top);
  // The window object can be opened again with the last visit's rows and with m_Buying still true,
  // so both are reset before anything is built. m_ChestFly points into m_Chests, which ClearRows
  // empties, so it must be dropped too.
  ClearRows();
  m_Buying = false;
  m_ChestFly = nullptr;
  Room* room = TheRoom();
  std::vector<std::shared_ptr<TableRoom_Node>> suggested;
  std::vector<RoomRewardJson> chests;
  std::unordered_set<int32_t> keys;
  if (room) {
    room->UpdateCurrentSuggestNode();
    for (const auto& [id, row] : room->SuggestNodes()) suggested.push_back(row);
    if (auto rewards = HomeDataConfigManager::Instance()->GetRoomNodesRewards(room->ResId())) {
      for (const RoomRewardJson& chest : *rewards) {
        if (room->Data()->HasRoomRewardGain(chest.id)) continue;
        // A chest is listed once each of its condition nodes is unlocked or owned. With cond {3,
        // 5}, node 3 owned and node 5 unlocked, the chest shows and both ids become keys; if 5 is
        // neither, the chest is skipped and adds no keys. An empty cond counts as open.
        const bool open = std::all_of(chest.cond.begin(), chest.cond.end(), [&](int32_t id) {
          return room->Data()->IsNodeUnlocked(id) || room->Data()->IsNodeOwned(id);
        });
        if (!open) continue;
        chests.push_back(chest);
        keys.insert(chest.cond.begin(), chest.cond.end());
      }
    }
  }
  // Both template paths have the same parent, so the node template's parent serves the chest rows
  // as well.
  engine::Transform* content = m_NodeTemplate ? m_NodeTemplate->transform()->parent() : nullptr;
  for (const auto& row : suggested) {
    // Nodes with several prices get no row here, so SimBuy cannot find them either.
    if (row->IsMultiPriceNode() || !m_NodeTemplate) continue;
    auto go = engine::Instantiate(m_NodeTemplate, content, false);
    if (!go) continue;
    go->name = "ArtItemNormal" + std::to_string(row->id);
    // The templates are switched off below and stay off for later openings, so each clone is
    // switched on explicitly.
    go->SetActive(true);
    auto item = std::make_unique<NodeUIItem>();
    // The last argument marks the row as a key node when its id is in the keys gathered above;
    // AfterStars later reads it through IsKeyNode.
    item->Init(go.get(), row, this, keys.count(row->id) > 0);
    m_Items.push_back(std::move(item));
  }
  for (const RoomRewardJson& chest : chests) {
    if (!m_ChestTemplate) break;
    auto go = engine::Instantiate(m_ChestTemplate, content, false);
    if (!go) continue;
    go->name = "ArtItemBox" + std::to_string(chest.id);
    go->SetActive(true);
    auto item = std::make_unique<NodeChestItem>();
    item->Init(go.get(), chest, this, room);
    m_Chests.push_back(std::move(item));
  }
  if (m_NodeTemplate) m_NodeTemplate->SetActive(false);
  if (m_ChestTemplate) m_ChestTemplate->SetActive(false);
  UpdateStar();
  UpdateProgress();
  Room* in = RoomManager::Instance()->CurrentInRoom();
  if (auto* title = GetItem<engine::Text>(kTitle))
    title->SetText(in ? LocalizationManager::Instance()->GetLocalizedString(in->Data()->RoomConfig().picDescTitle)
                      : std::string());
}

// Destroys the scene objects first, while the items can still name them, then frees the items. Raw
// item or chest pointers taken from these lists are invalid afterwards.
void UIRoomDecorController::ClearRows() {
  for (auto& item : m_Items)
    if (item->gameObject()) engine::Destroy(item->gameObject());
  for (auto& chest : m_Chests)
    if (chest->gameObject()) engine::Destroy(chest->gameObject());
  m_Items.clear();
  m_Chests.clear();
}

void UIRoomDecorController::OnDestroy() {
  // A window destroyed in mid flight never reaches FinishBuy, so the touch mask has to be released
  // here.
  ReleaseMask();
  // Cleared only while it still points here, so a newer window that has registered itself in
  // PrivateAwake stays registered.
  if (Instance.get() == this) Instance = engine::Ref<UIRoomDecorController>();
  UIWindowController::OnDestroy();
}

// Hides the mask only if this window showed it. Repeated calls do nothing, and the owned-node path
// of Buy, which shows no mask, can share FinishBuy.
void UIRoomDecorController::ReleaseMask() {
  if (!m_MaskShown) return;
  m_MaskShown = false;
  UITouchMaskController::HideMask();
}

void UIRoomDecorController::UpdateStar() {
  if (auto* text = GetItem<engine::Text>(kStarCount)) text->SetText(std::to_string(CoinModel::Instance()->CoinNumber()));
}

// Without a room the bar stands at 0 and its text is empty.
void UIRoomDecorController::UpdateProgress() {
  Room* room = TheRoom();
  if (auto* slider = GetItem<engine::Slider>(kSlider)) slider->SetValue(room ? room->GetMainNodesFinishPercent() : 0.0f);
  if (auto* text = GetItem<engine::Text>(std::string(kSlider) + "/Text"))
    text->SetText(room ? room->GetMainNodesFinishString() : std::string());
}

void UIRoomDecorController::OnCloseClicked() {
  HapticService::Vibrate();
  // The tap still vibrates during a purchase but does not close: FinishBuy closes the window
  // itself when the flight ends.
  if (m_Buying) return;
  CloseWindowWithinUIMgr(true, [] { UpdateAreaButton(); });
}

bool UIRoomDecorController::OnBack() {
  OnCloseClicked();
  return true;
}

// Compares ids as decimal text and stops at the first match, so "007" does not find node 7.
void UIRoomDecorController::SimBuy(const std::string& id) {
  for (auto& item : m_Items)
    if (std::to_string(item->Data().id) == id) {
      item->OnBuyClicked();
      return;
    }
}

void UIRoomDecorController::Buy(NodeUIItem* item, const TableRoom_Node& data) {
  if (m_Buying || !item) return;
  // An owned host listed for its layer is not paid for again: no stars are asked or fly, no key goes to a chest,
  // and the decoration window opens the layer.
  if (Room* room = TheRoom(); room && room->Data()->IsNodeOwned(data.id)) {
    m_Buying = true;
    FinishBuy(data);
    return;
  }
  // With a price of 5, a count of 4 closes the list and opens the earn-stars window, while a count
  // of 5 goes on. This is only a check; the purchase itself is left to BuyNode once the list has
  // closed.
  if (CoinModel::Instance()->CoinNumber() < data.price) {
    CloseWindowWithinUIMgr(true, [] {
      if (!UIManager::Instance()->OpenWindow("Home/UIEarnStars"))
        CommonUtils::LogWarning("UIRoomDecorController: cannot open Home/UIEarnStars");
    });
    return;
  }
  m_Buying = true;
  engine::GameObject* icon = GetItem(kStarIcon);
  const engine::Vector3 start = icon ? icon->transform()->position() : engine::Vector3();
  engine::Transform* target = item->GetStarIcon();
  const engine::Vector3 end = target ? target->position() : engine::Vector3();
  UITouchMaskController::ShowMask(30);
  m_MaskShown = true;
  // The callback runs many frames later, so it holds its own copy of the row instead of the
  // caller's reference.
  TableRoom_Node row = data;
  // At least one star flies even at price 0, because the last star carries the callback: with no
  // star the purchase would never finish and the mask would stay up.
  FlyStar(std::max(1, data.price), start, end, [this, item, row] { AfterStars(item, row); }, item);
}

// Turns a world position into the plane in which stars and key are anchored, dropping z. Without a
// root the world x and y are used unchanged.
engine::Vector2 UIRoomDecorController::RootLocal(engine::Vector3 world) const {
  if (!m_Root) return engine::Vector2(world.x, world.y);
  const engine::Vector3 p = m_Root->InverseTransformPoint(world);
  return engine::Vector2(p.x, p.y);
}

void UIRoomDecorController::FlyStar(int32_t count, engine::Vector3 start, engine::Vector3 end,
                                    std::function<void()> callback, NodeUIItem* target) {
  m_FlyStars.reserve(m_FlyStars.size() + static_cast<size_t>(std::max(0, count)));
  // Both ends are converted once here, so the stars of one purchase share a path even if the
  // layout moves while they are launched.
  StartCoroutine(LaunchStars(count, RootLocal(start), RootLocal(end), std::move(callback), target));
}

// Launches stars one interval apart. For a count of 3 they start at about 0, 0.1 and 0.2 s: the
// first two play the row's effect on landing, the third runs the callback instead. The parameters
// are taken by value because the coroutine outlives its caller's frame.
engine::Routine UIRoomDecorController::LaunchStars(int32_t count, engine::Vector2 start, engine::Vector2 end,
                                                   std::function<void()> callback, NodeUIItem* target) {
  for (int32_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    auto star = std::make_unique<AFlyStar>();
    std::function<void()> cb;
    if (last)
      cb = callback;
    else
      cb = [target] {
        if (target) target->ShowEffect();
      };
    // The raw pointer stays valid after the move and when the vector grows, since only the owning
    // pointer changes place.
    AFlyStar* s = star.get();
    m_FlyStars.push_back(std::move(star));
    s->Init(m_Root.get(), start, end, std::move(cb));
    if (!last) co_await engine::WaitForSeconds{kStarInterval};
  }
}

void UIRoomDecorController::LateUpdate() {
  // Index walk: a landing star's callback may start the next step, never a new star.
  for (size_t i = 0; i < m_FlyStars.size(); ++i) m_FlyStars[i]->Update();
}

// Runs when the last star lands. An ordinary row is finished at once; a key row first sends its
// key to the first listed chest that accepts the node id.
void UIRoomDecorController::AfterStars(NodeUIItem* item, TableRoom_Node data) {
  if (!item->IsKeyNode()) {
    FinishBuy(data);
    return;
  }
  NodeChestItem* chest = nullptr;
  for (auto& c : m_Chests)
    if (c->IsNodeAKey(data.id)) {
      chest = c.get();
      break;
    }
  // A missing chest only costs the key animation. The purchase still goes through, otherwise the
  // window would stay locked.
  if (!chest) {
    CommonUtils::LogWarning(TextFormat::Format("Can't find chest for {0}", data.id));
    FinishBuy(data);
    return;
  }
  // Must be set before the flight ends, as KeyFlight credits the key to m_ChestFly and not to its
  // target argument.
  m_ChestFly = chest;
  FlyKey(item->HideKey(), chest->GetIconScreenPos(), [this, data] { FinishBuy(data); }, chest);
}

void UIRoomDecorController::FlyKey(engine::Vector3 start, engine::Vector3 end, std::function<void()> callback,
                                   NodeChestItem* target) {
  StartCoroutine(KeyFlight(RootLocal(start), RootLocal(end), std::move(callback), target));
}

// Flies the one shared key icon along a curve computed up front, then lets the chest react and
// runs the callback. Without the icon the flight still takes its time and the callback still runs.
engine::Routine UIRoomDecorController::KeyFlight(engine::Vector2 start, engine::Vector2 end,
                                                 std::function<void()> callback, NodeChestItem* target) {
  auto* key = m_Key ? dynamic_cast<engine::RectTransform*>(m_Key->transform()) : nullptr;
  if (key) {
    key->SetAnchoredPosition(start);
    m_Key->SetActive(true);
  }
  ThrowCurve curve;
  curve.Init(engine::Vector3(start.x, start.y, 0), engine::Vector3(end.x, end.y, 0), 200.0f, -100.0f);
  curve.Simulate(1.0f / 60.0f, true);
  curve.SpeedUp(4);
  TargetFramerateUpdater updater;
  // A curve that is empty from the start skips the loop below.
  bool done = curve.IsEmpty();
  // Capturing by reference works because curve, done and key live in the coroutine's frame, which
  // persists across each wait.
  updater.Init(60, [&](TargetFramerateUpdater& u) {
    if (curve.IsEmpty()) {
      done = true;
      u.m_Stop = true;
      return;
    }
    const engine::Vector3 p = curve.GetPos();
    if (key) key->SetAnchoredPosition(engine::Vector2(p.x, p.y));
  });
  while (!done) {
    co_await engine::NextFrame{};
    updater.Update(engine::Time::deltaTime());
  }
  if (m_ChestFly) {
    if (m_Key) m_Key->SetActive(false);
    m_ChestFly->GainKey();
    // Keeps the chest across the wait, so the effect plays on the one that got the key even if
    // m_ChestFly changes meanwhile. The waits of 0.3 and 0.2 s add up to the 0.5 s of the other
    // branch, so the callback follows the landing equally late.
    NodeChestItem* chest = m_ChestFly;
    co_await engine::WaitForSeconds{0.3f};
    chest->ShowEffect();
    co_await engine::WaitForSeconds{0.2f};
  } else {
    if (target) target->ShowEffect();
    co_await engine::WaitForSeconds{0.5f};
  }
  if (callback) callback();
}

void UIRoomDecorController::FinishBuy(TableRoom_Node data) {
  // The mask goes before the close, so it does not cover the decoration window that takes over.
  ReleaseMask();
  // The row is captured by value since the list is closing when this runs. Without a decoration
  // window nothing is bought here and only a warning is logged; the home buttons are refreshed
  // either way.
  CloseWindowWithinUIMgr(true, [data] {
    if (auto* deco = UIDecorationMainController::Instance.get())
      deco->BuyNode(data);
    else
      CommonUtils::LogWarning(TextFormat::Format("No decoration window to buy node {0}", data.id));
    UpdateAreaButton();
    if (UIChooseRoomPart::Instance) UIChooseRoomPart::Instance->Refresh();
  });
}

void UIRoomDecorController::TakeRoomChest(const RoomRewardJson& data) {
  if (m_Buying) return;
  Room* room = TheRoom();
  if (!room) return;
  // Granted and recorded in one commit here; the reward window only shows what was granted.
  std::vector<ResData> rewards = room->TakeChest(data.id);
  // The bar shows them when the chest opens, not while the list closes.
  UIRoomChestRewardController::HoldBar(rewards);
  // Set before closing starts, so a second tap on a chest cannot claim again while the list goes
  // away.
  m_Buying = true;
  CloseWindowWithinUIMgr(true, [rewards] {
    // When the claim granted nothing, the reward window is skipped and only the area button is
    // refreshed.
    if (rewards.empty()) {
      UpdateAreaButton();
      return;
    }
    UIRoomChestRewardController::Show(rewards, true, [] { UpdateAreaButton(); });
  });
}
