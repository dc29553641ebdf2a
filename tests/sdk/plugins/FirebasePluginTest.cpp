// The analytics plug-in: readiness handed to the main thread, events, the ad-revenue milestones and the notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/SDK.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using namespace Pluvex;

// Sets up the plug-in with scripted clients, recording hooks, an attribution plug-in that knows
// the milestone events, and a fixed clock. Each test then calls MakeReady, or leaves it out to see
// how the plug-in behaves before the service is ready.
class FirebasePluginTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    clients.Install();
    auto& hooks = PluginHooks::Current();
    // Read through this at call time, so a test can set thresholds after SetUp. An empty value
    // means that there are no daily thresholds.
    hooks.dailyRevenueThresholds = [this] { return thresholds; };
    hooks.fetchRemoteConfig = [this] { ++fetches; };
    hooks.sendCommonGameEvent = [this](int32_t type, std::vector<std::string> args) {
      // Joins the type and the first argument, as in "18:***6789"; an event without arguments
      // leaves nothing after the colon.
      common.push_back(std::to_string(type) + ":" + (args.empty() ? "" : args[0]));
    };
    hooks.storePushToken = [this](const std::string& t) { stored = t; };
    hooks.saveLoaded = [] { return true; };
    hooks.playerId = [this] { return playerId; };
    // The attribution copy of the milestones.
    PluginsInfoManager::Instance()->m_ConfigInfo = PluginsInfoManager::ReadPluginConfig(
        R"({"m_Map":{"Adjust":{"appToken":"t","events":[{"key":"Total_Ads_Revenue_001","value":"a"},
           {"key":"AdLTV_OneDay_Top10Percent","value":"b"},{"key":"AdLTV_OneDay_Top20Percent","value":"c"}]}}})",
        false);
    auto adjust = std::make_shared<AdjustPlugin>();
    // The configuration is in place before the plug-in starts, and the plug-in starts before SDK
    // refers to it. The milestones reach the attribution client through this reference.
    adjust->Initialize();
    SDK::GetInstance()->adjustPlugin = adjust;
    clock->SetZone("Europe/Berlin");
    // 10:00 UTC is 12:00 in Berlin in summer, well inside the local day 20260610 that the daily
    // sum is kept under.
    clock->SetUtcMs(engine::WallClock::FromDateTime(2026, 6, 10, 10, 0, 0));
  }
  // Starts the plug-in and answers its dependency check from another thread, as the library does.
  void MakeReady() {
    // The first frame lets the plug-in put its dependency check to the client. A failed ASSERT in
    // this helper leaves only the helper, not the test that called it.
    plugin.Initialize();
    RunFrames(1);
    ASSERT_TRUE(clients.analytics->pendingCheck);
    std::thread answer([this] { clients.analytics->pendingCheck("Available"); });
    // Joining first makes the next check certain: the answer has been given, yet Initialized is
    // still false until a frame runs on the main thread.
    answer.join();
    EXPECT_FALSE(FirebaseState::Instance()->Initialized.load());  // the follow-up waits for the main thread
    RunFrames(1);
    ASSERT_TRUE(FirebaseState::Instance()->Initialized.load());
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : clients.analytics->events) names.push_back(e.name);
    return names;
  }
  // Returns the "value" parameter of the event at index i, or -1 if it has none. It throws if the
  // index is out of range or the value is not a double.
  double Value(size_t i) const {
    for (const auto& [k, v] : clients.analytics->events.at(i).params)
      if (k == "value") return std::get<double>(v);
    return -1;
  }
  bool Logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  // Declared before plugin and therefore destroyed after it.
  plugins_testing::ScriptedClients clients;
  FirebasePlugin plugin;
  std::optional<std::vector<float>> thresholds;
  int fetches = 0;
  uint64_t playerId = 0;
  std::string stored;
  std::vector<std::string> lines, common;
};

TEST_F(FirebasePluginTest, ReadinessComesOnTheMainThreadThenFetchesTheRemoteConfiguration) {
  MakeReady();
  EXPECT_EQ(fetches, 1);
  EXPECT_TRUE(Logged("Firebase CheckAndFixDependenciesAsync() : Available"));
}

TEST_F(FirebasePluginTest, AFailedCheckLeavesTheServiceOff) {
  plugin.Initialize();
  RunFrames(1);
  // Two frames follow the answer, more than a good one needs, so the flag staying false is not a
  // matter of timing.
  clients.analytics->pendingCheck("UnavailableMissing");
  RunFrames(2);
  EXPECT_FALSE(FirebaseState::Instance()->Initialized.load());
  EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_EQ(fetches, 0);
}

TEST_F(FirebasePluginTest, NotReadyDropsEventsButKeepsTheRevenueSum) {
  plugin.TrackEvent("e", 0, "info");
  // 0.02 is more than the sum that fires the all-time milestone in a later test, yet here it is
  // neither sent nor reset. It stays in the preferences, so revenue earned before readiness is not
  // lost.
  plugin.TrackAdRevenue(0.02, "net", "unit", "place", "RV");
  EXPECT_TRUE(clients.analytics->events.empty());
  EXPECT_NEAR(engine::Prefs::GetFloat(FirebasePlugin::TAICHI_AC_30_AD_REVENUE_KEY), 0.02f, 1e-6);
}

TEST_F(FirebasePluginTest, EventsSendTextsWholeNumbersAndDoublesOnly) {
  MakeReady();
  plugin.TrackEvent("e", 0, "info");
  // Text, whole number and double pass in the order written, the whole number as int64_t. The
  // boolean, the null and the list are left out without losing the event.
  plugin.TrackEvent("m", TrackParams{{"s", "x"}, {"i", 7}, {"d", 1.5}, {"b", true}, {"n", nullptr}, {"l", {1, 2}}});
  // An event with no parameters is still sent.
  plugin.TrackEvent("none", TrackParams::object());
  ASSERT_EQ(clients.analytics->events.size(), 3u);
  EXPECT_EQ(clients.analytics->events[0].params, (AnalyticsParams{{"param", std::string("info")}}));
  EXPECT_EQ(clients.analytics->events[1].params,
            (AnalyticsParams{{"s", std::string("x")}, {"i", int64_t{7}}, {"d", 1.5}}));
  EXPECT_TRUE(clients.analytics->events[2].params.empty());
}

TEST_F(FirebasePluginTest, TheAllTimeMilestoneFiresOnceAtTheThresholdAndResetsTheSum) {
  MakeReady();
  // The sum grows 0.004, 0.008, 0.012 and passes the threshold on the third call. The milestone
  // goes out before that call's own impression, which places it at index 2.
  for (int i = 0; i < 3; ++i) plugin.TrackAdRevenue(0.004, "net", "unit", "place", "RV");
  auto names = EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Total_Ads_Revenue_001"), 1);
  auto fired = std::find(names.begin(), names.end(), "Total_Ads_Revenue_001") - names.begin();
  EXPECT_NEAR(Value(static_cast<size_t>(fired)), 0.012, 1e-6);
  EXPECT_EQ(fired, 2);  // with the third revenue, after two impressions
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(FirebasePlugin::TAICHI_AC_30_AD_REVENUE_KEY, -1), 0.0f);
  const auto& mirrored = clients.attribution->events;
  // The milestone is copied to the attribution client, while the three impressions are not.
  ASSERT_EQ(mirrored.size(), 1u);
  EXPECT_EQ(mirrored[0].name, "Total_Ads_Revenue_001");
  EXPECT_EQ(mirrored[0].partnerParameters[0], (std::pair<std::string, std::string>{"fb_content_type", "ad_revenue"}));
  EXPECT_EQ(mirrored[0].partnerParameters[1], (std::pair<std::string, std::string>{"fb_content_id", "taichi_3.0"}));
  EXPECT_EQ(mirrored[0].partnerParameters[3], (std::pair<std::string, std::string>{"fb_currency", "USD"}));
  // The impression event of each revenue, with its fields in order.
  ASSERT_EQ(clients.analytics->events[0].name, "ad_impression");
  EXPECT_EQ(clients.analytics->events[0].params[0], (std::pair<std::string, AnalyticsValue>{"ad_platform", std::string("AppLovin")}));
  EXPECT_EQ(clients.analytics->events[0].params.size(), 6u);
}

TEST_F(FirebasePluginTest, OneRevenueCrossesTwoDailyThresholdsAndANewDayStartsFromNothing) {
  MakeReady();
  thresholds = std::vector<float>{0.1f, 0.2f};
  // The day starts at 0.05, so the 0.2 below makes 0.25 and passes 0.1 and 0.2 in a single step.
  // The stored date must equal the local day, or the sum would start again.
  engine::Prefs::SetFloat(FirebasePlugin::TAICHI_AC_25_AD_REVENUE_KEY, 0.05f);
  engine::Prefs::SetString(FirebasePlugin::TAICHI_AC_25_DATE_KEY, "20260610");
  plugin.TrackAdRevenue(0.2, "net", "unit", "place", "RV");
  auto names = EventNames();
  // The all-time milestone fires first (0.2 passes its threshold too).
  EXPECT_EQ(names, (std::vector<std::string>{"Total_Ads_Revenue_001", "AdLTV_OneDay_Top10Percent",
                                             "AdLTV_OneDay_Top20Percent", "ad_impression"}));
  // Each daily event carries the threshold it passed, not the sum of 0.25.
  EXPECT_NEAR(Value(1), 0.1, 1e-6);
  EXPECT_NEAR(Value(2), 0.2, 1e-6);
  // Firing does not reset the daily sum, unlike the all-time one.
  EXPECT_NEAR(engine::Prefs::GetFloat(FirebasePlugin::TAICHI_AC_25_AD_REVENUE_KEY), 0.25f, 1e-6);

  // Past local midnight: the day's sum starts again before the comparison.
  clock->SetUtcMs(engine::WallClock::FromDateTime(2026, 6, 10, 22, 30, 0));  // 00:30 in Berlin
  clients.analytics->events.clear();
  plugin.TrackAdRevenue(0.05, "net", "unit", "place", "RV");
  // The new day's sum is 0.05 and not 0.30, so no daily event fires. The all-time sum was reset by
  // its last milestone, and 0.05 alone passes that threshold again.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Total_Ads_Revenue_001", "ad_impression"}));
  EXPECT_NEAR(engine::Prefs::GetFloat(FirebasePlugin::TAICHI_AC_25_AD_REVENUE_KEY), 0.05f, 1e-6);
  EXPECT_EQ(engine::Prefs::GetString(FirebasePlugin::TAICHI_AC_25_DATE_KEY), "20260611");
  plugin.TrackAdRevenue(-1, "net", "unit", "place", "RV");  // a negative revenue counts toward no milestone
  EXPECT_NEAR(engine::Prefs::GetFloat(FirebasePlugin::TAICHI_AC_25_AD_REVENUE_KEY), 0.05f, 1e-6);
}

TEST_F(FirebasePluginTest, APushTokenIsRaisedStoredAndMaskedAndTheUserIdIsSetOnce) {
  MakeReady();
  std::string raised;
  auto listener = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::FirebaseInstanceIdReceived>(
      [&](QuenlowSDK::SDKEvents::FirebaseInstanceIdReceived& e) { raised = e.FirebaseInstanceId; });
  // The token arrives on another thread, as the dependency answer does; the frames after the join
  // carry it to the main thread.
  std::thread push([this] { clients.analytics->tokenHandler("push-token-0123456789"); });
  push.join();
  RunFrames(2);
  EXPECT_EQ(raised, "push-token-0123456789");
  EXPECT_EQ(stored, "push-token-0123456789");
  // The event and the storing hook receive the whole token. The common event and the log get the
  // masked form, which keeps the last four characters.
  EXPECT_EQ(common, (std::vector<std::string>{"18:***6789"}));
  EXPECT_FALSE(Logged("push-token-0123456789"));
  EXPECT_TRUE(Logged("Firebase Received Registration Token: ***6789"));
  auto* setup = engine::FindObjectOfType<CrashlyticsInit>().get();
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->tokenUpdated);  // no login: the upload waits

  EXPECT_TRUE(clients.analytics->userIds.empty());  // no player id yet
  // A player id of 0 means nobody is known yet. Once it is set, three frames pass but the client
  // sees it a single time.
  playerId = 77;
  RunFrames(3);
  EXPECT_EQ(clients.analytics->userIds, (std::vector<std::string>{"77"}));
}

TEST_F(FirebasePluginTest, ADynamicLinkRaisesTheDeepLinkEvent) {
  MakeReady();
  std::string route;
  auto listener = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::DeepLinkEvent>(
      [&](QuenlowSDK::SDKEvents::DeepLinkEvent& e) { route = e.route; });
  clients.analytics->linkHandler("https://halvory.example/open?route=shop&code=secret");
  RunFrames(2);
  EXPECT_EQ(route, "shop");
  // The plug-in's own lines mask the link's values.
  for (const auto& l : lines) {
    // rfind with position 0 tests whether the line begins with this text, so only the plug-in's
    // own lines are held to the masking.
    if (l.rfind("Received dynamic link", 0) == 0) {
      EXPECT_EQ(l.find("secret"), std::string::npos) << l;
    }
  }
}

}  // namespace
