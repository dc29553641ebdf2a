// The desktop ad placeholder as the player meets it: it opens over everything when a rewarded video starts,
// counts down, and its close button or the back key before the end is a skip with no reward; watched to the
// end it closes by itself and the reward is given.
#include <gtest/gtest.h>

#include "engine/platform/net/Reachability.h"
#include "framework/core/UINameConst.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/SDK.h"
#include "sdk/plugins/UmpManager.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"
#include "ui/WindowTesting.h"
#include "ui/ads/UIDesktopAdController.h"

namespace {

using namespace Pluvex;

class DesktopAdWindowTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    clients.Install();
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Reachability::Refresh();
    DesktopAdSchedule schedule;
    schedule.rewarded = {0.5, 0, 5, 0.01};
    network = std::make_shared<DesktopAdNetwork>(schedule);
    MediationClient::Set(network);
    SDK::GetInstance()->m_AdsDispather = std::make_shared<AdsEventDispatcher>();
    PluginsInfoManager::Instance()->m_ConfigInfo = PluginsInfoManager::ReadPluginConfig(
        R"({"m_Map":{"MAX":{"SDKKey":"k","AndroidRewardedPlacementsWithEcpmFloor":[{"key":"rv","value":"0"}],
           "AndroidInterstitialPlacementsWithEcpmFloor":[{"key":"in","value":"0"}]}}})",
        false);
    UmpManager::Instance()->Init();
    AdsManager::Instance()->Initialize(false);
  }
  void TearDown() override {
    engine::Reachability::SetOverride(std::nullopt);
    WindowTest::TearDown();
  }
  // Waits for a fill, starts a video and answers with the window that shows it.
  UIWindow* StartVideo(std::vector<bool>& answers) {
    for (int i = 0; i < 600 && !AdsManager::Instance()->IsRewardReady(); ++i) RunFrames(1);
    EXPECT_TRUE(AdsManager::Instance()->IsRewardReady());
    AdsManager::Instance()->PlayReward([&answers](bool rewarded) { answers.push_back(rewarded); }, "Lives");
    RunFrames(2);
    return M().GetOpenedWindowByPath(UINameConst::UIDesktopAd);
  }
  std::string Countdown(UIWindow* w) {
    auto* t = w->transform()->Find("Content/Countdown");
    return t ? t->gameObject()->GetComponent<engine::Text>()->text() : "";
  }
  plugins_testing::ScriptedClients clients;
  std::shared_ptr<DesktopAdNetwork> network;
};

TEST_F(DesktopAdWindowTest, TheCloseButtonAndTheBackKeySkipAndWatchingToTheEndRewards) {
  std::vector<bool> answers;
  UIWindow* w = StartVideo(answers);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Countdown(w), "Reward in 5 s");
  RunSeconds(1.5f);
  EXPECT_EQ(Countdown(w), "Reward in 4 s");
  TapAt(w, "Content/ButtonClose");
  RunFrames(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIDesktopAd), nullptr);

  w = StartVideo(answers);
  ASSERT_NE(w, nullptr);
  PressBack();
  RunFrames(2);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIDesktopAd), nullptr);

  w = StartVideo(answers);
  ASSERT_NE(w, nullptr);
  RunSeconds(5.2f);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIDesktopAd), nullptr);
  for (const auto& [level, line] : gameLog)
    EXPECT_NE(level, QuenlowSDK::DebugLogLevel::Error) << line;
}

}  // namespace
