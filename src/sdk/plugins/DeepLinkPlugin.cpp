// Deep links into the SDK's event, the stored query and the analytics event; the query is masked in logs and
// analytics, as it may carry an invitation or a personal code.
#include "sdk/plugins/DeepLinkPlugin.h"

#include <memory>

#include "engine/platform/Prefs.h"
#include "framework/core/Manager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/PluginOutbox.h"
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
  DebugUtil::Log("DeepLink New RawQueryString: {0}", PluginOutbox::MaskQuery(raw));
  std::string names;
  for (const auto& [name, value] : *parsed) names += (names.empty() ? "" : "&") + name + "=***";
  DebugUtil::Log("DeepLink New QueryString: {0}", names);
  DebugUtil::Log("DeepLink New Uri: {0}", PluginOutbox::MaskQuery(activation.url));
  if (raw.empty()) return;
  QuenlowSDK::EventManager::Instance()->Trigger<QuenlowSDK::SDKEvents::DeepLinkEvent>()->Data(parsed).Trigger();
  engine::Prefs::SetString(kRawQueryKey, raw);
  auto& hooks = PluginHooks::Current();
  if (hooks.sendCommonGameEvent)
    // Analytics texts are UTF-8: a link's stray bytes are left out.
    hooks.sendCommonGameEvent(kDeepLink, {QuenlowSDK::Utils::Validate(PluginOutbox::MaskQuery(activation.url)),
                                          QuenlowSDK::Utils::Validate(PluginOutbox::MaskQuery(raw))});
}

}  // namespace Pluvex
