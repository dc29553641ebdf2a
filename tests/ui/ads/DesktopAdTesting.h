// The set-up of the desktop ad window tests: the desktop network on a short schedule behind the adapter and the
// ads manager, consent known, the network reachable.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/net/Reachability.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/SDK.h"
#include "sdk/plugins/UmpManager.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"
#include "ui/WindowTesting.h"

namespace ads_testing {

using namespace Pluvex;

// The whole ad stack as the game wires it, on the given network: the scripted outside services, the network
// reachable, consent known, the mediation adapter and the ads manager. The reachability override ends with it.
struct DesktopAdStack {
  explicit DesktopAdStack(std::shared_ptr<DesktopAdNetwork> network) {
    clients.Install();
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Reachability::Refresh();
    MediationClient::Set(std::move(network));
    SDK::GetInstance()->m_AdsDispather = std::make_shared<AdsEventDispatcher>();
    PluginsInfoManager::Instance()->m_ConfigInfo = PluginsInfoManager::ReadPluginConfig(
        R"({"m_Map":{"MAX":{"SDKKey":"k","AndroidRewardedPlacementsWithEcpmFloor":[{"key":"rv","value":"0"}],
           "AndroidInterstitialPlacementsWithEcpmFloor":[{"key":"in","value":"0"}]}}})",
        false);
    UmpManager::Instance()->Init();
    AdsManager::Instance()->Initialize(false);
  }
  ~DesktopAdStack() { engine::Reachability::SetOverride(std::nullopt); }
  DesktopAdStack(const DesktopAdStack&) = delete;
  DesktopAdStack& operator=(const DesktopAdStack&) = delete;
  plugins_testing::ScriptedClients clients;
};

class DesktopAdTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    DesktopAdSchedule schedule;
    schedule.rewarded = {0.5, 0, 5, 0.01};
    network = std::make_shared<DesktopAdNetwork>(schedule);
    stack.emplace(network);
  }
  void TearDown() override {
    stack.reset();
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
  std::shared_ptr<DesktopAdNetwork> network;
  std::optional<DesktopAdStack> stack;
};

}  // namespace ads_testing
