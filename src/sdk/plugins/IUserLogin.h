// A sign-in service of the plug-in frame; its answers come through its dispatcher.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/plugins/PluginStructs.h"
#include "sdk/plugins/ServiceProviders.h"
#include "sdk/plugins/UserLoginDispatcher.h"

namespace Pluvex {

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

}  // namespace Pluvex
