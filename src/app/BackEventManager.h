// The one route of the device back key: handlers in ascending priority until one takes the press, and
// the quit confirmation that saves and ends the app.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/SubSystem.h"
#include "sdk/platform/Device.h"

class BackEventManager : public Framework::GlobalSystem<BackEventManager>, public Framework::IInitable {
 public:
  // Answers true when it consumed the key. Plain functions, so that a second subscription of the
  // same handler can be recognised.
  using Handler = bool (*)();
  // Open windows first, then the quit confirmation.
  static constexpr int32_t kWindowsPriority = 0;
  // A screen that keeps the key from the quit confirmation (the loading screen).
  static constexpr int32_t kLoadingPriority = 500;
  static constexpr int32_t kQuitPriority = 1000;

  struct ActionItem {
    std::string name;
    Handler action = nullptr;
    int32_t priority = 0;
    bool operator==(const ActionItem& other) const { return action == other.action && priority == other.priority; }
  };

  // Hooks the device back key (once however often it runs).
  void Init() override;
  void Release() override;

  static void Subscribe(Handler handler, int32_t priority, const std::string& name);
  static void UnSubscribe(Handler handler, int32_t priority);
  static void UnSubscribe(const std::string& name);

  // One press.
  void Back();
  // The quit confirmation, as a handler.
  static bool HandleBackAction();
  // The yes of the quit box: the reminders for the time away are scheduled, the save and settings written,
  // and the process ends.
  static void QuitConfirmed();

  bool ForbidenExit = false;
  const std::vector<ActionItem>& Handlers() const { return actionHandlers; }

 private:
  template <typename... Args>
  static void Log(std::string_view str, Args&&... args);

  std::vector<ActionItem> actionHandlers;
  // The back-key callback added to the device layer.
  QuenlowSDK::Device::BackAction backAction_;
};
