// The social login plug-in's start.
#include "sdk/plugins/FacebookSDKPlugin.h"

#include "sdk/plugins/OutsideServices.h"
#include "sdk/plugins/PluginOutbox.h"

namespace Pluvex {

void FacebookSDKPlugin::Initialize() {
  m_PluginDefine = PluginDefine("", "FaceBook", "1.0");
  auto& client = OutsideServices::SocialLogin();
  if (client.IsInitialized())
    client.ActivateApp();
  else
    client.Init();
}

void FacebookSDKPlugin::LogAdEvent(AD_Type type, AD_Event_Type event) {
  PluginOutbox::Write(std::string("social: ad ") + (event == AD_Event_Type::Click ? "click " : "impression ") +
                      AD_TypeName(type));
}

}  // namespace Pluvex
