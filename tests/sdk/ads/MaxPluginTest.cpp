// The mediation adapter driven by a scripted client whose notices come in order from another thread: client
// start, debounced loads, the rewarded and interstitial flows through the ads manager, failures, revenue and the
// player id.
#include <gtest/gtest.h>

#include "sdk/ads/MaxPlugin.h"
#include "sdk/plugins/AdjustPlugin.h"
#include "sdk/plugins/FirebasePlugin.h"
#include "sdk/plugins/PluginHooks.h"
#include "tests/sdk/account/ScriptedUserLogin.h"
#include "tests/sdk/ads/AdsTesting.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using namespace Pluvex;
using ads_testing::ScriptedMediationClient;

class RecordingLogin : public account_testing::ScriptedUserLogin {
 public:
  void LogAdEvent(int32_t type, int32_t event) override {
    // Event 1 is written as a click and any other number as an impression.
    events.push_back(std::string(AD_TypeName(static_cast<AD_Type>(type))) + (event == 1 ? " click" : " impression"));
  }
  std::vector<std::string> events;
};

class MaxPluginTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    clients.Install();
    // Client and login are in place before Start, so the adapter finds them when the manager is
    // initialised.
    MediationClient::Set(client);
    SDK::GetInstance()->loginService = login;
  }
  // Starts the manager with its adapter and lets the client report that it is initialised.
  void Start(const char* config = ads_testing::kMaxConfig) {
    UseConfig(config);
    ads = AdsManager::Instance();
    ads->Initialize(false);
    // With no MAX entry the client is never asked to initialise, and then there is nothing to
    // report.
    if (client->Count("initialize") && client->notices.initialized) ScriptedMediationClient::FromAnotherThread([this] { client->notices.initialized(); });
    // Long enough for the tenth-second scan to pick the report up.
    RunSeconds(0.2f);
  }
  // Gives the callable the client's notices, to send one or several in order on a single other
  // thread. It returns when they have been sent, not when their effects have reached the callers.
  void Send(std::function<void(MediationNotices&)> notice) {
    ScriptedMediationClient::FromAnotherThread([&] { notice(client->notices); });
  }
  // Only the revenue varies. Interstitial notices carry this record too; their unit is the id
  // passed beside it.
  MaxAdInfo Info(double revenue = 0) { return MaxAdInfo{revenue, "REWARDED", "SomeNetwork", "place", "rv-unit"}; }

  plugins_testing::ScriptedClients clients;
  std::shared_ptr<ScriptedMediationClient> client = std::make_shared<ScriptedMediationClient>();
  std::shared_ptr<RecordingLogin> login = std::make_shared<RecordingLogin>();
  AdsManager* ads = nullptr;
};

TEST_F(MaxPluginTest, StartsTheClientAndKeepsARewardedAdLoadingTwoSecondsLater) {
  Start();
  ASSERT_GE(client->calls.size(), 3u);
  EXPECT_EQ(client->calls[0], "sdk key key123456789");
  EXPECT_EQ(client->calls[1], "initialize");
  EXPECT_EQ(client->calls[2], "verbose off");
  EXPECT_TRUE(Logged("Max SDK init successfully"));
  EXPECT_EQ(client->Count("load rewarded rv-unit"), 0u);
  // With the 0.2 s of Start this is 1.8 s after the client's report, still short of the two
  // seconds.
  RunSeconds(1.6f);
  EXPECT_EQ(client->Count("load rewarded rv-unit"), 0u);
  // Counted in frame time from the initialisation the next tenth-second scan delivered.
  RunSeconds(0.5f);
  EXPECT_EQ(client->Count("load rewarded rv-unit"), 1u);
  // Interstitials wait for the game; a rewarded HandleLoad does nothing.
  ads->HandleLoad(AD_Type::RewardVideo);
  // Longer than the delay, so a load that was wrongly queued would have shown up by now.
  RunSeconds(3);
  EXPECT_EQ(client->Count("load inter inter-unit"), 0u);
  EXPECT_EQ(client->Count("load rewarded rv-unit"), 1u);
}

// Frames faster than real time (the wall clock stands still here): the loads pace with the frames, the
// clock the ad network fills by.
TEST_F(MaxPluginTest, LoadsPaceWithTheFramesWhileTheWallClockStandsStill) {
  Start();
  engine::testing::Tick(96, 1.0f / 60.0f);  // 1.6 s of frames
  EXPECT_EQ(client->Count("load rewarded rv-unit"), 0u);
  // 126 frames make 2.1 s, or 2.3 s with the 0.2 s run in Start.
  engine::testing::Tick(30, 1.0f / 60.0f);
  EXPECT_EQ(client->Count("load rewarded rv-unit"), 1u);
}

TEST_F(MaxPluginTest, ThreeInterstitialLoadsWithinTwoSecondsMakeOneLoadAfterTheLast) {
  Start();
  ads->HandleLoad(AD_Type::Interstitial);
  RunSeconds(0.5f);
  ads->HandleLoad(AD_Type::Interstitial);
  RunSeconds(0.4f);
  ads->HandleLoad(AD_Type::Interstitial);
  // The requests came at 0, 0.5 and 0.9 s, and it is now 2.7 s. A delay counted from the first
  // would have loaded already; counted from the last, 1.8 s have passed.
  RunSeconds(1.8f);
  EXPECT_EQ(client->Count("load inter inter-unit"), 0u);
  RunSeconds(0.4f);
  EXPECT_EQ(client->Count("load inter inter-unit"), 1u);
  // The two earlier requests must not bring loads of their own later.
  RunSeconds(3);
  EXPECT_EQ(client->Count("load inter inter-unit"), 1u);
  EXPECT_TRUE(Logged("MaxPlugin : start to load inter adUnit inter-unit."));
}

TEST_F(MaxPluginTest, ARewardedShowAnswersWithTheRewardOnTheNextTickAndReportsItsImpressions) {
  Start();
  struct Case {
    // Whether the client reports a reward between display and close; the caller's answer has to be
    // the same value.
    bool rewardNotice;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    login->events.clear();
    client->rewardedReady = true;
    Send([&](MediationNotices& n) { n.rewardedLoaded("rv-unit", Info()); });
    ASSERT_TRUE(ads->IsRewardReady());
    std::vector<bool> answers;
    ads->PlayReward([&](bool rewarded) { answers.push_back(rewarded); }, "place");
    EXPECT_EQ(client->calls.back(), "show rewarded rv-unit place");
    // The shown ad is used up, so the client stops claiming that one is ready.
    client->rewardedReady = false;
    // The order matters: the answer is settled by the close, so a reward has to be sent before it
    // to count.
    Send([&](MediationNotices& n) {
      n.rewardedDisplayed("rv-unit", Info());
      if (c.rewardNotice) n.rewardedReceivedReward("rv-unit", MaxReward{"coin", 1}, Info());
      n.rewardedHidden("rv-unit", Info());
    });
    // The notices have been handled on the other thread, yet the caller hears nothing until a
    // frame runs.
    EXPECT_TRUE(answers.empty());
    RunFrames(1);
    EXPECT_EQ(answers, std::vector<bool>{c.rewardNotice});
    RunSeconds(0.2f);
    EXPECT_EQ(login->events, std::vector<std::string>(2, "RewardVideo impression"))
        << "one when the manager asks for the show, one when the adapter sees it displayed";
  }
  // A reward that comes after the close is carried by nothing and cleared by the next show.
  Send([&](MediationNotices& n) { n.rewardedReceivedReward("rv-unit", MaxReward{}, Info()); });
  client->rewardedReady = true;
  Send([&](MediationNotices& n) { n.rewardedLoaded("rv-unit", Info()); });
  std::vector<bool> answers;
  ads->PlayReward([&](bool rewarded) { answers.push_back(rewarded); }, "place");
  Send([&](MediationNotices& n) { n.rewardedHidden("rv-unit", Info()); });
  RunFrames(1);
  // The show had no reward of its own; true here would mean that the late one had leaked into it.
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(MaxPluginTest, FailuresAreAnsweredOrReportedAndRetriedTwoSecondsLater) {
  Start();
  RunSeconds(2.2f);
  ASSERT_EQ(client->Count("load rewarded rv-unit"), 1u);
  // The retry's two seconds run from this failure, not from the load that failed.
  Send([&](MediationNotices& n) { n.rewardedLoadFailed("rv-unit", MaxErrorInfo{204, "no fill"}); });
  RunFrames(1);
  EXPECT_EQ(ads->RewardBufferCount(), 0);
  RunSeconds(2.2f);
  EXPECT_EQ(client->Count("load rewarded rv-unit"), 2u);

  client->rewardedReady = true;
  Send([&](MediationNotices& n) { n.rewardedLoaded("rv-unit", Info()); });
  std::vector<bool> answers;
  ads->PlayReward([&](bool rewarded) { answers.push_back(rewarded); }, "place");
  Send([&](MediationNotices& n) { n.rewardedDisplayFailed("rv-unit", MaxErrorInfo{-1, "x"}, Info()); });
  RunFrames(1);
  // A show that fails to display still answers its caller, with false, so the game isn't left
  // waiting.
  EXPECT_EQ(answers, std::vector<bool>{false});
  RunSeconds(2.2f);
  EXPECT_EQ(client->Count("load rewarded rv-unit"), 3u);

  // An interstitial's display failure answers its caller too; the close of a shown one reloads.
  client->interstitialReady = true;
  Send([&](MediationNotices& n) { n.interstitialLoaded("inter-unit", Info()); });
  // The interstitial callback carries no result, so a failed display and a normal close both just
  // add one.
  int closed = 0;
  ads->PlayInterstitial([&] { ++closed; }, "p");
  Send([&](MediationNotices& n) { n.interstitialDisplayFailed("inter-unit", MaxErrorInfo{-1, "x"}, Info()); });
  RunFrames(1);
  EXPECT_EQ(closed, 1);
  Send([&](MediationNotices& n) { n.interstitialLoaded("inter-unit", Info()); });
  ads->PlayInterstitial([&] { ++closed; }, "p");
  Send([&](MediationNotices& n) { n.interstitialHidden("inter-unit", Info()); });
  RunFrames(1);
  EXPECT_EQ(closed, 2);
  RunSeconds(2.2f);
  EXPECT_EQ(client->Count("load inter inter-unit"), 1u) << "the two reloads within 2 s make one";
}

TEST_F(MaxPluginTest, RevenueReachesAttributionThenAnalyticsOnTheMainThread) {
  // Marked as initialised, with its plug-in set, before Start, so that the analytics client gets
  // the events checked below.
  FirebaseState::Instance()->Initialized = true;
  SDK::GetInstance()->firebasePlugin = std::make_shared<FirebasePlugin>();
  Start();
  struct Case {
    bool attribution;
    size_t revenues;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    // Without the attribution plug-in nothing may reach attribution, while analytics must still
    // get its event.
    SDK::GetInstance()->adjustPlugin = c.attribution ? std::make_shared<AdjustPlugin>() : nullptr;
    clients.attribution->revenues.clear();
    clients.analytics->events.clear();
    Send([&](MediationNotices& n) { n.rewardedRevenuePaid("rv-unit", Info(0.0125)); });
    EXPECT_TRUE(clients.attribution->revenues.empty()) << "not inside the notice";
    RunSeconds(0.2f);
    ASSERT_EQ(clients.attribution->revenues.size(), c.revenues);
    if (c.attribution) {
      const auto& r = clients.attribution->revenues[0];
      EXPECT_EQ(r.source, "applovin_max_sdk");
      EXPECT_EQ(r.currency, "USD");
      EXPECT_DOUBLE_EQ(r.revenue, 0.0125);
      EXPECT_EQ(r.network, "SomeNetwork");
      EXPECT_EQ(r.adUnit, "rv-unit");
      EXPECT_EQ(r.placement, "place");
    }
    size_t impressions = 0;
    // Counted by name, as the list may hold other events as well.
    for (const auto& e : clients.analytics->events) impressions += e.name == "ad_impression";
    // The same in both cases: one impression for one paid notice, with or without attribution.
    EXPECT_EQ(impressions, 1u);
  }
  EXPECT_TRUE(Logged("MaxPlugin : adUnit rv-unit get revenue paid. revenue: 0.0125 , network : SomeNetwork , placement: place"));
}

TEST_F(MaxPluginTest, AMissingEntryOrPlacementListLeavesThoseAdsOffWithOneLine) {
  // A valid configuration without a MAX entry: one line in the log, no request to the client and
  // no rewarded ad ready.
  Start(R"({"m_Map":{}})");
  EXPECT_TRUE(Logged("MAX config is null. please check SDKEditor"));
  EXPECT_TRUE(client->calls.empty());
  EXPECT_FALSE(ads->IsRewardReady());
  AdsManager::Instance()->Clear();
}

TEST_F(MaxPluginTest, AnEmptyRewardedListLeavesInterstitialsWorking) {
  Start(R"({"m_Map":{"MAX":{"SDKKey":"k","AndroidInterstitialPlacementsWithEcpmFloor":[{"key":"inter-unit","value":"1"}]}}})");
  // Exactly one line: the missing list is reported once, not again at each attempt to load.
  EXPECT_EQ(CountLogged("has no Android rewarded placement"), 1u);
  ads->HandleLoad(AD_Type::Interstitial);
  RunSeconds(2.3f);
  EXPECT_EQ(client->Count("load inter inter-unit"), 1u);
  // Searches for the part of the text before the id, so a rewarded load of any unit would be
  // caught.
  for (const auto& c : client->calls) EXPECT_EQ(c.find("load rewarded"), std::string::npos);
  // Offer walls and unknown units are never shown or ready.
  auto wall = std::make_shared<AdsUnitDefine>();
  wall->m_Type = AD_Type::OfferWall;
  bool called = false;
  wall->show_pre_callback = [&](bool) { called = true; };
  MaxPlugin plugin;
  // A refused show returns false and leaves the callback alone, so the caller must act on the
  // return value.
  EXPECT_FALSE(plugin.PlayAds(wall, ""));
  EXPECT_FALSE(plugin.IsAdsReady(nullptr));
  EXPECT_FALSE(called);
}

TEST_F(MaxPluginTest, ThePlayerIdIsGivenOnceItIsKnown) {
  uint64_t id = 0;
  auto& hooks = PluginHooks::Current();
  hooks.saveLoaded = [] { return true; };
  // Reads the local by reference, so changing id below changes what the adapter is told.
  hooks.playerId = [&] { return id; };
  Start();
  RunFrames(5);
  EXPECT_EQ(client->Count("user 42"), 0u);
  id = 42;
  RunFrames(5);
  // Five frames ran with the id known, and it was passed on once, not once a frame.
  EXPECT_EQ(client->Count("user 42"), 1u);
}

}  // namespace
