// A sign-in service of the plug-in frame, and the hub that hands its answers to the subscribers.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/plugins/PluginStructs.h"
#include "sdk/plugins/ServiceProviders.h"

namespace Pluvex {

using UserLoginCallback = std::function<void(const std::string& pluginId,
                                             std::shared_ptr<PluginStructs::UserInfo> userInfo,
                                             const PluginStructs::SDKError& error)>;

// A sign-in service. Operations with an answer return at once; the answer comes through the service's
// dispatcher, inside the call or later.
class IUserLogin : public IServiceProvider {
 public:
  virtual void Initialize() = 0;
  virtual std::shared_ptr<PluginStructs::UserInfo> GetUserInfo() = 0;
  virtual int32_t GetUserLoginStatus() = 0;
  virtual void Login(const std::vector<int32_t>& allPermission) = 0;
  virtual void ReauthToken(const std::vector<int32_t>& allPermission) = 0;
  virtual bool CheckLoggedIn() = 0;
  virtual void RefreshUserInfo() = 0;
  virtual void ChangePermission(const std::vector<int32_t>& allPermission) = 0;
  virtual void Logout() = 0;
  virtual void LogAdEvent(int32_t ad_Type, int32_t event_Type) = 0;
  virtual void LogPurchaseEvent(double price, const std::string& currency, const std::string& productID) = 0;
};

// One subscriber list. Every change swaps in a whole new list, so subscribing may come from any thread while
// an answer is handed out.
class UserLoginCallbackList {
 public:
  using Token = uint64_t;
  // A callback added twice is called twice; each add has its own token.
  Token Add(UserLoginCallback callback);
  void Remove(Token token);
  // Every callback in the order of subscription, synchronously on the calling thread.
  void Invoke(const std::string& pluginId, const std::shared_ptr<PluginStructs::UserInfo>& userInfo,
              const PluginStructs::SDKError& error) const;
  size_t Count() const;

 private:
  using Entries = std::vector<std::pair<Token, UserLoginCallback>>;
  std::atomic<std::shared_ptr<const Entries>> entries_{std::make_shared<const Entries>()};
  std::atomic<Token> next_{1};
};

class UserLoginDispatcher {
 public:
  UserLoginCallbackList onLoginOver;
  UserLoginCallbackList onLogoutOver;
  UserLoginCallbackList onRefreshUserInfoOver;
  UserLoginCallbackList onChangePermissionOver;
  UserLoginCallbackList onReauthAccessTokenOver;

  void ProcessLoginOver(const std::string& pluginId, std::shared_ptr<PluginStructs::UserInfo> userInfo,
                        const PluginStructs::SDKError& error) {
    onLoginOver.Invoke(pluginId, userInfo, error);
  }
  void ProcessLogoutOver(const std::string& pluginId, std::shared_ptr<PluginStructs::UserInfo> userInfo,
                         const PluginStructs::SDKError& error) {
    onLogoutOver.Invoke(pluginId, userInfo, error);
  }
  void ProcessChangePermissionOver(const std::string& pluginId, std::shared_ptr<PluginStructs::UserInfo> userInfo,
                                   const PluginStructs::SDKError& error) {
    onChangePermissionOver.Invoke(pluginId, userInfo, error);
  }
  void ProcessRefreshUserInfoOver(const std::string& pluginId, std::shared_ptr<PluginStructs::UserInfo> userInfo,
                                  const PluginStructs::SDKError& error) {
    onRefreshUserInfoOver.Invoke(pluginId, userInfo, error);
  }
  void ProcessReauthAccessTokenOver(const std::string& pluginId, std::shared_ptr<PluginStructs::UserInfo> userInfo,
                                    const PluginStructs::SDKError& error) {
    onReauthAccessTokenOver.Invoke(pluginId, userInfo, error);
  }

  // The class's own shared instance; the sign-in flows use the plug-in frame's dispatchers instead.
  static UserLoginDispatcher* GetInstance();
};

}  // namespace Pluvex
