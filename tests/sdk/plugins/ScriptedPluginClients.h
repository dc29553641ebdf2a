// Scripted outside-service clients for the plug-in tests: each writes what it was asked into one shared journal,
// keeps what it was given, and answers as the test sets.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/plugins/OutsideServices.h"

namespace plugins_testing {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Doubles for the outside services that let a test choose the replies and inspect the requests.
// ScriptedClients creates the journal, hands it to each double and registers them all with
// OutsideServices, after which code under test reaches them through that registry. The journal
// shows the order of calls across clients, while details such as events and tokens stay in the
// fields of the client that received them. Completions are run in one of three ways: inside the
// call, by the test through a stored handler, or from the social client's queue through Answer.
// Scripted fields must be set before the call that reads them.
class ScriptedAttribution : public Pluvex::IAttributionClient {
 public:
  explicit ScriptedAttribution(Journal j) : journal(std::move(j)) {}
  void Start(const Pluvex::AttributionClientConfig& c) override {
    // Written before the throw, so a refused start still shows in the journal while config keeps
    // its former value.
    journal->push_back("attribution start");
    if (throwOnStart) throw std::runtime_error("attribution client refused to start");
    config = c;
  }
  void TrackEvent(const Pluvex::AttributionEvent& e) override { events.push_back(e); }
  void TrackAdRevenue(const Pluvex::AttributionAdRevenue& r) override { revenues.push_back(r); }
  // Pairs are appended rather than stored by key, so a parameter set twice shows up twice and in
  // call order.
  void AddSessionPartnerParameter(const std::string& k, const std::string& v) override { partner.emplace_back(k, v); }
  void AddSessionCallbackParameter(const std::string& k, const std::string& v) override { callback.emplace_back(k, v); }
  void SetPushToken(const std::string& t) override { pushTokens.push_back(t); }
  std::string GetAdid() override { return adid; }
  std::string GetIdfa() override { return ""; }

  Journal journal;
  bool throwOnStart = false;
  std::string adid;
  Pluvex::AttributionClientConfig config;
  std::vector<Pluvex::AttributionEvent> events;
  std::vector<Pluvex::AttributionAdRevenue> revenues;
  std::vector<std::pair<std::string, std::string>> partner, callback;
  std::vector<std::string> pushTokens;
};

class ScriptedAnalytics : public Pluvex::IAnalyticsClient {
 public:
  explicit ScriptedAnalytics(Journal j) : journal(std::move(j)) {}
  void CheckAndFixDependencies(std::function<void(const std::string&)> done) override {
    journal->push_back("analytics check");
    // The completion is kept and not run, which holds the caller in its waiting state until the
    // test calls pendingCheck. A second check replaces the first completion.
    pendingCheck = std::move(done);
  }
  void LogEvent(const std::string& name, const Pluvex::AnalyticsParams& params) override {
    events.push_back({name, params});
  }
  void SetUserId(const std::string& id) override { userIds.push_back(id); }
  // Keeps the exception type and drops the message, so tests cannot compare the text.
  void LogException(const std::string& type, const std::string&) override { exceptions.push_back(type); }
  // The handlers are empty until this is called, and calling an empty std::function throws
  // std::bad_function_call, so a test must let the subscription happen before it delivers a token
  // or message.
  void SubscribeMessaging(std::function<void(const std::string&)> onToken,
                          std::function<void(const std::string&)> onMessage) override {
    tokenHandler = std::move(onToken);
    messageHandler = std::move(onMessage);
  }
  void SubscribeDynamicLinks(std::function<void(const std::string&)> onLink) override { linkHandler = std::move(onLink); }

  struct Event {
    std::string name;
    Pluvex::AnalyticsParams params;
  };
  Journal journal;
  std::function<void(const std::string&)> pendingCheck;
  std::function<void(const std::string&)> tokenHandler, messageHandler, linkHandler;
  std::vector<Event> events;
  std::vector<std::string> userIds, exceptions;
};

// Answers each step with the scripted status; the form's closes come when the test says.
class ScriptedConsent : public Pluvex::IConsentClient {
 public:
  explicit ScriptedConsent(Journal j) : journal(std::move(j)) {}
  void RequestConsentInfoUpdate(bool, std::function<void(const Pluvex::ConsentError*)> done) override {
    journal->push_back("consent update");
    // Null means success. Otherwise the pointer leads into updateError itself, so it is valid only
    // until the test resets that field or the client is destroyed.
    done(updateError ? &*updateError : nullptr);
  }
  bool IsConsentFormAvailable() override { return formAvailable; }
  Pluvex::ConsentStatus GetConsentStatus() override { return status; }
  void LoadForm(std::function<void(const Pluvex::ConsentError*)> done) override {
    ++loads;
    // Loading succeeds inside the call whatever updateError holds; loads counts how often it was
    // asked for.
    done(nullptr);
  }
  void ShowForm(std::function<void(const Pluvex::ConsentError*)> closed) override {
    ++shows;
    // The form stays open until the test runs pendingClose, which leaves time to change status
    // first, as a user's choice would.
    pendingClose = std::move(closed);
  }
  void Reset() override {}

  Journal journal;
  std::optional<Pluvex::ConsentError> updateError;
  bool formAvailable = true;
  Pluvex::ConsentStatus status = Pluvex::ConsentStatus::NotRequired;
  int loads = 0, shows = 0;
  std::function<void(const Pluvex::ConsentError*)> pendingClose;
};

class ScriptedDeepLinks : public Pluvex::IDeepLinkSource {
 public:
  explicit ScriptedDeepLinks(Journal j) : journal(std::move(j)) {}
  void SubscribeLinkActivated(std::function<void(const Pluvex::LinkActivation&)> h) override {
    journal->push_back("deep links subscribe");
    // A test plays an incoming link by calling handler; a later subscription replaces it.
    handler = std::move(h);
  }
  Journal journal;
  std::function<void(const Pluvex::LinkActivation&)> handler;
};

class ScriptedTuner : public Pluvex::ITunerClient {
 public:
  explicit ScriptedTuner(Journal j) : journal(std::move(j)) {}
  std::string Start() override {
    journal->push_back("tuner start");
    return "OK";
  }
  void SubscribeTelemetryUploaded(std::function<void(const std::string&)>) override {}
  Journal journal;
};

class ScriptedSocial : public Pluvex::ISocialLoginClient {
 public:
  explicit ScriptedSocial(Journal j) : journal(std::move(j)) {}
  bool IsInitialized() override { return initialized; }
  // Reports completion at once but leaves initialized as it was. A test that needs a started
  // client sets that field itself, and the second callback is dropped.
  void Init(std::function<void()> onInit, std::function<void(bool)>) override {
    journal->push_back("social start");
    if (onInit) onInit();
  }
  void ActivateApp() override { journal->push_back("social activate"); }
  void LogInWithReadPermissions(const std::vector<std::string>& names, Pluvex::SocialResultCallback done) override {
    Asked("read", names, std::move(done));
  }
  void LogInWithPublishPermissions(const std::vector<std::string>& names, Pluvex::SocialResultCallback done) override {
    Asked("publish", names, std::move(done));
  }
  // Journals the call and leaves token in place, so IsLoggedIn still returns true until the test
  // clears it.
  void LogOut() override { journal->push_back("social logout"); }
  // Any token counts, with no look at its expiry.
  bool IsLoggedIn() override { return token.has_value(); }
  std::optional<Pluvex::SocialAccessToken> CurrentAccessToken() override { return token; }
  std::string AppId() override { return "app-1"; }
  void GraphRequest(const std::string& path, const std::string& method, const Pluvex::SocialParams&,
                    Pluvex::SocialResultCallback done) override {
    journal->push_back("graph " + method + " " + path);
    // Graph requests wait in the same queue as sign-ins, so Answer serves whichever kind was asked
    // first.
    pending.push_back(std::move(done));
  }
  void LogPurchase(double, const std::string& currency, const Pluvex::SocialParams&) override {
    journal->push_back("purchase " + currency);
  }
  void LogAppEvent(const std::string& name, double, const Pluvex::SocialParams& params) override {
    // Only the value of the first parameter is journaled, as in "event AdClick Rewarded"; the test
    // for empty guards the index.
    journal->push_back("event " + name + (params.empty() ? "" : " " + params[0].second));
  }
  void AppRequest(const std::string&, Pluvex::SocialResultCallback) override {}
  void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&) override {}

  // Answers the oldest request; `grant` is the token the sign-in leaves behind, if any.
  void Answer(std::shared_ptr<Pluvex::SocialResult> result, std::optional<Pluvex::SocialAccessToken> grant = {}) {
    // The token is stored before the completion runs, because the completion may read
    // CurrentAccessToken. Without a grant an earlier token stays.
    if (grant) token = grant;
    // Something must be pending, since front on an empty vector is undefined. The callback is
    // moved out and its slot erased before it runs, so a completion that makes a new request
    // appends to a queue already in order.
    auto done = std::move(pending.front());
    pending.erase(pending.begin());
    done(result);
  }
  // Names are written in the order received, giving a line such as "login read public_profile
  // email", so a test can check the order of the request as well as its contents.
  void Asked(const std::string& kind, const std::vector<std::string>& names, Pluvex::SocialResultCallback done) {
    std::string line = "login " + kind;
    for (const auto& n : names) line += " " + n;
    journal->push_back(line);
    pending.push_back(std::move(done));
  }

  bool initialized = false;
  std::optional<Pluvex::SocialAccessToken> token;
  std::vector<Pluvex::SocialResultCallback> pending;
  Journal journal;
};

// Every client a double, writing into one journal.
struct ScriptedClients {
  // Must stay the first member: members are initialised in declaration order, and each client
  // below copies this pointer in its constructor.
  Journal journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<ScriptedAttribution> attribution = std::make_shared<ScriptedAttribution>(journal);
  std::shared_ptr<ScriptedAnalytics> analytics = std::make_shared<ScriptedAnalytics>(journal);
  std::shared_ptr<ScriptedConsent> consent = std::make_shared<ScriptedConsent>(journal);
  std::shared_ptr<ScriptedDeepLinks> deepLinks = std::make_shared<ScriptedDeepLinks>(journal);
  std::shared_ptr<ScriptedTuner> tuner = std::make_shared<ScriptedTuner>(journal);
  std::shared_ptr<ScriptedSocial> social = std::make_shared<ScriptedSocial>(journal);
  // The registry gets the same shared objects that the test holds, so changing a field here
  // changes what the plug-in sees.
  void Install() {
    Pluvex::OutsideServices::SetAttribution(attribution);
    Pluvex::OutsideServices::SetAnalytics(analytics);
    Pluvex::OutsideServices::SetConsent(consent);
    Pluvex::OutsideServices::SetDeepLinks(deepLinks);
    Pluvex::OutsideServices::SetTuner(tuner);
    Pluvex::OutsideServices::SetSocialLogin(social);
  }
};

}  // namespace plugins_testing
