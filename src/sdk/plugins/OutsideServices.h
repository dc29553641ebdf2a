// The outside services' client libraries as the plug-ins see them, each an interface. The desktop ones answer
// as an offline device does and write one outbox line per call they would send; tests put scripted doubles in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Pluvex {

// ---- Attribution ----

// The install attribution the attribution service reports; an empty text is an absent value.
struct AdjustAttribution {
  std::string trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel, adid;
};

// A success or failure notice of an event or a session.
struct AttributionResult {
  std::string message, timestamp, adid, eventToken, callbackId, jsonResponse;
  bool willRetry = false;
};

struct AttributionClientConfig {
  std::string appToken;
  std::string environment = "production";
  std::string logLevel = "Info";
  bool sendInBackground = false;
  bool eventBufferingEnabled = true;
  bool launchDeferredDeeplink = true;
  std::string callbackObjectName = "Adjust";
  double delayStart = 10.0;
  std::function<void(const AdjustAttribution&)> attributionChanged;
  std::function<void(const AttributionResult&)> eventSuccess, eventFailure, sessionSuccess, sessionFailure;
  std::function<void(const std::string* deeplink)> deferredDeeplink;
  std::function<void(const std::string&)> log;
};

struct AttributionEvent {
  std::string name;  // for the outbox line only; the service knows the token
  std::string token;
  std::vector<std::pair<std::string, std::string>> partnerParameters;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
  std::optional<double> revenue;
  std::string currency;
  std::string transactionId;
};

struct AttributionAdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency;
  int32_t impressions = 1;
  std::string network, adUnit, placement;  // empty: not set
};

class IAttributionClient {
 public:
  virtual ~IAttributionClient() = default;
  virtual void Start(const AttributionClientConfig& config) = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
  virtual void AddSessionPartnerParameter(const std::string& key, const std::string& value) = 0;
  virtual void AddSessionCallbackParameter(const std::string& key, const std::string& value) = 0;
  virtual void SetPushToken(const std::string& token) = 0;
  virtual std::string GetAdid() = 0;
  virtual std::string GetIdfa() = 0;
};

// ---- Analytics, crash reporting, messaging and dynamic links ----

using AnalyticsValue = std::variant<std::string, int64_t, double>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class IAnalyticsClient {
 public:
  virtual ~IAnalyticsClient() = default;
  // Answers the dependency check's result name ("Available" when the service can run), from any thread.
  virtual void CheckAndFixDependencies(std::function<void(const std::string& status)> done) = 0;
  virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
  // The analytics and the crash-reporting user id.
  virtual void SetUserId(const std::string& id) = 0;
  virtual void LogException(const std::string& typeName, const std::string& message) = 0;
  // The push token and message notices; the handlers may be called from any thread.
  virtual void SubscribeMessaging(std::function<void(const std::string& token)> onToken,
                                  std::function<void(const std::string& messageJson)> onMessage) = 0;
  virtual void SubscribeDynamicLinks(std::function<void(const std::string& url)> onLink) = 0;
};

// ---- Consent ----

enum class ConsentStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus status);

struct ConsentError {
  std::string message;
  int32_t code = 0;
};

class IConsentClient {
 public:
  virtual ~IConsentClient() = default;
  // Each `done` is called once, with an error or null.
  virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, std::function<void(const ConsentError*)> done) = 0;
  virtual bool IsConsentFormAvailable() = 0;
  virtual ConsentStatus GetConsentStatus() = 0;
  virtual void LoadForm(std::function<void(const ConsentError*)> done) = 0;
  virtual void ShowForm(std::function<void(const ConsentError*)> closed) = 0;
  virtual void Reset() = 0;
};

// ---- Deep links ----

struct LinkActivation {
  std::optional<std::string> rawQueryString;
  std::string url;
};

class IDeepLinkSource {
 public:
  virtual ~IDeepLinkSource() = default;
  virtual void SubscribeLinkActivated(std::function<void(const LinkActivation&)> handler) = 0;
};

// ---- Performance tuner ----

class ITunerClient {
 public:
  virtual ~ITunerClient() = default;
  // The start result's name.
  virtual std::string Start() = 0;
  virtual void SubscribeTelemetryUploaded(std::function<void(const std::string& requestName)> handler) = 0;
};

// ---- Social login ----

class ISocialLoginClient {
 public:
  virtual ~ISocialLoginClient() = default;
  virtual bool IsInitialized() = 0;
  virtual void Init() = 0;
  virtual void ActivateApp() = 0;
};

// The clients in use: the desktop ones unless a test installed others; a test reset puts the desktop ones back.
class OutsideServices {
 public:
  static IAttributionClient& Attribution();
  static IAnalyticsClient& Analytics();
  static IConsentClient& Consent();
  static IDeepLinkSource& DeepLinks();
  static ITunerClient& Tuner();
  static ISocialLoginClient& SocialLogin();
  // Null puts the desktop client back.
  static void SetAttribution(std::shared_ptr<IAttributionClient> client);
  static void SetAnalytics(std::shared_ptr<IAnalyticsClient> client);
  static void SetConsent(std::shared_ptr<IConsentClient> client);
  static void SetDeepLinks(std::shared_ptr<IDeepLinkSource> client);
  static void SetTuner(std::shared_ptr<ITunerClient> client);
  static void SetSocialLogin(std::shared_ptr<ISocialLoginClient> client);
};

}  // namespace Pluvex
