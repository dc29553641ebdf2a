// The attribution plug-in over the attribution client.
#include "sdk/plugins/AdjustPlugin.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/core/Time.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/PluginOutbox.h"
#include "sdk/util/DebugUtil.h"

namespace Pluvex {

namespace {

using QuenlowSDK::DebugUtil;

// Starts the attribution client with the configured app token and turns the game's named events
// into token events for it. Initialize loads the configuration that token lookup reads first, and
// hands the client the callbacks through which results come back. A named event goes from name to
// token, then through the parsed info into parameters, and a failure on the way drops the whole
// event with a warning. Incoming attribution is stored, may yield an invite code and is passed on
// to the game through the plug-in hooks.
constexpr int32_t kAdjustIdUpdated = 19;

// dump() would keep the quotes around a string, so strings are taken raw; the number 42 becomes
// the text 42.
std::string MemberText(const nlohmann::ordered_json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

double ParsePrice(const nlohmann::ordered_json& v) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) throw std::invalid_argument("price is not a number");
  const std::string& text = v.get_ref<const std::string&>();
  size_t used = 0;
  double price = std::stod(text, &used);
  if (used != text.size()) throw std::invalid_argument("price \"" + text + "\" is not a number");
  return price;
}

// Letter case is ignored, so "True" passes, but the numbers 0 and 1 throw.
bool ParseBool(const nlohmann::ordered_json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string()) {
    std::string t = v.get<std::string>();
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") return true;
    if (t == "false") return false;
  }
  throw std::invalid_argument("isTest is not a boolean");
}

// A null member counts as missing. The reference points into the given object, which has to
// outlive it.
const nlohmann::ordered_json& Required(const nlohmann::ordered_json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) throw std::invalid_argument(std::string("missing member ") + name);
  return *it;
}

void LogResult(const AttributionResult& r, bool withEventFields) {
  auto line = [](const char* format, const std::string& value) {
    if (!value.empty()) DebugUtil::Log(format, value);
  };
  line("Message: {0}", r.message);
  line("Timestamp: {0}", r.timestamp);
  line("Adid: {0}", r.adid);
  if (withEventFields) {
    line("EventToken: {0}", r.eventToken);
    line("CallbackId: {0}", r.callbackId);
  }
  line("JsonResponse: {0}", r.jsonResponse);
}

}  // namespace

void AdjustPlugin::Initialize() {
  m_ConfigInfo = PluginsInfoManager::Instance()->GetPluginConfig<AdjustConfigInfo>("Adjust");
  if (!m_ConfigInfo) throw std::runtime_error("the \"Adjust\" entry of the plug-in configuration is not an attribution entry");
  const std::string& appToken = m_ConfigInfo->GetAppToken();
  // Done before the client's log callback is installed, so the token is already registered when
  // the client's first lines arrive.
  DebugUtil::AddSecret(appToken);
  m_MyDefine = PluginDefine(appToken, "Adjust", "1.0");
  AttributionClientConfig config;
  config.appToken = appToken;
  config.log = [](const std::string& line) { DebugUtil::Log("{0}", line); };
  // The callback holds a bare this, so the plug-in has to stay alive for as long as the client may
  // report.
  config.attributionChanged = [this](const AdjustAttribution& a) { OnAttributionChanged(a); };
  config.eventSuccess = [](const AttributionResult& r) {
    DebugUtil::Log("Event tracked successfully!");
    LogResult(r, true);
  };
  config.eventFailure = [](const AttributionResult& r) {
    DebugUtil::Log("Event tracking failed!");
    LogResult(r, true);
    DebugUtil::Log("WillRetry: {0}", r.willRetry ? "True" : "False");
  };
  config.sessionSuccess = [](const AttributionResult& r) {
    DebugUtil::Log("Session tracked successfully!");
    LogResult(r, false);
  };
  config.sessionFailure = [](const AttributionResult& r) {
    DebugUtil::Log("Session tracking failed!");
    LogResult(r, false);
    DebugUtil::Log("WillRetry: {0}", r.willRetry ? "True" : "False");
  };
  config.deferredDeeplink = [](const std::string* link) {
    DebugUtil::Log("Deferred deeplink reported!");
    if (link)
      DebugUtil::Log("Deeplink URL: {0}", *link);
    else
      DebugUtil::Log("Deeplink URL is null!");
  };
  OutsideServices::Attribution().Start(config);
  // The app token is a secret: the line shows only its last characters.
  DebugUtil::Log("AdjustPlugin.Initialize ----> the adjust appId is {0}", PluginOutbox::Mask(appToken));
}

// An empty configured value counts as absent and falls through to the hook; with no hook set the
// answer is empty, which TrackEvent takes as "no token".
std::string AdjustPlugin::GetTrackerToken(const std::string& trackerName) {
  if (m_ConfigInfo) {
    std::string token = m_ConfigInfo->GetValue(trackerName);
    if (!token.empty()) return token;
  }
  auto& hooks = PluginHooks::Current();
  return hooks.trackingEventToken ? hooks.trackingEventToken(trackerName) : "";
}

// The send stands after the try block, so a parse error or a missing purchase member leaves
// nothing sent. The time argument is not used.
void AdjustPlugin::TrackEvent(const std::string& eventName, int64_t, const std::string& info) {
  std::string token = GetTrackerToken(eventName);
  if (token.empty()) {
    DebugUtil::LogWarning("config not contain the event : {0}", eventName);
    return;
  }
  AttributionEvent event;
  event.name = eventName;
  event.token = token;
  try {
    // Members in their written order.
    nlohmann::ordered_json params = nlohmann::ordered_json::parse(info);
    if (!params.is_object()) throw std::invalid_argument("the info is not a JSON object");
    // Each member goes along as text, those of a purchase included: {"level":3} becomes the pair
    // "level" and "3".
    for (auto it = params.begin(); it != params.end(); ++it)
      event.partnerParameters.emplace_back(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
    auto& hooks = PluginHooks::Current();
    // Zero stands for "no player", both when the hook is unset and when it returns 0; the
    // parameter is then left out.
    uint64_t playerId = hooks.playerId ? hooks.playerId() : 0;
    if (playerId != 0) event.callbackParameters.emplace_back("playerId", std::to_string(playerId));
    if (eventName == "purchase") {
      // The four members are read before the test flag is applied, so a test purchase without a
      // price is dropped too, while a complete one is sent without revenue.
      double price = ParsePrice(Required(params, "price"));
      std::string currency = MemberText(Required(params, "currency"));
      std::string transactionId = MemberText(Required(params, "transactionId"));
      bool isTest = ParseBool(Required(params, "isTest"));
      if (!isTest) {
        event.revenue = price;
        event.currency = currency;
        event.transactionId = transactionId;
      }
    }
  } catch (const std::exception& e) {
    DebugUtil::LogWarning("adjust send event invalid json");
    DebugUtil::LogWarning("Error is {0}", e.what());
    return;
  }
  OutsideServices::Attribution().TrackEvent(event);
}

// Skips the token lookup and sends no parameters; the token doubles as the event's name.
void AdjustPlugin::TrackEventWithToken(const std::string& eventToken) {
  AttributionEvent event;
  event.name = eventToken;
  event.token = eventToken;
  OutsideServices::Attribution().TrackEvent(event);
}

void AdjustPlugin::TrackAdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                                  const std::string& placement) {
  if (revenue < 0) return;
  AttributionAdRevenue record;
  record.source = "applovin_max_sdk";
  record.revenue = revenue;
  // The caller passes no currency, so the amount has to be in US dollars already. Each call
  // reports a single impression.
  record.currency = "USD";
  record.impressions = 1;
  record.network = network;
  record.adUnit = adUnit;
  record.placement = placement;
  OutsideServices::Attribution().TrackAdRevenue(record);
}

std::string AdjustPlugin::GetTrackerUrl(const std::string& name) {
  // std::getenv returns null for an unset variable, and a std::string must not be built from null.
  const char* base = std::getenv(kTrackerUrlVariable);
  return std::string(base ? base : "") + GetTrackerToken(name);
}
std::string AdjustPlugin::GetTrackeeID() { return OutsideServices::Attribution().GetAdid(); }
std::string AdjustPlugin::GetIdfa() { return OutsideServices::Attribution().GetIdfa(); }

void AdjustPlugin::SetPartnerParameter(const std::string& key, const std::string& value) {
  OutsideServices::Attribution().AddSessionPartnerParameter(key, value);
}
void AdjustPlugin::SetSessionParameter(const std::string& key, const std::string& value) {
  OutsideServices::Attribution().AddSessionCallbackParameter(key, value);
}
void AdjustPlugin::SetPushToken(const std::string& token) {
  if (token.empty()) return;
  OutsideServices::Attribution().SetPushToken(token);
}

// Drops the definition only: the client is not stopped and the configuration stays, so tokens can
// still be looked up.
void AdjustPlugin::DisposePlugin(const std::string&) { m_MyDefine.reset(); }

// The attribution is stored before the hook runs, so a listener that asks for it there gets the
// new one.
void AdjustPlugin::OnAttributionChanged(const AdjustAttribution& a) {
  DebugUtil::Log("Attribution changed!");
  attributionData = a;
  auto line = [](const char* format, const std::string& value) {
    if (!value.empty()) DebugUtil::Log(format, value);
  };
  line("Tracker name: {0}", a.trackerName);
  line("Tracker token: {0}", a.trackerToken);
  line("Network: {0}", a.network);
  line("Campaign: {0}", a.campaign);
  line("Adgroup: {0}", a.adgroup);
  line("Creative: {0}", a.creative);
  line("Click label: {0}", a.clickLabel);
  line("ADID: {0}", a.adid);
  // A later attribution from another tracker, or one without a click label, leaves an earlier
  // invite code in place.
  if (a.trackerName == "Invite" && !a.clickLabel.empty()) inviteCode = a.clickLabel;
  auto& hooks = PluginHooks::Current();
  if (hooks.sendCommonGameEvent) hooks.sendCommonGameEvent(kAdjustIdUpdated, {a.adid});
}

// Nothing registers this hook; kept for an outside screen that hides the game.
void AdjustPlugin::OnGameHidden(bool hidden) {
  if (hidden) {
    m_LastTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
  } else {
    engine::Time::SetTimeScale(m_LastTimeScale);
  }
}

}  // namespace Pluvex
