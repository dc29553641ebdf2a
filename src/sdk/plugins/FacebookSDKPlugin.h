// The Facebook sign-in service of the plug-in frame over the social client: sign-in, renewal, permission
// change, profile refresh, sign-out and the ad and purchase events, each answered through the frame's
// Facebook dispatcher.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sdk/plugins/IUserLogin.h"
#include "sdk/plugins/OutsideServices.h"

namespace Pluvex {

class FacebookSDKPlugin : public IUserLogin {
 public:
  // Names itself "FaceBook" 1.0 and starts the social client, or activates the app when it runs already.
  void Initialize() override;
  void DisposePlugin(const std::string& pluginName) override;
  std::shared_ptr<PluginStructs::UserInfo> GetUserInfo() override { return m_UserInfo; }
  int32_t GetUserLoginStatus() override;
  void Login(const std::vector<int32_t>& allPermission) override;
  void ReauthToken(const std::vector<int32_t>& allPermission) override;
  bool CheckLoggedIn() override;
  void RefreshUserInfo() override;
  void ChangePermission(const std::vector<int32_t>& allPermission) override;
  void Logout() override;
  void LogAdEvent(int32_t ad_Type, int32_t event_Type) override;
  void LogPurchaseEvent(double price, const std::string& currency, const std::string& productID) override;
  std::optional<SocialAccessToken> GetAccessToken();
  std::string GetAppId();

  // Permission numbers to Facebook's names, in the table's order whatever the order given.
  static std::vector<std::string> PermissionNames(const std::vector<int32_t>& allPermission);
  // Granted names to numbers: 1, then 2, 3, 4 for the names granted.
  static std::vector<int32_t> PermissionNumbers(const std::vector<std::string>& granted);

  float m_LastTimeScale = 1.0f;
  std::shared_ptr<PluginStructs::UserInfo> m_UserInfo;
  std::shared_ptr<PluginDefine> m_MyDefine;

 private:
  std::string PluginName() const { return m_MyDefine ? m_MyDefine->m_PluginName : std::string(); }
  // A token that has not expired yet.
  std::optional<SocialAccessToken> CurrentToken();
  void InitCallback();
  void OnHideHost(bool isGameShown);
  void LogInWith(const std::vector<std::string>& names, SocialResultCallback done);
  std::shared_ptr<PluginStructs::UserInfo> UserFromToken(const SocialAccessToken& token, const char* tracePrefix);
  void AuthCallback(const std::shared_ptr<const SocialResult>& result);
  void ReAuthCallback(const std::shared_ptr<const SocialResult>& result);
  void PermissionCallback(const std::shared_ptr<const SocialResult>& result);
  void RefreshCallback(const std::shared_ptr<const SocialResult>& result);
  static UserLoginDispatcher* Dispatcher();
};

}  // namespace Pluvex
