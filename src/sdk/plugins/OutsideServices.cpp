// The desktop clients of the outside services: an offline device's answers, one outbox line per call.
#include "sdk/plugins/OutsideServices.h"

#include "engine/core/Installed.h"
#include "framework/utils/TextFormat.h"
#include "sdk/plugins/PluginOutbox.h"

namespace Pluvex {

// Gives the game a stand-alone set of clients for attribution, analytics, consent, deep links,
// tuning, social sign-in and Apple sign-in. Each kind has a slot: the getter creates the desktop
// client when the slot is empty, and the setter puts another one in its place. The desktop clients
// contact no service; they write lines to the plug-in outbox and give fixed answers. Where they
// answer through a callback, it runs inside the call, so a caller must have its own state ready
// before calling. Apart from the social client's started flag they keep no state.
const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired: return "NOT_REQUIRED";
    case ConsentStatus::Required: return "REQUIRED";
    case ConsentStatus::Obtained: return "OBTAINED";
    default: return "UNKNOWN";
  }
}

namespace {

std::string ValueText(const AnalyticsValue& v) {
  // Tries text, then the whole number. What remains is read as a double, and std::get would throw
  // for any other kind, so a new kind in AnalyticsValue needs its own branch here.
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  return TextFormat::ToText(std::get<double>(v));
}

class DesktopAttribution : public IAttributionClient {
 public:
  void Start(const AttributionClientConfig& config) override {
    // The app token is masked before it reaches the outbox, as the push token is below; the
    // environment is written in full.
    PluginOutbox::Write("attribution: start app token " + PluginOutbox::Mask(config.appToken) + " " +
                        config.environment);
  }
  void TrackEvent(const AttributionEvent& e) override {
    std::string line = "attribution: event " + e.name;
    // Amount and currency appear only when the event carries a revenue. An event "level_up"
    // without one and with the partner parameter a = 1 gives "attribution: event level_up a=1".
    if (e.revenue) line += " " + TextFormat::ToText(*e.revenue) + " " + e.currency;
    for (const auto& [k, v] : e.partnerParameters) line += " " + k + "=" + v;
    PluginOutbox::Write(line);
  }
  void TrackAdRevenue(const AttributionAdRevenue& r) override {
    PluginOutbox::Write("attribution: ad revenue " + r.source + " " + TextFormat::ToText(r.revenue) + " " + r.currency +
                        (r.network.empty() ? "" : " " + r.network));
  }
  void AddSessionPartnerParameter(const std::string& key, const std::string& value) override {
    PluginOutbox::Write("attribution: partner parameter " + key + "=" + value);
  }
  // Unlike the partner parameter above, only the key is written and the value is dropped.
  void AddSessionCallbackParameter(const std::string& key, const std::string&) override {
    PluginOutbox::Write("attribution: callback parameter " + key);
  }
  void SetPushToken(const std::string& token) override {
    PluginOutbox::Write("attribution: push token " + PluginOutbox::Mask(token));
  }
  // An offline device has not been given its ids yet.
  std::string GetAdid() override { return ""; }
  std::string GetIdfa() override { return ""; }
};

class DesktopAnalytics : public IAnalyticsClient {
 public:
  void CheckAndFixDependencies(std::function<void(const std::string&)> done) override {
    PluginOutbox::Write("analytics: check dependencies");
    // Reports success before this method returns, so whatever the callback starts has already run
    // when the caller continues.
    if (done) done("Available");
  }
  void LogEvent(const std::string& name, const AnalyticsParams& params) override {
    std::string line = "analytics: event " + name;
    for (const auto& [k, v] : params) line += " " + k + "=" + ValueText(v);
    PluginOutbox::Write(line);
  }
  // Records that an id was set without writing the id itself.
  void SetUserId(const std::string&) override { PluginOutbox::Write("analytics: user id set"); }
  // Only the exception's type is written; its message is left out of the outbox.
  void LogException(const std::string& typeName, const std::string&) override {
    PluginOutbox::Write("crash: exception " + typeName);
  }
  // Offline: no push token and no message ever arrive.
  void SubscribeMessaging(std::function<void(const std::string&)>, std::function<void(const std::string&)>) override {
    PluginOutbox::Write("messaging: subscribe");
  }
  void SubscribeDynamicLinks(std::function<void(const std::string&)>) override {}
};

// Answers as a device outside the consent regions: consent is not required and no form is offered.
class DesktopConsent : public IConsentClient {
 public:
  void RequestConsentInfoUpdate(bool, std::function<void(const ConsentError*)> done) override {
    PluginOutbox::Write("consent: request info update");
    // A null error means success.
    if (done) done(nullptr);
  }
  bool IsConsentFormAvailable() override { return false; }
  ConsentStatus GetConsentStatus() override { return ConsentStatus::NotRequired; }
  void LoadForm(std::function<void(const ConsentError*)> done) override {
    // The error is a local object, so the pointer is valid only during the callback; a callback
    // that needs it later must copy it.
    ConsentError error{"no consent form on this device", 1};
    if (done) done(&error);
  }
  void ShowForm(std::function<void(const ConsentError*)> closed) override {
    // There is no form to show, so it counts as closed at once and without an error. A caller
    // waiting for the form to close therefore continues.
    if (closed) closed(nullptr);
  }
  void Reset() override { PluginOutbox::Write("consent: reset"); }
};

// No link ever opens the desktop game.
class DesktopDeepLinks : public IDeepLinkSource {
 public:
  void SubscribeLinkActivated(std::function<void(const LinkActivation&)>) override {}
};

class DesktopTuner : public ITunerClient {
 public:
  std::string Start() override {
    PluginOutbox::Write("tuner: start");
    // Returned whether or not anything is tuned here, so the caller's start sequence goes on as
    // after a successful start.
    return "OK";
  }
  void SubscribeTelemetryUploaded(std::function<void(const std::string&)>) override {}
};

// Facebook's library does not exist here: every sign-in, Graph request and dialog answers at once that sign-in
// is not available, and no one is ever signed in.
class DesktopSocialLogin : public ISocialLoginClient {
 public:
  bool IsInitialized() override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
    // Set before the completion callback runs, so a callback that asks IsInitialized already gets
    // true. The second callback is not called by this client.
    initialized_ = true;
    PluginOutbox::Write("social: start");
    if (onInitComplete) onInitComplete();
  }
  void ActivateApp() override { PluginOutbox::Write("social: activate app"); }
  void LogInWithReadPermissions(const std::vector<std::string>&, SocialResultCallback done) override {
    Unavailable(done);
  }
  void LogInWithPublishPermissions(const std::vector<std::string>&, SocialResultCallback done) override {
    Unavailable(done);
  }
  void LogOut() override {}
  bool IsLoggedIn() override { return false; }
  std::optional<SocialAccessToken> CurrentAccessToken() override { return std::nullopt; }
  std::string AppId() override { return {}; }
  void GraphRequest(const std::string&, const std::string&, const SocialParams&, SocialResultCallback done) override {
    Unavailable(done);
  }
  void LogPurchase(double amount, const std::string& currency, const SocialParams&) override {
    PluginOutbox::Write("social: purchase " + TextFormat::ToText(amount) + " " + currency);
  }
  // The event's value and parameters are not written, only its name.
  void LogAppEvent(const std::string& name, double, const SocialParams&) override {
    PluginOutbox::Write("social: event " + name);
  }
  void AppRequest(const std::string&, SocialResultCallback done) override { Unavailable(done); }
  // A share would reach Facebook: it is written to the outbox, its link's query masked.
  void ShareLink(const std::string& link, const std::string&, const std::string&, const std::string&) override {
    PluginOutbox::Write("social: share link " + PluginOutbox::MaskQuery(link));
  }

 private:
  // The shared answer for sign-in, Graph and app requests: a new result that holds only the error
  // text, delivered inside the call. Callers thus always get an answer and do not wait for one
  // that cannot come.
  static void Unavailable(const SocialResultCallback& done) {
    if (!done) return;
    auto result = std::make_shared<SocialResult>();
    result->error = kFacebookSignInUnavailable;
    done(result);
  }
  bool initialized_ = false;
};

// Sign in with Apple is not offered on this platform.
class DesktopAppleAuth : public IAppleAuthClient {
 public:
  bool IsCurrentPlatformSupported() override { return false; }
  void Create(std::function<void(const std::string&)>) override {}
  void GetCredentialState(const std::string&, std::function<void(AppleCredentialState)>,
                          std::function<void(AppleAuthError)> failed) override {
    // Only the failure callback is used, here and in both sign-ins below; the success callback is
    // never called. The code is 0 in all three, so callers can tell this case by the name
    // "NotSupported" and not by the number.
    if (failed) failed({0, "NotSupported", kAppleSignInUnavailable});
  }
  void LoginWithAppleId(int32_t, std::function<void(AppleCredential)>,
                        std::function<void(AppleAuthError)> failed) override {
    if (failed) failed({0, "NotSupported", kAppleSignInUnavailable});
  }
  void QuickLogin(std::function<void(AppleCredential)>, std::function<void(AppleAuthError)> failed) override {
    if (failed) failed({0, "NotSupported", kAppleSignInUnavailable});
  }
  void Update() override {}
};

// Returns the client in the slot, creating the desktop one on first use or whenever the slot holds
// null. The slot owns the client and the caller gets a plain reference, so fetch it again for each
// use instead of keeping it across a setter call, which may destroy the old client.
template <typename Interface, typename Desktop>
Interface& Current(engine::Installed<std::shared_ptr<Interface>>& slot) {
  if (!slot.Get()) slot.Get() = std::make_shared<Desktop>();
  return *slot.Get();
}

// This slot and the six below are function-local statics, built at their first use. Code that runs
// during static initialisation elsewhere can therefore reach them without depending on the order
// in which source files are initialised.
engine::Installed<std::shared_ptr<IAttributionClient>>& AttributionSlot() {
  static engine::Installed<std::shared_ptr<IAttributionClient>> slot;
  return slot;
}
engine::Installed<std::shared_ptr<IAnalyticsClient>>& AnalyticsSlot() {
  static engine::Installed<std::shared_ptr<IAnalyticsClient>> slot;
  return slot;
}
engine::Installed<std::shared_ptr<IConsentClient>>& ConsentSlot() {
  static engine::Installed<std::shared_ptr<IConsentClient>> slot;
  return slot;
}
engine::Installed<std::shared_ptr<IDeepLinkSource>>& DeepLinkSlot() {
  static engine::Installed<std::shared_ptr<IDeepLinkSource>> slot;
  return slot;
}
engine::Installed<std::shared_ptr<ITunerClient>>& TunerSlot() {
  static engine::Installed<std::shared_ptr<ITunerClient>> slot;
  return slot;
}
engine::Installed<std::shared_ptr<ISocialLoginClient>>& SocialSlot() {
  static engine::Installed<std::shared_ptr<ISocialLoginClient>> slot;
  return slot;
}
engine::Installed<std::shared_ptr<IAppleAuthClient>>& AppleSlot() {
  static engine::Installed<std::shared_ptr<IAppleAuthClient>> slot;
  return slot;
}

}  // namespace

// Each getter pairs an interface with its desktop class and its slot. A new service needs all
// three, and a setter below.
IAttributionClient& OutsideServices::Attribution() { return Current<IAttributionClient, DesktopAttribution>(AttributionSlot()); }
IAnalyticsClient& OutsideServices::Analytics() { return Current<IAnalyticsClient, DesktopAnalytics>(AnalyticsSlot()); }
IConsentClient& OutsideServices::Consent() { return Current<IConsentClient, DesktopConsent>(ConsentSlot()); }
IDeepLinkSource& OutsideServices::DeepLinks() { return Current<IDeepLinkSource, DesktopDeepLinks>(DeepLinkSlot()); }
ITunerClient& OutsideServices::Tuner() { return Current<ITunerClient, DesktopTuner>(TunerSlot()); }
ISocialLoginClient& OutsideServices::SocialLogin() { return Current<ISocialLoginClient, DesktopSocialLogin>(SocialSlot()); }
IAppleAuthClient& OutsideServices::AppleAuth() { return Current<IAppleAuthClient, DesktopAppleAuth>(AppleSlot()); }

// The setters replace only the slot's content. A desktop client that was already created is not
// asked to hand anything over, so calls and callbacks given to it are not repeated on the new one;
// install a replacement before the service is first used.
void OutsideServices::SetAttribution(std::shared_ptr<IAttributionClient> c) { AttributionSlot().Set(std::move(c)); }
void OutsideServices::SetAnalytics(std::shared_ptr<IAnalyticsClient> c) { AnalyticsSlot().Set(std::move(c)); }
void OutsideServices::SetConsent(std::shared_ptr<IConsentClient> c) { ConsentSlot().Set(std::move(c)); }
void OutsideServices::SetDeepLinks(std::shared_ptr<IDeepLinkSource> c) { DeepLinkSlot().Set(std::move(c)); }
void OutsideServices::SetTuner(std::shared_ptr<ITunerClient> c) { TunerSlot().Set(std::move(c)); }
void OutsideServices::SetSocialLogin(std::shared_ptr<ISocialLoginClient> c) { SocialSlot().Set(std::move(c)); }
void OutsideServices::SetAppleAuth(std::shared_ptr<IAppleAuthClient> c) { AppleSlot().Set(std::move(c)); }

}  // namespace Pluvex
