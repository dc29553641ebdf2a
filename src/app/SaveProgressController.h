// The results of binding an account to a social login, shared by the login window and the account-binding
// window, and the attribution event of a social login.
#pragma once
#include <functional>

#include "ui/UIWindow.h"

class SaveProgressController : public UIWindowController {
 public:
  static void OnBindFacebookResult(bool success, std::function<void()> init_cb);
  static void OnBindAppleResult(bool success, std::function<void()> init_cb);
  // Tracked by the attribution plug-in once the plug-in layer has one; logged until then.
  static void SendLoginEvent();

 private:
  static void OnBindResult(bool success, const std::function<void()>& init_cb, const char* failEvent,
                           const char* failText);
};
