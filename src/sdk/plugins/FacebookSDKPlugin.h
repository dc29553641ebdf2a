// The social-network login plug-in as far as the plug-in frame starts it, with the login callback hub.
#pragma once
#include <string>

#include "sdk/ads/AdsUnitDefine.h"
#include "sdk/plugins/ServiceProviders.h"

namespace Pluvex {

// A login plug-in.
class IUserLogin : public IServiceProvider {
 public:
  virtual void Initialize() = 0;
  // Records an ad's impression or click as an outside analytics event.
  virtual void LogAdEvent(AD_Type type, AD_Event_Type event) = 0;
};

// The callback hub of a login plug-in's results.
class UserLoginDispatcher {};

class FacebookSDKPlugin : public IUserLogin {
 public:
  // Names itself "FaceBook" 1.0 and starts the social client, or activates the app when it runs already.
  void Initialize() override;
  void DisposePlugin(const std::string&) override {}
  void LogAdEvent(AD_Type type, AD_Event_Type event) override;
};

}  // namespace Pluvex
