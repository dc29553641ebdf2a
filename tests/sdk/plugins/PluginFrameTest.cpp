// The plug-in frame: the start order with its guards, the configuration reader, and the provider groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"

#include "engine/platform/net/WebRequest.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/PluginOutbox.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/SDK.h"
#include "sdk/plugins/UmpManager.h"
#include "sdk/util/EncryptDecrypt.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/ScriptedNativeDevice.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using namespace Pluvex;

// Adds the native interstitial request to the journal that the other clients write to, so that its
// place in the start order can be checked.
class InterstitialDevice : public sdk_testing::ScriptedNativeDevice {
 public:
  void requestAndLoadInterstitialAd() override { journal->push_back("native interstitial"); }
  plugins_testing::Journal journal;
};

// Clients, device and hooks all write to one journal, which makes the start order a plain list to
// compare. A test sets the configuration first and then calls SDK's Initialize.
class PluginFrameTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    clients.Install();
    auto device = std::make_shared<InterstitialDevice>();
    // The same journal, not a new one; otherwise the device's entry would be missing from the
    // list.
    device->journal = clients.journal;
    QuenlowSDK::QuenlowNativeBridge::SetDevice(device);
    auto& hooks = PluginHooks::Current();
    // The two texts show which flag reached the hook.
    hooks.startAds = [this](bool lowPower) { clients.journal->push_back(lowPower ? "ads start low" : "ads start"); };
    hooks.startPurchases = [this] { clients.journal->push_back("purchases start"); };
  }
  // Must run before SDK's Initialize, which decides from this configuration which plug-ins to
  // start. The text is read as plain JSON, and "test" is the name that error lines begin with.
  void UseConfig(const std::string& json) {
    PluginsInfoManager::Instance()->m_ConfigInfo = PluginsInfoManager::ReadPluginConfig(json, false, "test");
  }
  bool Logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  plugins_testing::ScriptedClients clients;
  std::vector<std::string> lines;
};

// Names three plug-ins and leaves out FireBase, so the tests using it see the start without the
// analytics plug-in.
const char* kWithoutFirebase = R"({"m_Map":{"Adjust":{"appToken":"apptoken123456","events":[]},
  "FaceBook":{"AppID":"1"},"AndroidPerformanceTuner":{"APIKey":"k"}}})";

TEST_F(PluginFrameTest, WithoutFirebaseTheOtherServicesStartInTheirOrderAndOnlyOnce) {
  UseConfig(kWithoutFirebase);
  auto* sdk = SDK::GetInstance();
  sdk->Initialize(false);
  const std::vector<std::string> order = {"deep links subscribe", "social start", "attribution start", "ads start",
                                          "purchases start", "tuner start", "consent update", "native interstitial"};
  // Comparing the whole list checks the order and also that each step ran once.
  EXPECT_EQ(*clients.journal, order);
  EXPECT_EQ(sdk->firebasePlugin, nullptr);
  EXPECT_EQ(sdk->firebase, nullptr);
  ASSERT_NE(sdk->adjustPlugin, nullptr);
  // Both members refer to the same object when the attribution plug-in is the one that started.
  EXPECT_EQ(sdk->dataProvider, sdk->adjustPlugin);
  EXPECT_NE(sdk->loginService, nullptr);
  EXPECT_NE(sdk->loginDispatcher, nullptr);
  EXPECT_NE(sdk->AppleLoginDispatcher, nullptr);
  // No Apple service is stored here, while its dispatcher exists all the same.
  EXPECT_EQ(sdk->AppleLoginService, nullptr);
  EXPECT_NE(sdk->logService, nullptr);
  EXPECT_NE(sdk->AptPlugin, nullptr);
  EXPECT_EQ(engine::http::WebRequest::DefaultUserAgent(), QuenlowSDK::DeviceHelper::GetUserAgent());
  // The app token never shows in a line.
  EXPECT_FALSE(Logged("apptoken123456"));
  // The token "apptoken123456" appears with its last four characters only.
  EXPECT_TRUE(Logged("the adjust appId is ***3456"));

  sdk->Initialize(true);  // a second call, even with another flag, changes nothing
  EXPECT_EQ(*clients.journal, order);
}

TEST_F(PluginFrameTest, APluginThatThrowsIsLoggedAndTheNextStepRuns) {
  UseConfig(kWithoutFirebase);
  // Must be set before Initialize, since the client refuses while it is being started.
  clients.attribution->throwOnStart = true;
  auto* sdk = SDK::GetInstance();
  sdk->Initialize(false);
  // The Chinese text means "initialisation failed, reason:". The plug-in's name stands before it
  // and the text of the caught exception after it.
  EXPECT_TRUE(Logged("Adjust初始化失败 原因：attribution client refused to start"));
  // Stored before its start, the second reference only after a good one.
  EXPECT_NE(sdk->adjustPlugin, nullptr);
  EXPECT_EQ(sdk->dataProvider, nullptr);
  auto& j = *clients.journal;
  // Skips the three entries that come before the ads. From there the order is the same as in a
  // start without a failure.
  EXPECT_EQ(std::vector<std::string>(j.begin() + 3, j.end()),
            (std::vector<std::string>{"ads start", "purchases start", "tuner start", "consent update",
                                      "native interstitial"}));
}

// A platform with Sign in with Apple whose client fails while starting.
class FailingApple : public IAppleAuthClient {
 public:
  // Must be true, or the start would pass over Apple sign-in and never reach Create.
  bool IsCurrentPlatformSupported() override { return true; }
  // The exception leaves through the plug-in's own start, which is the failure under test. The
  // remaining methods do nothing, as no login follows.
  void Create(std::function<void(const std::string&)>) override { throw std::runtime_error("apple client refused"); }
  void GetCredentialState(const std::string&, std::function<void(AppleCredentialState)>,
                          std::function<void(AppleAuthError)>) override {}
  void LoginWithAppleId(int32_t, std::function<void(AppleCredential)>, std::function<void(AppleAuthError)>) override {}
  void QuickLogin(std::function<void(AppleCredential)>, std::function<void(AppleAuthError)>) override {}
  void Update() override {}
};

TEST_F(PluginFrameTest, AFailingAppleSignInIsLoggedUnderItsPluginAndLeftUnstored) {
  UseConfig(kWithoutFirebase);
  OutsideServices::SetAppleAuth(std::make_shared<FailingApple>());
  auto* sdk = SDK::GetInstance();
  sdk->Initialize(false);
  EXPECT_TRUE(Logged("AppleSignInPlugin初始化失败 原因：apple client refused"));
  // The service is stored only after a good start, unlike adjustPlugin, which keeps its object
  // even when the start throws.
  EXPECT_EQ(sdk->AppleLoginService, nullptr);
  EXPECT_NE(sdk->adjustPlugin, nullptr);  // the start goes on
}

TEST_F(PluginFrameTest, WithoutAConfigurationEveryPluginIsOffAndTheRestStarts) {
  auto* sdk = SDK::GetInstance();
  // An empty configuration rather than a null one: the lookups work and find no plug-in.
  PluginsInfoManager::Instance()->m_ConfigInfo = std::make_shared<PluginConfigInfo>();
  sdk->Initialize(false);
  // Deep links, ads, purchases, consent and the native request do not depend on the configuration;
  // the social, attribution and tuner steps drop out.
  EXPECT_EQ(*clients.journal, (std::vector<std::string>{"deep links subscribe", "ads start", "purchases start",
                                                        "consent update", "native interstitial"}));
  EXPECT_EQ(sdk->adjustPlugin, nullptr);
  EXPECT_EQ(sdk->loginService, nullptr);
  EXPECT_NE(sdk->logService, nullptr);
}

TEST_F(PluginFrameTest, TheShippedConfigurationReadsAndAMissingOneIsAnEmptyMap) {
  // Sealed at build time from the sample with dummy tokens.
  auto shipped = PluginsInfoManager::LoadPluginConfig(true);
  ASSERT_NE(shipped, nullptr);
  for (const char* name : {"FireBase", "FaceBook", "Adjust", "AndroidPerformanceTuner"})
    EXPECT_TRUE(shipped->m_Map.count(name)) << name;
  // The map holds entries by their base type, so the cast also checks that the reader built the
  // Adjust type for this name.
  auto adjust = std::dynamic_pointer_cast<AdjustConfigInfo>(shipped->m_Map["Adjust"]);
  ASSERT_NE(adjust, nullptr);
  EXPECT_EQ(adjust->pluginName, "Adjust");
  EXPECT_FALSE(adjust->GetValue("purchase").empty());

  engine::Resources::SetOverlay("");
  // The load above may have left the text in the cache. Without clearing it, the missing file
  // might not be noticed.
  engine::Resources::ClearCache();
  EXPECT_EQ(PluginsInfoManager::LoadPluginConfig(true), nullptr);
  EXPECT_TRUE(Logged("the PluginConfig.txt file is not exist!!"));
  auto* manager = PluginsInfoManager::Instance();
  EXPECT_TRUE(Logged("Load Plugin Config Failed!!"));
  // With nothing loaded, the question is answered with false instead of failing.
  EXPECT_FALSE(manager->UsePlugin("Adjust"));
}

TEST_F(PluginFrameTest, TheReaderRefusesWhatDoesNotReadAndKeepsTheRest) {
  // One text for the reader and what must come of it. The names are compared after sorting, so a
  // row has to list its own in sorted order.
  struct Case {
    const char* text;
    bool enciphered;
    std::vector<std::string> names;
    const char* line;  // the error line, or empty
  };
  // Kept in a local because the table stores only a pointer to its text; it must live until the
  // loop ends.
  auto sealed = QuenlowSDK::Asset::EncryptDecrypt::Encrypt(R"({"m_Map":{"FireBase":{}}})");
  ASSERT_TRUE(sealed);
  // One bad value drops the whole plug-in entry it belongs to, but not its neighbours: a number as
  // appToken loses Adjust while FireBase stays. An unknown name is skipped, and text that does not
  // read at all yields an empty map.
  const Case cases[] = {
      {R"({"other":1})", false, {}, ""},
      {R"({"m_Map":[1]})", false, {}, ""},
      {R"({"m_Map":{"Adjust":{"appToken":5},"FireBase":{}}})", false, {"FireBase"}, "test: m_Map.Adjust.appToken: not a text"},
      {R"({"m_Map":{"Adjust":{"events":[{"key":"a","value":3}]}}})", false, {}, "test: m_Map.Adjust.events[0].value"},
      {R"({"m_Map":{"MAX":{"adsWeight":1.5}}})", false, {}, "test: m_Map.MAX.adsWeight"},
      {R"({"m_Map":{"Unknown":{},"OneSignal":{"appID":"x"}}})", false, {"OneSignal"}, ""},
      {"[1,2]", false, {}, "test: refused, not a JSON object"},
      {"{broken", false, {}, "test: refused, the configuration does not read"},
      {"not base64!", true, {}, "test: refused, the configuration does not read"},
      {sealed->c_str(), true, {"FireBase"}, ""},
  };
  for (const auto& c : cases) {
    // Two rows expect the same error line, so the log is emptied before each reading.
    lines.clear();
    auto info = PluginsInfoManager::ReadPluginConfig(c.text, c.enciphered, "test");
    // Refused text still gives an object, so callers can look into the map without a null check.
    ASSERT_NE(info, nullptr) << c.text;
    std::vector<std::string> names;
    for (const auto& [name, entry] : info->m_Map) names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << c.text;
    // A row with an empty line says nothing about the log.
    if (*c.line) { EXPECT_TRUE(Logged(c.line)) << c.text; }
  }
}

TEST_F(PluginFrameTest, LookupsByNameAndTypeAndTheWriterRoundTrip) {
  UseConfig(R"({"m_Map":{"FireBase":{},"Adjust":{"appToken":"t","events":[{"key":"e","value":"one"},{"key":"e","value":"two"}],
      "trackers":[{"key":"Invite","value":"inv"}]}}})");
  auto* manager = PluginsInfoManager::Instance();
  // Emptied so that the check two lines down sees only what the lookup itself writes.
  lines.clear();
  // The entry exists but has another type: the answer is null and nothing is logged. A name that
  // is not in the map, as with "Admob" below, is null with a log line.
  EXPECT_EQ(manager->GetPluginConfig<AdjustConfigInfo>("FireBase"), nullptr);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(manager->GetPluginConfig<AdjustConfigInfo>("Admob"), nullptr);
  EXPECT_TRUE(Logged("Don't contain the plugin config : Admob"));
  auto adjust = manager->GetPluginConfig<AdjustConfigInfo>("Adjust");
  ASSERT_NE(adjust, nullptr);
  // The key "e" is listed twice and the first value wins. Keys are case-sensitive, so "E" finds
  // nothing and gives an empty text.
  EXPECT_EQ(adjust->GetValue("e"), "one");
  EXPECT_EQ(adjust->GetValue("E"), "");
  EXPECT_EQ(adjust->GetTrackerToken("Invite"), "inv");

  // Writes the configuration out and reads it back as plain text. The two events sharing the key
  // "e" must both survive, hence the count of 2.
  auto again = PluginsInfoManager::ReadPluginConfig(PluginsInfoManager::ToJson(*manager->m_ConfigInfo), false);
  auto copy = std::dynamic_pointer_cast<AdjustConfigInfo>(again->m_Map["Adjust"]);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->appToken, "t");
  EXPECT_EQ(copy->events.size(), 2u);
  EXPECT_TRUE(again->m_Map.count("FireBase"));
}

// A provider with a chosen id. Several of them share one list of disposals owned by the test,
// which shows the order across providers; the tracked events are kept per provider.
class NamedProvider : public IDataStatProvider {
 public:
  NamedProvider(std::string id, std::vector<std::string>* disposed) : id_(std::move(id)), disposed_(disposed) {}
  // The pointer is not owned; the list must outlive the provider.
  void DisposePlugin(const std::string& name) override { disposed_->push_back(id_ + ":" + name); }
  void Initialize() override {}
  void TrackEvent(const std::string& e, int64_t, const std::string& info) override { tracked.push_back(e + " " + info); }
  std::string GetTrackeeID() override { return id_; }
  std::string GetTrackerUrl(const std::string&) override { return ""; }
  std::vector<std::string> tracked;

 private:
  std::string id_;
  std::vector<std::string>* disposed_;
};

TEST_F(PluginFrameTest, GroupsFanOutFindTheFirstIdAndEmptyOnDispose) {
  std::vector<std::string> disposed;
  GroupDataStatProvider group;
  // A group without services has no id at all, which is different from an empty text.
  EXPECT_EQ(group.GetTrackeeID(), std::nullopt);
  auto empty = std::make_shared<NamedProvider>("", &disposed);
  auto abc = std::make_shared<NamedProvider>("abc", &disposed);
  group.AddService(empty);
  group.AddService(abc);
  group.AddService(abc);
  group.AddService(nullptr);
  // Four calls leave two services: adding the same one again and adding null are ignored.
  EXPECT_EQ(group.m_AllService.size(), 2u);
  // The first service has an empty id, so the group goes on to the next one.
  EXPECT_EQ(group.GetTrackeeID(), "abc");
  PluginStructs::DataStatLogin login;
  login.userId = "7";
  group.TrackLogin(login, 0);
  group.TrackLaunch(0);
  // Both calls arrive as ordinary events: the login as JSON with its user id, the launch without
  // any info, which leaves the space at the end.
  EXPECT_EQ(abc->tracked, (std::vector<std::string>{R"(login {"userId":"7"})", "launchApp "}));
  group.DisposePlugin("x");
  EXPECT_TRUE(group.m_AllService.empty());
  // Disposal runs in the reverse order of adding.
  EXPECT_EQ(disposed, (std::vector<std::string>{"abc:x", ":x"}));
  group.DisposePlugin("x");
  // The group emptied itself the first time, so a second disposal reaches no one.
  EXPECT_EQ(disposed.size(), 2u);
}

TEST_F(PluginFrameTest, AnEngineExceptionBecomesTheErrorEventWithOneStackEntryALine) {
  std::vector<std::string> sent;
  PluginHooks::Current().sendErrorEvent = [&](const std::string& msg, const std::string& type,
                                              std::vector<std::string> stacks) {
    // Keeps the number of stack entries and the last one, enough to show that the text was split
    // at its line breaks: "a()\nb()\nc()" gives 3 and "c()".
    sent.push_back(msg + "|" + type + "|" + std::to_string(stacks.size()) + "|" + stacks.back());
  };
  auto* sdk = SDK::GetInstance();
  sdk->LogMessageReceived("boom", "a()\nb()\nc()", engine::LogType::Exception);
  // An ordinary error is not forwarded; the list below holds the exception alone.
  sdk->LogMessageReceived("quiet", "a()", engine::LogType::Error);
  EXPECT_EQ(sent, (std::vector<std::string>{"boom|Exception|3|c()"}));
}

TEST_F(PluginFrameTest, TextFormsAndBanners) {
  EXPECT_EQ(PluginDefine("id", "Adjust", "1.0").ToString(),
            "[PluginDefine pluginId(id), pluginType(Adjust), pluginVersion(1.0))]");
  EXPECT_EQ(PluginStructs::SDKError(4, 7, "bad").ToString(), "[SDKPluginError err(4), channelErrno(7), errmsg(bad)]");
  const std::string stars(49, '*');
  // Two rows of 49 stars stand above and below, with six spaces before the tag and six between tag
  // and message.
  EXPECT_EQ(SDK::BannerText("[Pluvex log]", "hi"),
            stars + "\n" + stars + "\n      [Pluvex log]      hi\n" + stars + "\n" + stars + "\n");
  SDK::FormatWarning("{0} is {1}", "x", 3);
  EXPECT_TRUE(Logged("[Pluvex warning]      x is 3"));
  // Twelve characters keep their last four. A text of five would give most of itself away, so it
  // is masked completely.
  EXPECT_EQ(PluginOutbox::Mask("abcdefghijkl"), "***ijkl");
  EXPECT_EQ(PluginOutbox::Mask("short"), "***");
  // The values are masked and the names stay, and "flag", which has no value, passes unchanged.
  EXPECT_EQ(PluginOutbox::MaskQuery("app://x/y?route=shop&code=secret&flag"), "app://x/y?route=***&code=***&flag");
}

TEST_F(PluginFrameTest, TheDesktopClientsWriteTheirCallsToTheOutboxWithTokensMasked) {
  // Clearing the scripted client brings back the desktop one, which writes its calls to the outbox
  // file.
  OutsideServices::SetAttribution(nullptr);
  AttributionClientConfig config;
  config.appToken = "apptoken123456";
  OutsideServices::Attribution().Start(config);
  AttributionEvent purchase;
  purchase.name = "purchase";
  purchase.revenue = 4.99;
  purchase.currency = "USD";
  OutsideServices::Attribution().TrackEvent(purchase);
  OutsideServices::SetSocialLogin(nullptr);
  OutsideServices::SocialLogin().ShareLink("https://play.example/invite?code=abc123", "Play", "Come", "");
  std::ifstream in(engine::Application::persistentDataPath() + "/" + PluginOutbox::kFileName);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole file is compared, so each call must leave one line, in call order and with nothing
  // else between. The app token and the invite code are already masked when written.
  EXPECT_EQ(text, "attribution: start app token ***3456 production\nattribution: event purchase 4.99 USD\n"
                  "social: share link https://play.example/invite?code=***\n");
  EXPECT_TRUE(LogContains("attribution: event purchase 4.99 USD"));
}

}  // namespace
