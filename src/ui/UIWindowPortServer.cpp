// The window manager serves the window requests of the models below it.
#include "ui/UIWindowPortServer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/EventDispatcher.h"
#include "framework/core/WindowPort.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UITextHintController.h"

namespace {

UIWindow* AsWindow(engine::Behaviour* b) { return dynamic_cast<UIWindow*>(b); }

engine::Behaviour* Open(const std::string& path, Framework::WindowHost host) {
  switch (host) {
    case Framework::WindowHost::Home: return UIManager::Instance()->OpenHomeWindow(path);
    case Framework::WindowHost::PopupTip: return UIManager::Instance()->OpenTarvelWindow(path, UIWindowType::PopupTip, {});
    case Framework::WindowHost::Activity: return UIManager::Instance()->OpenActivityWindow(path);
    case Framework::WindowHost::Normal: break;
  }
  return UIManager::Instance()->OpenWindow(path);
}

void SetCloseAction(engine::Behaviour* b, std::function<void()> action) {
  if (auto* window = AsWindow(b)) window->UIcloseAction = std::move(action);
}

// Listeners waiting for a window's close. They are held here, not by their own handler, so that a window that never
// reports its close (left open at exit, or destroyed without closing) leaves no cycle behind.
std::vector<std::shared_ptr<Framework::EventListener>>& CloseWaiters() {
  static auto* waiters = new std::vector<std::shared_ptr<Framework::EventListener>>();
  return *waiters;
}

// The listener ends itself when the window it waits for reports its close, or at the first close after that window
// is gone.
void WhenClosed(engine::Behaviour* b, std::function<void()> action) {
  UIWindow* window = AsWindow(b);
  if (!window) return;
  auto slot = std::make_shared<Framework::EventListener>();
  std::weak_ptr<Framework::EventListener> weak = slot;
  engine::Ref<UIWindow> ref(window);
  *slot = Framework::EventListener([weak, ref, action = std::move(action)](Framework::BaseEvent& e) {
    auto held = weak.lock();
    if (!held) return;
    UIWindow* closed = nullptr;
    if (!e.datas.empty())
      if (auto* w = std::any_cast<UIWindow*>(&e.datas.front())) closed = *w;
    const bool gone = !ref;
    if (!gone && (!closed || closed != ref.get())) return;
    Framework::EventListener self = *held;
    auto& waiters = CloseWaiters();
    waiters.erase(std::remove(waiters.begin(), waiters.end(), held), waiters.end());
    Framework::EventDispatcher::Instance()->RemoveEventListener("CloseUIWindow", self);
    if (!gone) action();
  });
  CloseWaiters().push_back(slot);
  Framework::EventDispatcher::Instance()->AddEventListener("CloseUIWindow", *slot);
}

// A short hint that closes itself and takes no touch, so that the window under it goes on taking presses.
void Notice(const std::string& key) { UITextHintController::ShowTip(LocalizationManager::Instance()->GetLocalizedString(key)); }

// The shared notice with its OK; its close button and the back key answer it too.
void Alert(const std::string& key) {
  if (!UIManager::HasInstance()) return;
  auto notice = std::make_shared<NoticeUIData>();
  notice->TitleText = "UI_panel_small_title_notice_text";
  notice->DescString = LocalizationManager::Instance()->GetLocalizedString(key);
  notice->HasCancelButton = false;
  CommonUtils::OpenCommonConfirmWindow(std::move(notice));
}

bool IsOpen(const std::string& path) {
  return UIManager::HasInstance() && UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr;
}

engine::Behaviour* Opened(const std::string& path) {
  return UIManager::HasInstance() ? UIManager::Instance()->GetOpenedWindowByPath(path) : nullptr;
}

bool Close(const std::string& path, bool destroy) {
  return UIManager::HasInstance() && UIManager::Instance()->CloseWindow(path, destroy);
}

}  // namespace

Framework::WindowPort::Server UIWindowPortServer() {
  return {&Open, &SetCloseAction, &WhenClosed, &Notice, &Alert, &IsOpen, &Opened, &Close};
}
