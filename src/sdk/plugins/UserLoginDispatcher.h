// The hub of a sign-in service's answers: five subscriber lists, each called in the order of subscription.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/plugins/PluginStructs.h"

namespace Pluvex {

using UserLoginCallback = std::function<void(const std::string& pluginId,
                                             std::shared_ptr<PluginStructs::UserInfo> userInfo,
                                             const PluginStructs::SDKError& error)>;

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
