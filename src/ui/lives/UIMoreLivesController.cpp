// The out-of-lives window.
#include "ui/lives/UIMoreLivesController.h"

#include "economy/EnergyModel.h"
#include "economy/UserData.h"
#include "engine/routines/Wait.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/AdPlacementMonitors.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/EnergyRefillOffer.h"
#include "monetisation/PurchaseSubSystem.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/widgets/counters/UIDiamondCornerCommon.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UITextHintController.h"

// Opens the out-of-lives window, which shows one of two layouts depending on whether a video can
// be watched at that moment. Show stores the caller's callback once the window is open, and
// OnCloseWindow runs it; if no window opens, the callback runs at once so that the caller's flow
// still goes on. Buying, watching and closing share m_Busy, which turns further taps away while a
// video or a close is under way. A coroutine bound to the window keeps the lives count and the
// countdown current.
UIMoreLivesController* UIMoreLivesController::Show(std::function<void()> cb) {
  auto* window = dynamic_cast<UIMoreLivesController*>(UIManager::Instance()->OpenWindow(Path));
  if (!window) {
    if (cb) cb();
    return nullptr;
  }
  window->CloseCB = std::move(cb);
  return window;
}

int32_t UIMoreLivesController::GetCurAdEnergyCount() { return EnergyRefillOffer::GetCurAdEnergyCount(); }

void UIMoreLivesController::PrivateAwake() {
  if (auto* group = FindObj("CurrencyBarDiamondGroup")) {
    UIDiamondCornerCommon::AddOn(group->transform(), true);
    CommonUtils::AlignWithNotch(dynamic_cast<engine::RectTransform*>(group->transform()));
  }
  // The click sound is the window's own (Click_common_1), so the shared one is off.
  for (const char* root : {"Root1", "Root2"}) {
    // The two layouts differ in their frame: this gives "Root1/BgPopupCommonBig/ButtonClose" and
    // "Root2/BgPopupCommonMedium/ButtonClose".
    const std::string r = root;
    BindEvent(r + (r == "Root1" ? "/BgPopupCommonBig" : "/BgPopupCommonMedium") + "/ButtonClose",
              [this] { OnCloseClicked(); }, false);
    BindEvent(r + "/MiddleGroup/ButtonRefill", [this] { OnBuyClicked(); }, false);
  }
  BindEvent("Root1/MiddleGroup/ButtonFree", [this] { OnWatchClicked(); }, false);
}

void UIMoreLivesController::OnOpenWindow(const WindowArgs&) {
  // A close by button leaves the flag set, so without this a window object that is opened again
  // would ignore its buttons.
  m_Busy = false;
  // The watch button reports each period in which its video is really on offer (bound once per window).
  if (const auto* control = AdSubSystem::Instance()->GetCurControlData(); control && control->energy_type >= 1)
    if (auto* watch = gameObject()->transform()->Find("Root1/MiddleGroup/ButtonFree"))
      if (!watch->gameObject()->GetComponent<AdRewardedVideoPlacementMonitor>())
        AdRewardedVideoPlacementMonitor::Bind(watch->gameObject(), "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_ENERGY",
                                              nullptr);
  // Has to be settled before Root() is called, since the paths below are built from it.
  m_Layout = EnergyRefillOffer::CanWatchVideo() ? 1 : 2;
  NodeViews::Show(gameObject(), "Root1", m_Layout == 1);
  NodeViews::Show(gameObject(), "Root2", m_Layout == 2);
  const std::string root = Root();
  NodeViews::SetText(gameObject(), root + "/MiddleGroup/ButtonRefill/TextCount",
                     std::to_string(EnergyRefillOffer::Price()));
  if (auto icon = NodeViews::ComponentAt<engine::Image>(gameObject(), root + "/MiddleGroup/ButtonRefill/Icon"))
    icon->SetSprite(UserData::GetResourceIcon(EnergyRefillOffer::kCurrency));
  if (m_Layout == 1)
    NodeViews::SetText(gameObject(), "Root1/MiddleGroup/ButtonFree/TextCount",
                       TextFormat::Format("+{0}", GetCurAdEnergyCount()));
  // Looked up at each opening, because the layout, and with it the labels on show, may differ from
  // the last time.
  m_CurEnergyLable = NodeViews::ComponentAt<engine::Text>(gameObject(), root + "/MiddleGroup/MiddleGroup/TextCount");
  m_TimeCountDownLable =
      NodeViews::ComponentAt<engine::Text>(gameObject(), root + "/MiddleGroup/MiddleGroup/TimeGroup/Text");
  // The flag is never cleared, so a window object opened repeatedly still runs a single refresh
  // loop.
  if (!m_Refreshing) {
    m_Refreshing = true;
    StartCoroutine(RefreshEverySecond());
  }
}

void UIMoreLivesController::Refresh() {
  auto* energy = EnergyModel::Instance();
  if (m_CurEnergyLable) m_CurEnergyLable->SetText(std::to_string(energy->EnergyNumber()));
  // Full lives count down to nothing: the line says so instead of a time.
  const bool full = energy->IsEnergyFull();
  NodeViews::Show(gameObject(), Root() + "/MiddleGroup/MiddleGroup/TimeGroup/TextNext", !full);
  if (m_TimeCountDownLable)
    m_TimeCountDownLable->SetText(full ? LocalizationManager::Instance()->GetLocalizedString("UI_store_energy_full_text")
                                       : energy->LeftAutoAddEnergyTimeStr());
}

engine::Routine UIMoreLivesController::RefreshEverySecond() {
  // Bound to the window: it ends when the window object goes.
  for (;;) {
    // Refreshing before the wait fills the labels without a second's delay.
    Refresh();
    co_await engine::WaitForSeconds{1.0f};
  }
}

void UIMoreLivesController::OnBuyClicked() {
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  // The click sound has already played: a tap on a busy window is heard but does nothing.
  if (m_Busy) return;
  switch (EnergyRefillOffer::BuyRefill()) {
    // This case and AlreadyFull leave m_Busy clear, so the window stays open and usable for
    // another try.
    case EnergyRefillOffer::BuyResult::NeedDiamonds:
      PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
      return;
    case EnergyRefillOffer::BuyResult::AlreadyFull:
      UITextHintController::ShowTip(
          LocalizationManager::Instance()->GetLocalizedString("&key.UI_energy_full_and_no_need_buy_text"));
      return;
    case EnergyRefillOffer::BuyResult::Bought:
      Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_coin_spend);
      // Set before the close begins, so that a second tap during it cannot buy another refill.
      m_Busy = true;
      // Shows the new lives now instead of at the loop's next turn.
      Refresh();
      CloseWindowWithinUIMgr(true);
      return;
  }
}

void UIMoreLivesController::OnWatchClicked() {
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (m_Busy) return;
  // The video offered when the window opened may be gone (shown, or still loading the next): say so.
  if (!EnergyRefillOffer::CanWatchVideo()) {
    AdSubSystem::SayNoVideo();
    return;
  }
  m_Busy = true;
  // The video may outlast the window; the Ref then tests false and the result is dropped.
  engine::Ref<UIMoreLivesController> self(this);
  EnergyRefillOffer::WatchVideo([self](bool ok) {
    if (!self) return;
    // Success keeps the window busy through its close, while a failed video frees the buttons
    // again.
    self->m_Busy = ok;
    if (ok) self->CloseWindowWithinUIMgr(true);
  });
}

void UIMoreLivesController::OnCloseClicked() {
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (m_Busy) return;
  m_Busy = true;
  CloseWindowWithinUIMgr(true);
}

void UIMoreLivesController::OnCloseWindow(bool destroy) {
  UIWindow::OnCloseWindow(destroy);
  // The member is emptied before the call, so a callback that shows this window again can store a
  // new one without it being wiped or run twice.
  if (auto cb = std::exchange(CloseCB, nullptr)) cb();
  // The close action of a model that opened the window by its path.
  if (auto action = std::exchange(UIcloseAction, nullptr)) action();
}

ENGINE_REGISTER_COMPONENT(UIMoreLivesController, UIWindow);
