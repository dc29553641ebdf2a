// The desktop ad network end to end through the adapter and the ads manager: fills, no-fills, a video and its
// reward in the frames the schedule names at any frame rate, a skip, nothing before consent; and its schedule
// file refused whole when malformed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/plugins/UmpManager.h"
#include "tests/sdk/ads/AdsTesting.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using namespace Pluvex;

// Runs the desktop network behind the ads manager on a short schedule and counts frames to see
// when fills, video ends and answers come. SetUp installs the scripted plug-in clients and then
// the network as mediation client; StartAll adds consent, the configuration and the manager, in
// that order. Time moves only as the tests run frames, so the expected frame numbers follow from
// the schedule and the frame rate.
DesktopAdSchedule TestSchedule() {
  DesktopAdSchedule s;
  // In order: the fill delay in seconds, which load in a row goes unfilled (every third), the
  // video's seconds and the revenue of an impression.
  s.rewarded = {1.5, 3, 5, 0.02};
  s.interstitial = {0.5, 0, 2, 0.01};
  return s;
}

class DesktopAdNetworkTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    clients.Install();
    network = std::make_shared<DesktopAdNetwork>(TestSchedule());
    // Set before StartAll initialises the manager, so that the adapter's first requests already
    // reach this network.
    MediationClient::Set(network);
  }
  // With false the consent step is left out, and the test can run it later by itself.
  void StartAll(bool consent = true) {
    if (consent) UmpManager::Instance()->Init();
    UseConfig(ads_testing::kMaxConfig);
    ads = AdsManager::Instance();
    ads->Initialize(false);
  }
  // Frames at `fps` until `done` holds (at most `limit`); the number run.
  int FramesUntil(float fps, const std::function<bool()>& done, int limit = 100000) {
    int n = 0;
    // The condition is tested before each frame, so one that already holds gives 0. Reaching the
    // limit fails nothing by itself: the caller has to check the state afterwards.
    while (!done() && n < limit) {
      RunFrames(1, 1.0f / fps);
      ++n;
    }
    return n;
  }
  plugins_testing::ScriptedClients clients;
  std::shared_ptr<DesktopAdNetwork> network;
  AdsManager* ads = nullptr;
};

TEST_F(DesktopAdNetworkTest, AFillAVideoAndItsRewardComeInTheScheduledFramesAtAnyFrameRate) {
  for (float fps : {24.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    // Each rate gets a fresh network and manager, with load counts back at 0. The extra pair sits
    // inside the one the test framework runs around the test.
    TearDown();
    SetUp();
    StartAll();
    // The load starts after the adapter's debounce; the fill follows 1.5 s of frame time later.
    FramesUntil(fps, [&] { return network->rewardedLoads == 1; });
    const int fill = FramesUntil(fps, [&] { return ads->RewardBufferCount() == 1; });
    // 36 frames at 24 fps, 90 at 60 and 216 at 144. The 1e-3 keeps a product that lands a hair
    // above a whole number from rounding up to one frame more.
    EXPECT_EQ(fill, static_cast<int>(std::ceil(1.5 * fps - 1e-3)));
    ASSERT_TRUE(ads->IsRewardReady());

    std::vector<bool> answers;
    ads->PlayReward([&](bool rewarded) { answers.push_back(rewarded); }, "Lives");
    ASSERT_NE(network->CurrentShow(), nullptr);
    EXPECT_EQ(network->SecondsLeft(), 5);
    const int shown = FramesUntil(fps, [&] { return network->CurrentShow() == nullptr; });
    // The 5 s video takes 120, 300 and 720 frames.
    EXPECT_EQ(shown, static_cast<int>(std::ceil(5.0 * fps - 1e-3)));
    EXPECT_TRUE(answers.empty()) << "the callback comes on the next tick";
    RunFrames(1, 1.0f / fps);
    EXPECT_EQ(answers, std::vector<bool>{true});
    RunSeconds(0.2f, 1.0f / fps);
    ASSERT_EQ(clients.attribution->revenues.size(), 0u) << "no attribution plug-in in this set-up";
  }
}

TEST_F(DesktopAdNetworkTest, ClosingBeforeTheEndEarnsNothingAndEveryThirdLoadDoesNotFill) {
  StartAll();
  FramesUntil(60, [&] { return ads->RewardBufferCount() == 1; });
  std::vector<bool> answers;
  ads->PlayReward([&](bool rewarded) { answers.push_back(rewarded); }, "Lives");
  RunSeconds(2);
  // 5 s of video less the 2 s just run.
  EXPECT_EQ(network->SecondsLeft(), 3);
  network->Close();
  RunFrames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The second load fills again; the third does not, and is retried.
  FramesUntil(60, [&] { return ads->RewardBufferCount() == 1; }, 600);
  // One load for the first show and one after its close.
  EXPECT_EQ(network->rewardedLoads, 2);
  ads->PlayReward([&](bool rewarded) { answers.push_back(rewarded); }, "Lives");
  FramesUntil(60, [&] { return network->CurrentShow() == nullptr; });
  RunFrames(1);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  // Load 3 is the unfilled one, so load 4 can only be its retry. 1200 frames give it 20 s.
  FramesUntil(60, [&] { return network->rewardedLoads == 4; }, 1200);
  EXPECT_EQ(network->rewardedLoads, 4) << "the no-fill of the third load was retried";
  EXPECT_TRUE(Logged("MaxPlugin : adUnit rv-unit failed to load."));
}

TEST_F(DesktopAdNetworkTest, NothingIsServedBeforeConsentIsKnown) {
  StartAll(false);
  // Far longer than the load delay and the 1.5 s fill together, so a count of 0 doesn't come from
  // stopping too early.
  RunSeconds(10);
  EXPECT_EQ(network->rewardedLoads, 0);
  EXPECT_FALSE(ads->IsRewardReady());
  // Consent alone sets the loads going; the manager is not initialised a second time.
  UmpManager::Instance()->Init();
  FramesUntil(60, [&] { return ads->RewardBufferCount() == 1; }, 600);
  EXPECT_TRUE(ads->IsRewardReady());
}

TEST_F(DesktopAdNetworkTest, TheScheduleFileIsReadOrRefusedWhole) {
  std::string why;
  auto full = DesktopAdSchedule::Read(
      R"({"rewarded":{"fillDelaySeconds":0.5,"noFillEvery":2,"videoSeconds":5,"revenuePerImpression":0.1},"mrec":{}})",
      why);
  ASSERT_TRUE(full) << why;
  EXPECT_DOUBLE_EQ(full->rewarded.fillDelaySeconds, 0.5);
  EXPECT_EQ(full->rewarded.noFillEvery, 2);
  // The text has no interstitial section, so that one keeps its default values.
  EXPECT_DOUBLE_EQ(full->interstitial.videoSeconds, DesktopAdSchedule{}.interstitial.videoSeconds);
  // Empty text, a root or a section that is no object, a negative delay, a video of no length, a
  // fractional count, text for a number, and a cut-off text.
  for (const char* bad : {"", "[]", "{\"rewarded\":3}", R"({"rewarded":{"fillDelaySeconds":-1}})",
                          R"({"interstitial":{"videoSeconds":0}})", R"({"rewarded":{"noFillEvery":1.5}})",
                          R"({"banner":{"revenuePerImpression":"x"}})", "{\"rewarded\":{"}) {
    // Cleared each time, so that each refusal has to give its own reason and can't pass on the
    // previous one's.
    why.clear();
    EXPECT_FALSE(DesktopAdSchedule::Read(bad, why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
  // The shipped file reads.
  ASSERT_TRUE(engine::Resources::Load<engine::TextAsset>(DesktopAdSchedule::kPath));
  EXPECT_TRUE(DesktopAdSchedule::Read(engine::Resources::Load<engine::TextAsset>(DesktopAdSchedule::kPath)->text, why));
}

}  // namespace
