// The energy-fill video window.
#include "ui/lives/UIMoreLivesInfiniteController.h"

#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdPlacementMonitors.h"
#include "monetisation/EnergyRefillOffer.h"
#include "ui/UIManager.h"

// Offers one video and reports the outcome through one of two callbacks. Show opens the window,
// stores both callbacks and hands the step to SetData; the watch button, the close button and the
// back key then all lead to CloseThen. That method takes the chosen callback, drops the other and
// runs the chosen one after the close. m_Busy turns input away while a video or the close is
// running.
UIMoreLivesInfiniteController* UIMoreLivesInfiniteController::Show(const EnergyFillStrategyJson& data,
                                                                   std::function<void()> suc_cb,
                                                                   std::function<void()> fail_cb) {
  auto* window = dynamic_cast<UIMoreLivesInfiniteController*>(UIManager::Instance()->OpenWindow(Path));
  if (!window) {
    // No window: the caller's flow goes on as if the player had closed it.
    if (fail_cb) fail_cb();
    return nullptr;
  }
  window->SucCB = std::move(suc_cb);
  window->FailCB = std::move(fail_cb);
  window->SetData(data);
  return window;
}

void UIMoreLivesInfiniteController::PrivateAwake() {
  BindEvent("Root/BgPopupCommonMedium/ButtonClose", [this] { OnCloseClicked(); });
  BindEvent("Root/MiddleGroup/ButtonWatch", [this] { OnWatchClicked(); });
}

void UIMoreLivesInfiniteController::SetData(const EnergyFillStrategyJson& data) {
  m_Data = data;
  m_Busy = false;
  // The watch button reports the periods in which the step's own video is on offer.
  auto row = Quenlow::AdDataConfigManager::Instance()->GetRVData(data.item);
  engine::GameObject* watch = row ? FindObj("Root/MiddleGroup/ButtonWatch") : nullptr;
  if (!watch) return;
  // A window used again already carries a monitor, so that one is pointed at the new step's
  // placement rather than a second being added.
  if (auto bound = watch->GetComponent<AdRewardedVideoPlacementMonitor>())
    bound->Bind(row->placeId, nullptr);
  else
    AdRewardedVideoPlacementMonitor::Bind(watch, row->placeId, nullptr);
}

void UIMoreLivesInfiniteController::CloseThen(std::function<void()>& action) {
  m_Busy = true;
  // `action` refers to SucCB or FailCB itself, so its content must be moved out before both are
  // cleared.
  auto after = std::exchange(action, nullptr);
  SucCB = nullptr;
  FailCB = nullptr;
  CloseWindowWithinUIMgr(true, [after] {
    if (after) after();
  });
}

void UIMoreLivesInfiniteController::OnCloseClicked() {
  if (m_Busy) return;
  CloseThen(FailCB);
}

// Returns true even while busy, so the back key does not pass to the screen beneath.
bool UIMoreLivesInfiniteController::OnBack() {
  OnCloseClicked();
  return true;
}

void UIMoreLivesInfiniteController::OnWatchClicked() {
  if (m_Busy) return;
  m_Busy = true;
  engine::Ref<UIMoreLivesInfiniteController> self(this);
  EnergyRefillOffer::WatchFillStep(m_Data, [self](bool ok) {
    if (!self) return;
    self->m_Busy = false;
    if (ok)
      self->CloseThen(self->SucCB);
    else
      self->CloseThen(self->FailCB);
  });
}

ENGINE_REGISTER_COMPONENT(UIMoreLivesInfiniteController, UIWindow);
