// Waiting window count-down and its manager.
#include "ui/windows/UIWaitingController.h"

#include "engine/core/Time.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

// Shows a waiting window that counts down by frame time and, at zero, runs a callback and closes.
// WaitingManager opens it with a time-out and closes it by name; closing that way does not run the
// callback.
void UIWaitingController::Popup(float timeOut, std::function<void()> onTimeout) {
  auto* window = dynamic_cast<UIWaitingController*>(UIManager::Instance()->OpenHomeWindow(UINameConst::UIWaiting));
  if (!window) return;
  window->_onTimeout = std::move(onTimeout);
  window->_timeout = timeOut;
  window->timedOut_ = false;
}

void UIWaitingController::PrivateAwake() {
  gameObject()->SetActive(false);
  gameObject()->SetActive(true);
}

void UIWaitingController::Update() {
  if (timedOut_) return;
  _timeout -= engine::Time::deltaTime();
  if (_timeout > 0) return;
  // Set before the callback, so later updates return early and do not call it twice.
  timedOut_ = true;
  // The local copy stays alive while it runs, even if the callback leads to a Popup that replaces
  // the member.
  auto callback = _onTimeout;
  if (callback) callback();
  CloseWindowWithinUIMgr(true);
}

void WaitingManager::OpenWindow(float timeOut, std::function<void()> onTimeout) {
  CommonUtils::Log(TextFormat::Format("Popup Waiting timeout {0}", timeOut), ColorOfLog::navy);
  UIWaitingController::Popup(timeOut, std::move(onTimeout));
}

void WaitingManager::CloseWindow() { UIManager::Instance()->CloseWindow(UINameConst::UIWaiting, true); }

ENGINE_REGISTER_COMPONENT(UIWaitingController, UIWindow);
ENGINE_REGISTER_COMPONENT(WaitingManager);
