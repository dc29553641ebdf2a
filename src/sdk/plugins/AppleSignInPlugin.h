// The Sign in with Apple service of the plug-in frame over the Apple sign-in client; every outcome answers
// through the frame's Apple dispatcher. Made only where the platform offers Sign in with Apple.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sdk/plugins/IUserLogin.h"
#include "sdk/plugins/OutsideServices.h"

namespace Pluvex {

class AppleSignInPlugin : public IUserLogin {
 public:
  static constexpr const char* AppleUserIdKey = "AppleUserId";

  void Initialize() override;
  void DisposePlugin(const std::string& pluginName) override;
  std::shared_ptr<PluginStructs::UserInfo> GetUserInfo() override { return m_UserInfo; }
  int32_t GetUserLoginStatus() override;
  // The permissions are not looked at.
  void Login(const std::vector<int32_t>& allPermission) override;
  bool CheckLoggedIn() override { return m_UserInfo != nullptr; }
  void Logout() override;
  // Not offered by Sign in with Apple: each throws std::logic_error.
  void ReauthToken(const std::vector<int32_t>& allPermission) override;
  void RefreshUserInfo() override;
  void ChangePermission(const std::vector<int32_t>& allPermission) override;
  void LogAdEvent(int32_t ad_Type, int32_t event_Type) override;
  void LogPurchaseEvent(double price, const std::string& currency, const std::string& productID) override;

  // Delivers the client's pending answers; registered with the SDK's timer manager.
  void OnUpdate(float deltaTime);
  bool HasClient() const { return hasClient_; }
  void CheckCredentialStatusForUserId(const std::string& appleUserId);
  void AttemptNormalLogin();
  void AttemptQuickLogin();

  std::shared_ptr<PluginStructs::UserInfo> m_UserInfo;
  std::shared_ptr<PluginDefine> m_MyDefine;

 private:
  std::string PluginName() const { return m_MyDefine ? m_MyDefine->m_PluginName : std::string(); }
  void OnAppleLoginSuccuss(const AppleCredential& credential);
  void OnAppleLoginFailure(const AppleAuthError& error);
  static UserLoginDispatcher* Dispatcher();
  bool hasClient_ = false;
};

}  // namespace Pluvex
