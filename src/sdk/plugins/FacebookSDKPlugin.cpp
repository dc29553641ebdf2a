// The social login plug-in's start.
#include "sdk/plugins/FacebookSDKPlugin.h"

#include "sdk/plugins/OutsideServices.h"

namespace Pluvex {

void FacebookSDKPlugin::Initialize() {
  m_PluginDefine = PluginDefine("", "FaceBook", "1.0");
  auto& client = OutsideServices::SocialLogin();
  if (client.IsInitialized())
    client.ActivateApp();
  else
    client.Init();
}

}  // namespace Pluvex
