// The account side of Sign in with Apple: sign-in and sign-out through the plug-in frame's Apple service,
// answered to one pending callback.
#pragma once
#include <memory>
#include <string>

#include "framework/core/Manager.h"
#include "sdk/plugins/IUserLogin.h"

namespace QuenlowSDK::Account {

// Bridges the Apple service and the account code. Login and LogOut store a callback and start the
// service; the result comes back through the dispatcher handlers, which log it and pass it to
// Answer. InitImmediately has to run first, or the service's results reach no handler here.
class AppleLoginManager : public Framework::Manager<AppleLoginManager> {
 public:
  using Callback = Pluvex::UserLoginCallback;
  ~AppleLoginManager() override;
  void InitImmediately() override;

  bool CanShowAppleLogin();
  static bool IsCurrentPlatformSupported();
  bool IsLoggedIn();
  std::shared_ptr<Pluvex::PluginStructs::UserInfo> GetUserInfo();
  std::shared_ptr<Pluvex::PluginStructs::UserInfo> Login(Callback callback);
  void LogOut(Callback callback);
  void onLoginOver(const std::string& pluginId, std::shared_ptr<Pluvex::PluginStructs::UserInfo> userInfo,
                   const Pluvex::PluginStructs::SDKError& error);
  void onLogOutOver(const std::string& pluginId, std::shared_ptr<Pluvex::PluginStructs::UserInfo> userInfo,
                    const Pluvex::PluginStructs::SDKError& error);

 private:
  void Answer(const std::string& pluginId, const std::shared_ptr<Pluvex::PluginStructs::UserInfo>& userInfo,
              const Pluvex::PluginStructs::SDKError& error);
  // Shared by sign-in and sign-out: a newer non-null callback replaces one still waiting, and the
  // next answer of either kind uses it up.
  Callback m_callback;
  // Holding the dispatcher itself lets the destructor remove its handlers from the same object
  // they were added to, even if the SDK has since been given another.
  std::shared_ptr<Pluvex::UserLoginDispatcher> subscribed_;
  Pluvex::UserLoginCallbackList::Token loginToken_ = 0, logoutToken_ = 0;
};

}  // namespace QuenlowSDK::Account
