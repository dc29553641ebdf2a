// Back-key handlers by priority, and the quit confirmation.
#include "app/BackEventManager.h"

#include <algorithm>
#include <exception>

#include "app/UIInterface.h"
#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Main.h"
#include "sdk/util/DebugUtil.h"
#include "services/NotificationSubsystem.h"
#include "storage/StorageManager.h"

template <typename... Args>
void BackEventManager::Log(std::string_view str, Args&&... args) {
  QuenlowSDK::DebugUtil::Log("BackEvent:" + std::string(str), std::forward<Args>(args)...);
}

void BackEventManager::Init() {
  // The kept action marks the manager as registered, so a second Init() adds no second callback
  // and one press runs Back() once.
  if (backAction_) return;
  backAction_ = QuenlowSDK::Device::MakeAction([] {
    // Captures no pointer and checks HasInstance(), so a press after the manager is gone does
    // nothing.
    if (HasInstance()) Instance()->Back();
  });
  QuenlowSDK::Device::Instance()->AddBackButtonCallback(backAction_);
}

void BackEventManager::Release() {
  if (backAction_ && QuenlowSDK::Device::HasInstance())
    QuenlowSDK::Device::Instance()->RemoveBackButtonCallback(backAction_);
  // Clearing the action lets a later Init() register again.
  backAction_.reset();
}

void BackEventManager::Subscribe(Handler handler, int32_t priority, const std::string& name) {
  if (!handler) return;
  auto& list = Instance()->actionHandlers;
  ActionItem item{name, handler, priority};
  if (std::find(list.begin(), list.end(), item) != list.end()) return;
  list.push_back(std::move(item));
  // Lower numbers are asked first, and the stable sort keeps subscription order among equals.
  // Subscribing A with 10, B with 0 and C with 10 gives B, A, C.
  std::stable_sort(list.begin(), list.end(),
                   [](const ActionItem& a, const ActionItem& b) { return a.priority < b.priority; });
}

void BackEventManager::UnSubscribe(Handler handler, int32_t priority) {
  auto& list = Instance()->actionHandlers;
  // The search item has an empty name, so finding a named handler relies on ActionItem's equality
  // leaving the name out.
  auto it = std::find(list.begin(), list.end(), ActionItem{"", handler, priority});
  if (it != list.end()) list.erase(it);
}

void BackEventManager::UnSubscribe(const std::string& name) {
  auto& list = Instance()->actionHandlers;
  // Removes every handler with this name, while the overload above removes one at most.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const ActionItem& item) { return item.name == name; }),
             list.end());
}

void BackEventManager::Back() {
  Log("Start Back");
  // A handler may subscribe or unsubscribe while it runs: walk a copy.
  std::vector<ActionItem> handlers = actionHandlers;
  // Because of the copy, a handler unsubscribed during this press can still be called, and one
  // subscribed during it waits for the next press.
  for (const auto& item : handlers) {
    if (!item.action) continue;
    // A handler that throws a std::exception counts as not having taken the press, so the next one
    // gets its turn.
    bool taken = false;
    try {
      taken = item.action();
    } catch (const std::exception& e) {
      QuenlowSDK::DebugUtil::LogError(e);
    }
    Log(taken ? "{0}:true,priority:{1}" : "{0}:false,priority:{1}", item.name, item.priority);
    if (taken) return;
  }
}

bool BackEventManager::HandleBackAction() {
  if (Instance()->ForbidenExit) {
    Log("ForbidenExit");
    // False leaves the press to the handlers that come after.
    return false;
  }
  try {
    UIMsgBoxController::PopupInfo info;
    info.title = "&key.UI_POPUP_EXIT_Title";
    // Quitting while the disk is full loses what could not be saved: the question says so.
    using QuenlowSDK::Storage::StorageManager;
    // The disk is asked about only when a storage manager already exists.
    const bool unsaved = Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->DiskFull();
    info.content = unsaved ? "&key.UI_POPUP_EXIT_Content_disk_full" : "&key.UI_POPUP_EXIT_Content";
    info.txtOk = "&key.UI_button_ok";
    info.onButtonOk = &BackEventManager::QuitConfirmed;
    UIInterface::Instance()->ShowMsgBox(info);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
  // Also reached after a logged exception, so the press still counts as taken.
  return true;
}

void BackEventManager::QuitConfirmed() {
  NotificationSubsystem::Instance()->CreateLocalNotification(-1);
  using QuenlowSDK::Storage::StorageManager;
  // Progress is saved only once storage has been initialized. Both saves come before Quit, since
  // nothing after it can be relied on to run.
  if (Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->Inited())
    StorageManager::Instance()->SaveToLocal();
  engine::Prefs::Save();
  // The engine's end of the process: the back end leaves its loop and shuts down with status 0.
  if (Framework::RunOSType::IsAndroid) engine::Application::Quit(0);
}
