// Deep links into the SDK's event, the stored query and the analytics event. The game's links name a screen
// and its texts (route, title, content), nothing about the player, so they are logged and sent as they are.
#include "sdk/plugins/DeepLinkPlugin.h"

#include <memory>

#include "engine/platform/Prefs.h"
#include "framework/core/Manager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"

namespace Pluvex {

namespace {
constexpr int32_t kDeepLink = 8;
}

DeepLinkPlugin* DeepLinkPlugin::Instance() {
  return Framework::SingleInstance<DeepLinkPlugin>::Get([] { return new DeepLinkPlugin(); });
}

void DeepLinkPlugin::Init() {
  OutsideServices::DeepLinks().SubscribeLinkActivated([](const LinkActivation& activation) {
    if (auto* plugin = Framework::SingleInstance<DeepLinkPlugin>::Peek()) plugin->Instance_LinkActivated(activation);
  });
}

void DeepLinkPlugin::Instance_LinkActivated(const LinkActivation& activation) {
  using QuenlowSDK::DebugUtil;
  std::string raw = activation.rawQueryString.value_or("");
  auto parsed = std::make_shared<const QuenlowSDK::NameValueCollection>(QuenlowSDK::Utils::ParseQueryString(raw));
  DebugUtil::Log("DeepLink New RawQueryString: {0}", raw);
  std::string pairs;
  for (const auto& [name, value] : *parsed) pairs += (pairs.empty() ? "" : "&") + name + "=" + value;
  DebugUtil::Log("DeepLink New QueryString: {0}", pairs);
  DebugUtil::Log("DeepLink New Uri: {0}", activation.url);
  if (raw.empty()) return;
  QuenlowSDK::EventManager::Instance()->Trigger<QuenlowSDK::SDKEvents::DeepLinkEvent>()->Data(parsed).Trigger();
  engine::Prefs::SetString(kRawQueryKey, raw);
  auto& hooks = PluginHooks::Current();
  if (hooks.sendCommonGameEvent)
    // Analytics texts are UTF-8: a link's stray bytes are left out.
    hooks.sendCommonGameEvent(kDeepLink,
                              {QuenlowSDK::Utils::Validate(activation.url), QuenlowSDK::Utils::Validate(raw)});
}

}  // namespace Pluvex
