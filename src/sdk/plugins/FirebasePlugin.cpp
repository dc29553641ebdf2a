// The analytics plug-in, its readiness and the set-up component.
#include "sdk/plugins/FirebasePlugin.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/routines/Wait.h"
#include "framework/utils/TextFormat.h"
#include "network/APIManager.h"
#include "network/proto/account.pb.h"
#include "sdk/account/AccountManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/plugins/AdjustPlugin.h"
#include "sdk/plugins/OutsideServices.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/PluginOutbox.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"

namespace Pluvex {

ENGINE_REGISTER_COMPONENT(CrashlyticsInit);

namespace {

using QuenlowSDK::DebugUtil;

constexpr int32_t kFirebaseIdUpdated = 18;

// Every event sent from this plug-in passes this gate. It turns true only once the dependency
// check has reported "Available"; events before that are dropped, not queued.
bool Ready() { return FirebaseState::Instance()->Initialized.load(); }

std::string Today() {
  // The local day as eight digits, so the daily sum starts afresh at midnight on the player's
  // clock.
  return TextFormat::FormatDateTime(engine::WallClock::LocalNow(), "yyyyMMdd");
}

// The attribution plug-in's copy of a milestone event.
void MirrorToAttribution(const std::string& eventName, const char* contentId, double value) {
  auto adjust = SDK::GetInstance()->adjustPlugin;
  if (!adjust) return;
  nlohmann::ordered_json info = {{"fb_content_type", "ad_revenue"},
                                 {"fb_content_id", contentId},
                                 {"_valueToSum", value},
                                 {"fb_currency", "USD"}};
  // The details travel as JSON text; the ordered type keeps the keys in the order written above.
  adjust->TrackEvent(eventName, 0, info.dump());
}

}  // namespace

void FirebasePlugin::Initialize() {
  // Closed before the component is made, so a repeated Initialize also drops events until the new
  // check has ended.
  FirebaseState::Instance()->Initialized = false;
  auto go = engine::GameObject::Create("CrashlyticsInitializer");
  // The object has to outlive scene changes: its Update delivers the client's notices and sends
  // the push token again after a failure.
  engine::DontDestroyOnLoad(go);
  go->AddComponent<CrashlyticsInit>();
}

void FirebasePlugin::TrackEvent(const std::string& eventId, int64_t, const std::string& info) {
  if (!Ready()) return;
  // The info text goes whole into the one parameter "param"; it is not taken apart even when it is
  // JSON.
  OutsideServices::Analytics().LogEvent(eventId, {{"param", info}});
}

void FirebasePlugin::TrackEvent(const std::string& eventName, const TrackParams& param) {
  if (!Ready()) return;
  AnalyticsParams params;
  // Anything but an object leaves the list empty, and the event is still sent by name.
  if (param.is_object())
    for (auto it = param.begin(); it != param.end(); ++it) {
      // The JSON library counts unsigned numbers as integers too, so they are split off here and
      // checked for range. -5 takes the signed branch and 5 read from text the unsigned one, while
      // 9223372036854775808 is beyond int64 and is left out. Booleans, nulls, arrays and nested
      // objects are left out as well.
      if (it->is_string())
        params.emplace_back(it.key(), it->get<std::string>());
      else if (it->is_number_integer() && !it->is_number_unsigned())
        params.emplace_back(it.key(), it->get<int64_t>());
      else if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
        params.emplace_back(it.key(), static_cast<int64_t>(it->get<uint64_t>()));
      else if (it->is_number_float())
        params.emplace_back(it.key(), it->get<double>());
    }
  OutsideServices::Analytics().LogEvent(eventName, params);
}

void FirebasePlugin::LogException(const std::string& typeName, const std::string& message) {
  if (!Ready()) return;
  OutsideServices::Analytics().LogException(typeName, message);
}

void FirebasePlugin::TrackAdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                                    const std::string& placement, const std::string& adFormat) {
  // The three reports are independent: each has its own conditions, and the first two keep their
  // sums under separate stored keys.
  trackTaichiAC30AdRevenue(revenue);
  trackTaichiAC25AdRevenue(revenue);
  trackTaichiAC40AdRevenue(revenue, network, adUnit, placement, adFormat);
}

void FirebasePlugin::trackTaichiAC30AdRevenue(double revenue) {
  if (revenue < 0) return;
  // The sum is carried over between runs. If the threshold were 0.01, a stored 0.006 and a revenue
  // of 0.005 would make 0.011: the event goes out with 0.011 and 0 is stored.
  double sum = static_cast<double>(engine::Prefs::GetFloat(TAICHI_AC_30_AD_REVENUE_KEY, 0.0f)) + revenue;
  DebugUtil::Log("taichi 3.0 current value: {0}", sum);
  // When the threshold is reached before analytics is ready, the sum is kept and goes on growing;
  // the first call after that sends it whole.
  if (sum >= static_cast<double>(TAICHI_AC_30_AD_REVENUE_THRESHOLD) && Ready()) {
    OutsideServices::Analytics().LogEvent(TAICHI_AC_30_AD_REVENUE_EVENT, {{"currency", std::string("USD")}, {"value", sum}});
    DebugUtil::Log("taichi 3.0 event fired: {0}", TAICHI_AC_30_AD_REVENUE_EVENT);
    MirrorToAttribution(TAICHI_AC_30_AD_REVENUE_EVENT, "taichi_3.0", sum);
    // The event has reported the full sum, overshoot included, so counting starts at 0 and not at
    // the remainder.
    sum = 0;
  }
  engine::Prefs::SetFloat(TAICHI_AC_30_AD_REVENUE_KEY, static_cast<float>(sum));
}

void FirebasePlugin::trackTaichiAC25AdRevenue(double revenue) {
  if (revenue < 0) return;
  double sum = engine::Prefs::GetFloat(TAICHI_AC_25_AD_REVENUE_KEY, 0.0f);
  std::string today = Today();
  // The default matches no real day, so the first call on a device starts from 0.
  std::string last = engine::Prefs::GetString(TAICHI_AC_25_DATE_KEY, "00000000");
  // Written on each call that gets here, ready or not, because the sum saved at the end belongs to
  // this day.
  engine::Prefs::SetString(TAICHI_AC_25_DATE_KEY, today);
  if (last != today) sum = 0;
  auto& hooks = PluginHooks::Current();
  auto thresholds = hooks.dailyRevenueThresholds ? hooks.dailyRevenueThresholds() : std::nullopt;
  if (thresholds && Ready()) {
    // The shorter of the two lists sets the limit: a threshold without an event name is ignored,
    // and so is a name without a threshold.
    for (size_t i = 0; i < thresholds->size() && i < TAICHI_AC_25_AD_REVENUE_EVENTS.size(); ++i) {
      double threshold = (*thresholds)[i];
      // Fires only on the step that crosses the threshold. With a sum of 0.4, a revenue of 0.3 and
      // thresholds 0.5, 0.6 and 0.8, the first two fire now; the next call starts from 0.7 and
      // does not fire them again that day.
      if (sum < threshold && sum + revenue >= threshold) {
        const std::string& name = TAICHI_AC_25_AD_REVENUE_EVENTS[i];
        // The value sent is the threshold reached, not the sum, unlike the 3.0 event.
        OutsideServices::Analytics().LogEvent(name, {{"currency", std::string("USD")}, {"value", threshold}});
        DebugUtil::Log("taichi 2.5 event fired: {0}", name);
        MirrorToAttribution(name, "taichi_2.5", threshold);
      }
    }
  }
  // Added after the loop, which needs the sum from before this revenue to see a crossing. It grows
  // even without thresholds or readiness.
  sum += revenue;
  DebugUtil::Log("taichi 2.5 current value: {0}", sum);
  engine::Prefs::SetFloat(TAICHI_AC_25_AD_REVENUE_KEY, static_cast<float>(sum));
}

void FirebasePlugin::trackTaichiAC40AdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                                              const std::string&, const std::string& adFormat) {
  // Reports each revenue by itself, with no sum and no threshold; the placement is not part of the
  // event.
  if (!Ready()) return;
  OutsideServices::Analytics().LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                          {"ad_source", network},
                                                          {"ad_unit_name", adUnit},
                                                          {"ad_format", adFormat},
                                                          {"value", revenue},
                                                          {"currency", std::string("USD")}});
}

// Nothing registers this hook; kept for an outside screen that hides the game.
void FirebasePlugin::OnGameHidden(bool hidden) {
  if (hidden) {
    m_LastTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
  } else {
    engine::Time::SetTimeScale(m_LastTimeScale);
  }
}

// ---- CrashlyticsInit ----

// Shared with the client's handlers, so a notice arriving after the component is gone is dropped safely.
struct CrashlyticsInbox {
  std::mutex lock;
  std::vector<std::function<void(CrashlyticsInit&)>> items;
  // Lets Update see without taking the lock that there is nothing to do, as on most frames.
  std::atomic<bool> any{false};
  void Push(std::function<void(CrashlyticsInit&)> item) {
    std::lock_guard<std::mutex> guard(lock);
    items.push_back(std::move(item));
    // Set under the same lock that guards the list, and cleared under it in Update, so the flag
    // and the list cannot disagree.
    any = true;
  }
};

void CrashlyticsInit::Start() {
  inbox_ = std::make_shared<CrashlyticsInbox>();
  // The handlers hold the inbox and not the component, and they only queue work. The work itself
  // runs in Update, on a component that is alive.
  auto inbox = inbox_;
  OutsideServices::Analytics().CheckAndFixDependencies([inbox](const std::string& status) {
    inbox->Push([status](CrashlyticsInit& self) { self.OnDependenciesResolved(status); });
  });
}

void CrashlyticsInit::OnDependenciesResolved(const std::string& status) {
  DebugUtil::Log("Firebase CheckAndFixDependenciesAsync() : {0}", status);
  // Any other status leaves readiness false, so events stay dropped, and neither messages nor
  // links are subscribed to.
  if (status != "Available") {
    DebugUtil::LogError("Could not resolve all Firebase dependencies: {0}", status);
    return;
  }
  auto inbox = inbox_;
  OutsideServices::Analytics().SubscribeMessaging(
      [inbox](const std::string& token) {
        inbox->Push([token](CrashlyticsInit& self) { self.OnTokenReceived(token); });
      },
      [inbox](const std::string& message) {
        inbox->Push([message](CrashlyticsInit& self) { self.OnMessageReceived(message); });
      });
  OutsideServices::Analytics().SubscribeDynamicLinks([inbox](const std::string& url) {
    inbox->Push([url](CrashlyticsInit& self) { self.OnDynamicLinkReceived(url); });
  });
  // Opened before the remote config hook is called, so that the hook already finds analytics
  // ready.
  FirebaseState::Instance()->Initialized = true;
  auto& hooks = PluginHooks::Current();
  if (hooks.fetchRemoteConfig) hooks.fetchRemoteConfig();
}

void CrashlyticsInit::Update() {
  if (inbox_ && inbox_->any.load()) {
    auto inbox = inbox_;
    std::vector<std::function<void(CrashlyticsInit&)>> items;
    {
      std::lock_guard<std::mutex> guard(inbox->lock);
      // The items are taken under the lock but run outside it. A handler called at once while an
      // item subscribes would push into this inbox, and the mutex cannot be locked twice by one
      // thread. What is pushed meanwhile waits for the next frame.
      items.swap(inbox->items);
      inbox->any = false;
    }
    for (auto& item : items) item(*this);
  }
  auto& hooks = PluginHooks::Current();
  // Tried again each frame until the save is loaded, analytics is ready and the player id is not
  // 0; after that the flag stops it.
  if (!userIdSet && hooks.saveLoaded && hooks.saveLoaded() && FirebaseState::Instance()->Initialized.load()) {
    uint64_t playerId = hooks.playerId ? hooks.playerId() : 0;
    if (playerId != 0) {
      OutsideServices::Analytics().SetUserId(std::to_string(playerId));
      userIdSet = true;
    }
  }
  using QuenlowSDK::Account::AccountManager;
  using QuenlowSDK::Network::API::APIManager;
  // The flag keeps a new token waiting until there is both a login and a network. Each manager is
  // asked for only after it is known to exist.
  if (tokenUpdated && AccountManager::HasInstance() && AccountManager::Instance()->HasLogin() &&
      APIManager::HasInstance() && APIManager::Instance()->HasNetwork())
    SendToken();
}

void CrashlyticsInit::SendToken() {
  using namespace QuenlowSDK::Network::API;
  // Cleared before sending, or every frame until the reply would send again. A token that arrives
  // meanwhile sets it anew and gets its own request.
  tokenUpdated = false;
  auto& hooks = PluginHooks::Current();
  Protocol::CBindFirebase request;
  // Read at sending time through the hook, so a retry carries the token stored by then and not the
  // one that failed.
  request.set_firebase_instance_id(hooks.pushToken ? hooks.pushToken() : "");
  engine::Ref<CrashlyticsInit> self(this);
  APIManager::Instance()->Send<Protocol::CBindFirebase, Protocol::SBindFirebase>(
      request, [](const Protocol::SBindFirebase&) { DebugUtil::Log("new firebase token sent to server"); },
      [self](ErrorCode, const std::string&, const Protocol::SBindFirebase*) {
        DebugUtil::Log("new firebase token sent to server failed, retrying");
        if (!self) return;
        // After the wait only the flag is set; Update then checks login and network again before
        // it sends. The component is tested a second time because it may go away during the wait.
        self->StartCoroutine(self->waitAndRun(static_cast<int32_t>(kRetrySeconds), [self] {
          if (self) self->tokenUpdated = true;
        }));
      });
}

// The callback is taken by value, so the coroutine owns a copy of it across the wait.
engine::Routine CrashlyticsInit::waitAndRun(int32_t seconds, std::function<void()> cb) {
  co_await engine::WaitForSeconds{static_cast<float>(seconds)};
  if (cb) cb();
}

void CrashlyticsInit::OnTokenReceived(const std::string& token) {
  // Registered as a secret before the first log line that deals with the token.
  DebugUtil::AddSecret(token);
  DebugUtil::Log("Firebase Received Registration Token: {0}", PluginOutbox::Mask(token));
  QuenlowSDK::EventManager::Instance()->Trigger<QuenlowSDK::SDKEvents::FirebaseInstanceIdReceived>()->Data(token).Trigger();
  auto& hooks = PluginHooks::Current();
  // The push token is a secret: analytics gets only its last characters, never the token itself.
  if (hooks.sendCommonGameEvent) hooks.sendCommonGameEvent(kFirebaseIdUpdated, {PluginOutbox::Mask(token)});
  // Stored before the flag is set, as SendToken gets the token from the hooks and not from here.
  if (hooks.storePushToken) hooks.storePushToken(token);
  tokenUpdated = true;
}

void CrashlyticsInit::OnMessageReceived(const std::string& messageJson) {
  DebugUtil::Log("Firebase Received a new message: {0}", messageJson);
}

void CrashlyticsInit::OnDynamicLinkReceived(const std::string& url) {
  size_t question = url.find('?');
  std::string query = question == std::string::npos ? "" : url.substr(question + 1);
  size_t schemeEnd = url.find("://");
  std::string host;
  if (schemeEnd != std::string::npos) {
    size_t start = schemeEnd + 3;
    // The host ends at the first slash, question mark or hash, so a port stays part of it:
    // "host:8080".
    size_t end = url.find_first_of("/?#", start);
    host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  // The address and the query are logged only in masked form.
  DebugUtil::Log("Received dynamic link {0}", PluginOutbox::MaskQuery(url));
  DebugUtil::Log("Received dynamic link Host {0}", host);
  DebugUtil::Log("Received dynamic link HostType {0}", host.empty() ? "Unknown" : "Dns");
  DebugUtil::Log("Received dynamic link Query {0}", PluginOutbox::MaskQuery(query));
  auto collection = std::make_shared<const QuenlowSDK::NameValueCollection>(QuenlowSDK::Utils::ParseQueryString(url));
  QuenlowSDK::EventManager::Instance()->Trigger<QuenlowSDK::SDKEvents::DeepLinkEvent>()->Data(collection).Trigger();
}

}  // namespace Pluvex
