// The rewarded-video shop window.
#include "ui/shop/UIRVShopController.h"

#include <algorithm>
#include <map>

#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/ConstDefine.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdLogicManager.h"
#include "monetisation/AdSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/shop/ShopRewardCell.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UITouchMaskController.h"

namespace {

using Bi = QuenlowSDK::Network::API::Protocol::BiEventCommon;

AdSubSystem* Ads() { return AdSubSystem::Instance(); }

// Diamonds first, then the power-ups 1 to 4, then the time-limited items, then the rest.
int Priority(int32_t id) {
  // The first match decides, so the diamond id ranks 0 before the number ranges are looked at.
  if (id == static_cast<int32_t>(ResourceId::Diamond)) return 0;
  if (id >= 1 && id <= 4) return 1;
  if ((id >= 8 && id <= 10) || id == static_cast<int32_t>(ResourceId::infinity_energy)) return 2;
  return 3;
}

// The summed counts of every bonus of the items, ordered by priority.
std::vector<std::pair<int32_t, int32_t>> SumRVShopRewards(const std::vector<RVShopItem>& items) {
  // Counts of the same id are added up: 1 and 3 of id 2 become the pair (2, 4). Unknown bonuses
  // are skipped. The map yields ids in ascending order and the stable sort keeps that order within
  // a priority.
  std::map<int32_t, int32_t> sums;
  for (const auto& item : items)
    for (int32_t id : item.bonus)
      if (auto rd = Quenlow::AdDataConfigManager::Instance()->GetBonus(id)) sums[rd->id] += rd->num.Num();
  std::vector<std::pair<int32_t, int32_t>> out(sums.begin(), sums.end());
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return Priority(a.first) < Priority(b.first); });
  return out;
}

// Turns a row's position into the state RVShopOneUIItem expects. With claim = 2, rows 0 and 1 are
// done (2), row 2 is available (0) and row 3 onwards is locked (1).
int32_t CellState(int32_t i, int32_t claim) { return i < claim ? 2 : (i == claim ? 0 : 1); }

}  // namespace

engine::GameObject* UIRVShopController::Node(const std::string& path) {
  auto* t = gameObject()->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

void UIRVShopController::Show(const std::string& path, bool on) {
  if (auto* go = Node(path)) go->SetActive(on);
}

void UIRVShopController::PrivateAwake() { AddClickListener("Root/ButtonClose", [this] { OnCloseClicked(); }); }

void UIRVShopController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  if (auto* root = Node("Root")) CommonUtils::AlignWithNotch(root->GetComponent<engine::RectTransform>().get());
  m_Busy = false;
  RefreshView();
  // The countdown loop has no exit, so the flag keeps a reopened window from starting another one.
  if (!m_CountdownRunning) StartCoroutine(Countdown());
}

void UIRVShopController::OnCloseWindow(bool destroy) {
  // Each row is released before the vector drops it.
  for (auto& item : m_CurItems) item.Release();
  m_CurItems.clear();
  UIWindow::OnCloseWindow(destroy);
}

bool UIRVShopController::OnBack() {
  OnCloseClicked();
  return true;
}

void UIRVShopController::OnCloseClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  CloseWindowWithinUIMgr(true);
}

// Chooses between the finished and the running layout. Each builder points m_TimeLabel at its own
// label, which is why the time is written after the build and not before.
void UIRVShopController::RefreshView() {
  if (Ads()->IsCurRVShopAllClaimed())
    BuildFinished();
  else
    BuildInProgress();
  if (m_TimeLabel) m_TimeLabel->SetText(Ads()->GetCurRVShopListRestTimeString());
}

// Shows the waiting layout once the current list is fully claimed: no rows, just the time left and
// a preview of the next list.
void UIRVShopController::BuildFinished() {
  Show("Root/NewHintMiddleGroup", true);
  Show("BottomGroup/NewHintGroup", true);
  Show("Root/NextRewardMiddleGroup", false);
  Show("BottomGroup/NextRewardGroup", false);
  Show("Root/TimeGroup", false);
  m_TimeLabel = NodeViews::ComponentAt<engine::Text>(gameObject(), "Root/NewHintMiddleGroup/MiddleGroup/TimeGroup/Text");
  for (auto& item : m_CurItems) item.Release();
  m_CurItems.clear();
  auto next = Ads()->GetNextRVShopListRewards();
  // Without a next list an empty one is passed on, so ShowPreview still hides the cells left from
  // before.
  ShowPreview(Node("Root/NewHintMiddleGroup/MiddleGroup/RewardGroup"), next ? *next : std::vector<RVShopItem>{});
}

// Builds the rows for the running list, reports whether a video can play, and starts polling if
// none can. When the content node is missing it stops before the rows, the report and the polling.
void UIRVShopController::BuildInProgress() {
  Show("Root/NextRewardMiddleGroup", true);
  Show("Root/TimeGroup", true);
  Show("Root/NewHintMiddleGroup", false);
  m_TimeLabel = NodeViews::ComponentAt<engine::Text>(gameObject(), "Root/TimeGroup/Text");
  auto next = Ads()->GetNextRVShopListRewards();
  Show("BottomGroup/NextRewardGroup", next.has_value());
  Show("BottomGroup/NewHintGroup", !next.has_value());
  if (next) ShowPreview(Node("BottomGroup/NextRewardGroup/RewardGroup"), *next);

  // The old rows let go of their nodes before these are hidden and reused below.
  for (auto& item : m_CurItems) item.Release();
  m_CurItems.clear();
  auto* content = Node("Root/NextRewardMiddleGroup/Viewport/Content");
  if (!content) return;
  for (auto* child : content->transform()->children()) child->gameObject()->SetActive(false);
  // Read once, so the reported event, its reason and the decision to poll all rest on the same
  // answer.
  const bool ready = Ads()->CanPlayRV(ConstDefine::RVShop);
  const auto items = Ads()->GetCurrentRVShopListRewards();
  const int32_t claim = Ads()->CurRVShopListClaimIndex();
  // Reserving the full size keeps the rows, which are stored by value, at their addresses while
  // more are appended. Growing the vector would move rows that Init has already set up.
  m_CurItems.reserve(items.size());
  auto* first = NodeViews::Node(content, "Item1");
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string name = "Item" + std::to_string(i + 1);
    engine::GameObject* cell = NodeViews::Node(content, name);
    if (!cell && first) {
      auto copy = engine::Instantiate(first, content->transform(), false);
      copy->name = name;
      cell = copy.get();
    }
    // With neither a node nor a template the build stops here. Stopping instead of skipping keeps
    // a row's place in m_CurItems equal to its place in the list, which UpdateCells relies on.
    if (!cell) break;
    cell->SetActive(true);
    m_CurItems.emplace_back();
    m_CurItems.back().Init(cell, items[i], CellState(static_cast<int32_t>(i), claim), static_cast<int32_t>(i), this);
  }
  // Back to the top first, because UpdateCells leaves the position alone when the claim index is 2
  // or less.
  if (auto rt = content->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(engine::Vector2(0, 0));
  UpdateCells(false);
  // The window's own display decision, beside the rules engine's debounced refusal.
  AdLogicManager::Instance()->SendAdEvent(
      ready ? Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_DISPLAY : Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_NOT_DISPLAY,
      ConstDefine::RVShop, ready ? Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NONE : Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL);
  if (!ready) StartPolling();
}

// Gives every cell its state again and scrolls the current one into view.
void UIRVShopController::UpdateCells(bool tween) {
  const int32_t claim = Ads()->CurRVShopListClaimIndex();
  for (size_t i = 0; i < m_CurItems.size(); ++i) m_CurItems[i].UpdateState(CellState(static_cast<int32_t>(i), claim));
  // Up to three rows stand still without clipping; from the fourth on the mask and scrolling are
  // enabled.
  const bool scrolls = m_CurItems.size() > 3;
  if (auto mask = NodeViews::ComponentAt<engine::RectMask2D>(gameObject(), "Root/NextRewardMiddleGroup/Viewport"))
    mask->SetEnabled(scrolls);
  if (auto scroll = NodeViews::ComponentAt<engine::ScrollRect>(gameObject(), "Root/NextRewardMiddleGroup"))
    scroll->SetEnabled(scrolls);
  auto* content = Node("Root/NextRewardMiddleGroup/Viewport/Content");
  auto rt = content ? content->GetComponent<engine::RectTransform>() : nullptr;
  if (!scrolls || !rt || claim <= 2) return;
  // With claim = 4 the list moves up by 4 - 2 = 2 item steps, which leaves the two rows before the
  // current one below the new top.
  const engine::Vector2 to(0, std::max(0, claim - 2) * kItemStep);
  if (tween)
    engine::tween::DOAnchorPos(rt.get(), to, 0.2f);
  else
    rt->SetAnchoredPosition(to);
}

// Shows up to five summed rewards as pictures without numbers; further ones are left out. Cells
// from an earlier, longer preview are hidden first.
void UIRVShopController::ShowPreview(engine::GameObject* group, const std::vector<RVShopItem>& items) {
  if (!group) return;
  for (auto* child : group->transform()->children()) child->gameObject()->SetActive(false);
  const auto sums = SumRVShopRewards(items);
  for (size_t n = 0; n < sums.size() && n < 5; ++n) {
    auto* icon = ShopRewardCell::NthItem(group, n);
    if (!icon) break;
    icon->SetActive(true);
    const auto rid = static_cast<ResourceId>(sums[n].first);
    const bool unlimited = UserData::IsUnlimitPreItem(rid);
    const bool diamonds = rid == ResourceId::Diamond;
    // Exactly one of "InfiniteGroup", "IconCoin" and "Icon" is shown, with unlimited items taking
    // precedence. Diamonds get no sprite below and keep the picture already on "IconCoin".
    NodeViews::Show(icon, "InfiniteGroup", unlimited);
    NodeViews::Show(icon, "InfiniteGroup/Text", false);
    NodeViews::Show(icon, "InfiniteGroup/TextCenter", false);
    NodeViews::Show(icon, "IconCoin", !unlimited && diamonds);
    NodeViews::Show(icon, "Icon", !unlimited && !diamonds);
    NodeViews::Show(icon, "Text", false);
    // The shipped atlases hold the plain item pictures only.
    if (unlimited)
      NodeViews::SetSprite(icon, "InfiniteGroup/Icon", UserData::GetResourceIcon(rid, UserData::ResourceSubType::Normal));
    else if (!diamonds)
      NodeViews::SetSprite(icon, "Icon", UserData::GetResourceIcon(rid, UserData::ResourceSubType::Normal));
  }
}

// Plays a video, then claims the current step once it has been watched. The row's index is
// ignored; the ad subsystem keeps the claim position. m_Busy stays set across both callbacks, so a
// second tap cannot start another video or claim. Each callback tests self, as the window may be
// gone when it runs.
void UIRVShopController::OnWatchRVShop(int32_t) {
  if (m_Busy) return;
  m_Busy = true;
  engine::Ref<UIRVShopController> self(this);
  Ads()->PlayRV(ConstDefine::RVShop, [self](bool watched) {
    if (!self) return;
    // A video that was not watched to its reward claims nothing and frees the window for another
    // try.
    if (!watched) {
      self->m_Busy = false;
      return;
    }
    Ads()->ClaimRVShopRewardOnCurrentList([self](bool finished) {
      if (!self) return;
      if (!finished) {
        self->m_Busy = false;
        // The claim index has moved on, so the rows get new states and the list glides to the new
        // current one. Polling then refreshes the rows again when the next video can play.
        self->UpdateCells(true);
        self->StartPolling();
        return;
      }
      // The list is done. m_Busy stays set and the mask blocks touches until AfterListFinished
      // ends both.
      for (auto& item : self->m_CurItems) item.FlyOut();
      UITouchMaskController::ShowMask(20);
      self->StartCoroutine(self->AfterListFinished());
    });
  });
}

// Gives the rows half a second to fly out before RefreshView replaces them. It lifts the mask and
// clears m_Busy first, so the new layout takes taps from the start.
engine::Routine UIRVShopController::AfterListFinished() {
  co_await engine::WaitForSeconds{0.5f};
  UITouchMaskController::HideMask();
  m_Busy = false;
  RefreshView();
}

void UIRVShopController::StartPolling() {
  // Both a build and a claim may ask for polling; the flag keeps it to one loop.
  if (m_Polling) return;
  m_Polling = true;
  StartCoroutine(Poll());
}

engine::Routine UIRVShopController::Poll() {
  for (;;) {
    QuenlowSDK::DebugUtil::Log("RefreshState RV State");
    // Waiting before the check puts at least a second between the request and the refresh, even
    // when a video is already there.
    co_await engine::WaitForSeconds{1.0f};
    if (Ads()->CanPlayRV(ConstDefine::RVShop)) break;
  }
  // Cleared once the loop is done, so the next claim can start polling again.
  m_Polling = false;
  UpdateCells(false);
}

engine::Routine UIRVShopController::Countdown() {
  m_CountdownRunning = true;
  for (;;) {
    // The label is read anew on each pass, because RefreshView may have switched it between the
    // two layouts.
    if (m_TimeLabel) m_TimeLabel->SetText(Ads()->GetCurRVShopListRestTimeString());
    co_await engine::WaitForSeconds{1.0f};
  }
}

ENGINE_REGISTER_COMPONENT(UIRVShopController, UIWindow);
