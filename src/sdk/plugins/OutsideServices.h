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

// The failure text of every sign-in where the social client cannot sign anyone in.
inline constexpr const char* kFacebookSignInUnavailable = "facebook sign-in is not available";
inline constexpr const char* kAppleSignInUnavailable = "apple sign-in is not available";

struct SocialAccessToken {
  std::string tokenString;
  std::string userId;
  std::vector<std::string> permissions;
  int64_t expiryUtcMs = 0;
};
// A result of the social client: a cancel, an error text, the raw answer and its top-level values as texts.
struct SocialResult {
  bool cancelled = false;
  std::string error;
  std::string rawResult;
  std::vector<std::pair<std::string, std::string>> resultDictionary;
};
// Null: the client gave no result at all.
using SocialResultCallback = std::function<void(std::shared_ptr<const SocialResult>)>;
using SocialParams = std::vector<std::pair<std::string, std::string>>;

class ISocialLoginClient {
 public:
  virtual ~ISocialLoginClient() = default;
  virtual bool IsInitialized() = 0;
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideHost) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& names, SocialResultCallback done) = 0;
  virtual void LogInWithPublishPermissions(const std::vector<std::string>& names, SocialResultCallback done) = 0;
  virtual void LogOut() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual std::optional<SocialAccessToken> CurrentAccessToken() = 0;
  virtual std::string AppId() = 0;
  virtual void GraphRequest(const std::string& path, const std::string& method, const SocialParams& form,
                            SocialResultCallback done) = 0;
  virtual void LogPurchase(double amount, const std::string& currency, const SocialParams& params) = 0;
  virtual void LogAppEvent(const std::string& name, double valueToSum, const SocialParams& params) = 0;
  virtual void AppRequest(const std::string& message, SocialResultCallback done) = 0;
  virtual void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                         const std::string& photo) = 0;
};

// ---- Sign in with Apple ----

struct AppleCredential {
  std::string user;
  // False for a credential of another kind (a stored password): only the user id is filled then.
  bool appleId = true;
  std::optional<std::string> fullName;  // already formatted for the device's locale
  std::optional<std::string> email;
  std::optional<std::string> identityToken;
  std::optional<std::string> authorizationCode;
};
struct AppleAuthError {
  static constexpr int32_t kCanceled = 1001;
  int32_t authorizationCode = 0;
  std::string codeName;
  std::string text;
};
// Credential states.
enum class AppleCredentialState : int32_t { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

class IAppleAuthClient {
 public:
  virtual ~IAppleAuthClient() = default;
  virtual bool IsCurrentPlatformSupported() = 0;
  virtual void Create(std::function<void(const std::string& userId)> onCredentialsRevoked) = 0;
  virtual void GetCredentialState(const std::string& userId, std::function<void(AppleCredentialState)> done,
                                  std::function<void(AppleAuthError)> failed) = 0;
  // `options` 3: the full name and the e-mail address.
  virtual void LoginWithAppleId(int32_t options, std::function<void(AppleCredential)> done,
                                std::function<void(AppleAuthError)> failed) = 0;
  virtual void QuickLogin(std::function<void(AppleCredential)> done, std::function<void(AppleAuthError)> failed) = 0;
  // Delivers the platform's pending answers; once a frame.
  virtual void Update() = 0;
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
  static IAppleAuthClient& AppleAuth();
  // Null puts the desktop client back.
  static void SetAttribution(std::shared_ptr<IAttributionClient> client);
  static void SetAnalytics(std::shared_ptr<IAnalyticsClient> client);
  static void SetConsent(std::shared_ptr<IConsentClient> client);
  static void SetDeepLinks(std::shared_ptr<IDeepLinkSource> client);
  static void SetTuner(std::shared_ptr<ITunerClient> client);
  static void SetSocialLogin(std::shared_ptr<ISocialLoginClient> client);
  static void SetAppleAuth(std::shared_ptr<IAppleAuthClient> client);
};

}  // namespace Pluvex
