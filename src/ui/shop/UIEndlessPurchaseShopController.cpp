// The endless shop window.
#include "ui/shop/UIEndlessPurchaseShopController.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "economy/DiamondModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/ConstDefine.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/PurchaseSubSystem.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/UIManager.h"
#include "ui/shop/ShopRewardCell.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UITouchMaskController.h"

namespace {
// The flare variant of an item's icon, else its plain icon.
std::shared_ptr<engine::Sprite> FlareIcon(ResourceId rid) {
  auto icon = UserData::GetResourceIcon(rid, UserData::ResourceSubType::FlareImage);
  return icon ? icon : UserData::GetResourceIcon(rid, UserData::ResourceSubType::Normal);
}
}  // namespace

void UIEndlessPurchaseShopController::PrivateAwake() {
  AddClickListener("Root/ButtonClose", [this] { OnCloseClicked(); });
}

void UIEndlessPurchaseShopController::OnOpenWindow(const WindowArgs&) {
  if (auto* root = FindObj("Root")) CommonUtils::AlignWithNotch(dynamic_cast<engine::RectTransform*>(root->transform()));
  // OnTaken returns early on a closed window and leaves the flag set. Without this reset, the same
  // window opened again would ignore taps.
  m_Busy = false;
  UpdateCurState();
}

void UIEndlessPurchaseShopController::OnCloseWindow(bool) {
  ReleaseItems();
  // Closed by the cycle's end between two lists: the mask goes with the window.
  if (m_MaskShown) UITouchMaskController::HideMask();
  m_MaskShown = false;
}

// Gives the sort rank for the preview, lowest first. The tests run in order and the first match
// decides, so the diamond id gets 0 whatever the later tests would say.
int32_t UIEndlessPurchaseShopController::ConvertID2Pri(int32_t id) {
  if (id == static_cast<int32_t>(ResourceId::Diamond)) return 0;
  if (id >= 1 && id <= 4) return 1;
  return UserData::IsTimeResource(static_cast<ResourceId>(id)) ? 2 : 3;
}

// Keeps the first entry of each item id and drops later ones without adding their counts: id 2
// with count 1 and id 2 with count 3 leave one entry with count 1. FillNextItem shows no numbers,
// so the counts don't reach the preview. The stable sort keeps the incoming order among entries of
// equal rank.
std::vector<ResData> UIEndlessPurchaseShopController::SumEndlessShopRewards(const std::vector<ResData>& rewards) {
  std::vector<ResData> out;
  for (const auto& r : rewards)
    if (std::none_of(out.begin(), out.end(), [&](const ResData& o) { return o.id == r.id; })) out.push_back(r);
  std::stable_sort(out.begin(), out.end(),
                   [](const ResData& a, const ResData& b) { return ConvertID2Pri(a.id) < ConvertID2Pri(b.id); });
  return out;
}

// Shows a reward as a picture without a number. Cells are reused between lists, so both branches
// set the visibility of the icons and texts instead of relying on how the last reward left them. A
// diamond keeps the picture already on "IconCoin".
void UIEndlessPurchaseShopController::FillNextItem(const ResData& reward, engine::GameObject* cell) {
  const auto rid = static_cast<ResourceId>(reward.id);
  if (UserData::IsUnlimitPreItem(rid)) {
    NodeViews::Show(cell, "InfiniteGroup", true);
    NodeViews::SetSprite(cell, "InfiniteGroup/Icon", FlareIcon(rid));
    for (const char* hidden : {"Icon", "Text", "IconCoin", "InfiniteGroup/Text", "InfiniteGroup/TextCenter"})
      NodeViews::Show(cell, hidden, false);
    return;
  }
  NodeViews::Show(cell, "InfiniteGroup", false);
  NodeViews::Show(cell, "Text", false);
  const bool diamond = rid == ResourceId::Diamond;
  NodeViews::Show(cell, "IconCoin", diamond);
  NodeViews::Show(cell, "Icon", !diamond);
  if (!diamond) NodeViews::SetSprite(cell, "Icon", FlareIcon(rid));
}

// Rebuilds the whole window from the shop's current list, on opening and again when NextList moves
// on. The time label is looked up here before UpdateCountDownTime, which does nothing without it.
void UIEndlessPurchaseShopController::UpdateCurState() {
  auto* shop = PurchaseShopSubSystem::Instance();
  engine::GameObject* window = gameObject();
  NodeViews::Show(window, "Root/NextRewardMiddleGroup", true);
  NodeViews::Show(window, "Root/TimeGroup", true);
  NodeViews::Show(window, "Root/NewHintMiddleGroup", false);
  NodeViews::Show(window, "BottomGroup/NewHintGroup", false);
  m_TimeLabel = NodeViews::ComponentAt<engine::Text>(window, "Root/TimeGroup/Text");

  // The preview of the next list, or the hint that this list is the last.
  auto next = shop->GetNextEndlessShopListRewards();
  NodeViews::Show(window, "BottomGroup/NextRewardGroup", next.has_value());
  NodeViews::Show(window, "BottomGroup/NewHintGroup", !next);
  if (next)
    if (auto* row = FindObj("BottomGroup/NextRewardGroup/RewardGroup")) {
      // All cells are hidden first, then those in use are switched on. After a list with five
      // rewards, one with two would otherwise still show three old cells.
      for (auto* child : row->transform()->children()) child->gameObject()->SetActive(false);
      const auto sums = SumEndlessShopRewards(*next);
      for (size_t n = 0; n < std::min<size_t>(sums.size(), 5); ++n)
        if (auto* cell = ShopRewardCell::NthItem(row, n)) {
          FillNextItem(sums[n], cell);
          cell->SetActive(true);
        }
    }

  // The old rows are released before their nodes are hidden and handed to new ones.
  ReleaseItems();
  auto* content = FindObj(kContent);
  auto list = shop->GetCurShopListData();
  if (content) {
    for (auto* child : content->transform()->children()) child->gameObject()->SetActive(false);
    auto* first = NodeViews::Node(content, "Item1");
    // Without a list or the "Item1" template no row is built, but the countdown still runs. Node
    // names count from 1, so the row at index 0 uses "Item1".
    for (size_t i = 0; list && first && i < list->list.size(); ++i) {
      const std::string name = "Item" + std::to_string(i + 1);
      engine::GameObject* go = NodeViews::Node(content, name);
      if (!go) {
        auto copy = engine::Instantiate(first, content->transform(), false);
        // Named like the prefab's own items, so the next rebuild finds this copy and reuses it.
        copy->name = name;
        go = copy.get();
      }
      go->SetActive(true);
      // Allocated singly, so a row keeps its address when the vector grows.
      auto cell = std::make_unique<EndlessShopUIItem>();
      cell->Init(go, static_cast<int32_t>(i), static_cast<int32_t>(i), this, *list);
      m_CurItems.push_back(std::move(cell));
    }
    PlaceList(0.0f);
  }
  UpdateCountDownTime();
}

void UIEndlessPurchaseShopController::PlaceList(float duration) {
  engine::GameObject* window = gameObject();
  auto* content = FindObj(kContent);
  auto* rect = content ? dynamic_cast<engine::RectTransform*>(content->transform()) : nullptr;
  // With more than three items the list scrolls, starting with the next item in view.
  const bool scrolls = m_CurItems.size() > 3;
  if (auto mask = NodeViews::ComponentAt<engine::Mask>(window, "Root/NextRewardMiddleGroup/Viewport")) mask->SetEnabled(scrolls);
  if (auto scroll = NodeViews::ComponentAt<engine::ScrollRect>(window, "Root/NextRewardMiddleGroup")) scroll->SetEnabled(scrolls);
  if (!rect) return;
  const int32_t at = PurchaseShopSubSystem::Instance()->CurShopDiscountID();
  // With more than three rows and at = 4 the content moves to (4 - 2) * 448 = 896. Values up to 2,
  // and short lists, put it back at the top.
  const engine::Vector2 to(0, scrolls && at > 2 ? (at - 2) * kItemPitch : 0.0f);
  if (duration > 0.0f)
    engine::tween::DOAnchorPos(rect, to, duration);
  else
    rect->SetAnchoredPosition(to);
}

void UIEndlessPurchaseShopController::RefreshState() {
  CommonUtils::Log("RefreshState RV State");
  StartCoroutine(RefreshWhenRVCanPlay());
}

engine::Routine UIEndlessPurchaseShopController::RefreshWhenRVCanPlay() {
  // The wait comes before the first check, so the refresh is at least a second away even when a
  // video can already play.
  do co_await engine::WaitForSeconds{1.0f};
  while (!AdSubSystem::Instance()->CanPlayRV(ConstDefine::RVShop));
  // The existing rows are updated in place; nothing is released or rebuilt as in UpdateCurState.
  for (auto& cell : m_CurItems) cell->UpdateState();
  PlaceList(0.2f);
}

void UIEndlessPurchaseShopController::ReleaseItems() {
  for (auto& cell : m_CurItems) cell->Release();
  m_CurItems.clear();
}

void UIEndlessPurchaseShopController::UpdateCountDownTime() {
  // The time is written at once, so the label does not wait a second for its first text. The flag
  // keeps a rebuild from starting a second loop beside the running one.
  if (!WriteCountDown() || m_CountingDown) return;
  m_CountingDown = true;
  StartCoroutine(CountDown());
}

bool UIEndlessPurchaseShopController::WriteCountDown() {
  // A missing label also gives false, but leaves the window open; an empty time string is what
  // closes it.
  if (!m_TimeLabel) return false;
  const std::string text = PurchaseShopSubSystem::Instance()->GetRemainTimeStr();
  if (text.empty()) {
    // The cycle is over: so is the window.
    CloseWindowWithinUIMgr(true);
    return false;
  }
  m_TimeLabel->SetText(text);
  return true;
}

engine::Routine UIEndlessPurchaseShopController::CountDown() {
  while (IsWindowOpened()) {
    co_await engine::WaitForSeconds{1.0f};
    // The window may have closed during the wait, so it is checked again before WriteCountDown,
    // which could otherwise try to close it once more.
    if (!IsWindowOpened() || !WriteCountDown()) break;
  }
  // Both ways out of the loop come through here, so a later opening can start the countdown again.
  m_CountingDown = false;
}

void UIEndlessPurchaseShopController::OnReward(GiftBuyType buyType) {
  // A paid step is granted by its purchase; this takes the free and diamond ones.
  if (m_Busy || buyType == GiftBuyType::Money) return;
  m_Busy = true;
  // The answer may arrive after the window object is gone. The callback tests this reference
  // instead of relying on a bare pointer.
  engine::Ref<UIEndlessPurchaseShopController> self(this);
  const bool taken = PurchaseShopSubSystem::Instance()->EndlessShopRewardOnCurrentList(buyType, [self](bool finished) {
    if (self) self->OnTaken(finished);
  });
  // A refused step releases the window here. An accepted one keeps it busy until OnTaken or
  // NextList clears the flag.
  if (!taken) m_Busy = false;
}

// Handles three outcomes of a taken step. With steps left, the rows refresh and taps work again.
// With everything taken, the rows are marked rewarded and the list stays. With another list to
// come, m_Busy stays set until NextList is about to build it.
void UIEndlessPurchaseShopController::OnTaken(bool finished) {
  if (!IsWindowOpened()) return;
  auto* shop = PurchaseShopSubSystem::Instance();
  if (!finished) {
    for (auto& cell : m_CurItems) cell->UpdateState();
    m_Busy = false;
  } else if (shop->IsAllRewardGot()) {
    // The cycle is over; the entrance goes with it.
    for (auto& cell : m_CurItems) cell->OnRewarded();
    m_Busy = false;
  } else {
    // Steps are taken in order, so the one that finished the list is the last row. An empty vector
    // has no back().
    if (!m_CurItems.empty()) m_CurItems.back()->OnRewarded();
    StartCoroutine(NextList());
  }
}

// Runs the change of lists: half a second for the last row's rewarded look, then the rows fly out
// under a touch mask for one second, then the new list is built, about 1.5 seconds in all.
engine::Routine UIEndlessPurchaseShopController::NextList() {
  co_await engine::WaitForSeconds{0.5f};
  for (auto& cell : m_CurItems) cell->FlyOut();
  UITouchMaskController::ShowMask(20);
  // Tells OnCloseWindow to take the mask down if the window closes during the next wait.
  m_MaskShown = true;
  co_await engine::WaitForSeconds{1.0f};
  m_MaskShown = false;
  UITouchMaskController::HideMask();
  // The old list is done with, so taps may count again once UpdateCurState has built the new rows.
  m_Busy = false;
  UpdateCurState();
}

void UIEndlessPurchaseShopController::OnBuyWithGold(int32_t cost) {
  HapticService::Vibrate();
  if (m_Busy) return;
  // Holding exactly the cost is enough: 100 diamonds pay for a step of 100. The balance is only
  // compared here; OnReward passes the step on to the shop subsystem.
  if (DiamondModel::Instance()->DiamondNumber() >= cost) {
    Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_coin_spend);
    OnReward(GiftBuyType::Coin);
    return;
  }
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  // Short of diamonds: the diamond shop, and this window again once it closes.
  CloseWindowWithinUIMgr(true, [] {
    // The callback captures nothing and opens the window by its path, so it does not depend on
    // this object outliving its own closing.
    PurchaseSubSystem::Instance()->OpenShopPanel(
        [](engine::Behaviour*) { UIManager::Instance()->OpenWindow(UIEndlessPurchaseShopController::Path); });
  });
}

void UIEndlessPurchaseShopController::OnCloseClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  CloseWindowWithinUIMgr(true);
}

void UIEndlessPurchaseShopController::DoResurrection(int32_t cost) {
  QLBI::SendGameEvent(GameEventType::GameEventReliveDone, std::to_string(cost), "1", "", "");
}

// While a bubble is showing, the first press anywhere hides it. Mouse and touches are both read,
// and a touch counts only in the frame it begins, so a finger already held down does not dismiss
// the bubble.
void UIEndlessPurchaseShopController::LateUpdate() {
  if (!IsBubbleShowing) return;
  bool began = engine::Input::GetMouseButtonDown(0);
  for (int i = 0; !began && i < engine::Input::touchCount(); ++i)
    began = engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
  if (!began) return;
  if (aniBubble) {
    aniBubble->Play("Normal");
    aniBubble->gameObject()->SetActive(false);
  }
  // Cleared even when the animator is gone, so the input check does not go on every frame for a
  // bubble that no longer exists.
  IsBubbleShowing = false;
}

ENGINE_REGISTER_COMPONENT(UIEndlessPurchaseShopController, UIWindow);
