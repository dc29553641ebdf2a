// Placement monitors: one "should display" event per period of availability, none while the button is off
// screen, inside an inactive parent, refused by the rules or by the window's own check; and the polling cost.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "monetisation/AdPlacementMonitors.h"
#include "support/EngineTest.h"

using Bi = QuenlowSDK::Network::API::Protocol::BiEventCommon;

namespace {

// Puts one button under a parent in front of a UI camera and catches the events AdLogicManager
// emits. The sink sorts them: placements that should display go to `shown`, everything else to
// `other`. Tests bind monitors, let frames run so that these poll, then compare the two lists.
class AdPlacementMonitorTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Camera::SetScreenSize(1080, 1920);
    engine::Screen::SetResolution(1080, 1920);
    camera = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 8.0f;
    camera->transform()->SetPosition(engine::Vector3(0, 0, -10));
    AdRewardedVideoPlacementMonitor::BindUICamera(camera.get());
    AdLogicManager::Instance()->adEventSink = [this](CommonMonetizationAdEventType t, const std::string& p,
                                                     CommonMonetizationAdEventFailedReason) {
      if (t == Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_DISPLAY ||
          t == Bi::COMMON_MONETIZATION_EVENT_OFFERWALL_AD_SHOULD_DISPLAY)
        shown.push_back(p);
      else
        other.push_back(p);
    };
    parent = engine::GameObject::Create("Window");
    button = engine::GameObject::Create("Watch");
    button->transform()->SetParent(parent->transform());
    button->AddComponent<engine::Button>();
  }
  void TearDown() override {
    // The camera binding is static and would outlive the fixture that owns the camera, so it is
    // cleared first.
    AdRewardedVideoPlacementMonitor::BindUICamera(nullptr);
    EngineTest::TearDown();
  }
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::GameObject> parent, button;
  std::vector<std::string> shown, other;
};

TEST_F(AdPlacementMonitorTest, OneEventPerPeriodOfAvailabilityAndNoneWhileHiddenOffScreenOrRefused) {
  // Captured by reference, so flipping it after the bind changes what the monitor's own check
  // answers.
  bool custom = true;
  auto* monitor = AdRewardedVideoPlacementMonitor::Bind(button.get(), "Lives", [&custom] { return custom; });
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(AdRewardedVideoPlacementMonitor::Bind(button.get(), "Other", nullptr), monitor) << "the first binding stays";
  // 60 s in steps of 0.05 s is about 1200 frames, and still one event.
  RunSeconds(60, 0.05f);
  EXPECT_EQ(shown, std::vector<std::string>{"Lives"});

  // Each entry breaks one condition on true and restores it on false. It must restore fully,
  // because the next entry starts from a button on display.
  const std::vector<std::pair<const char*, std::function<void(bool)>>> hides = {
      {"inactive parent", [this](bool hide) { parent->SetActive(!hide); }},
      {"off screen", [this](bool hide) { button->transform()->SetPosition(engine::Vector3(hide ? 100.0f : 0.0f, 0, 0)); }},
      {"not interactable", [this](bool hide) { button->GetComponent<engine::Button>()->SetInteractable(!hide); }},
      {"custom check", [&custom](bool hide) { custom = !hide; }},
      {"refused by the rules",
       [](bool hide) {
         // Nothing is unregistered here: restoring registers a delegate that answers false under
         // the same type and reason.
         AdLogicManager::Instance()->RegisterFailDelegate(AD_Type::RewardVideo,
                                                          Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL,
                                                          [hide](const std::string&) { return hide; });
       }},
  };
  for (const auto& [what, hide] : hides) {
    // Cleared once per entry, not again before the button returns, so the last check covers the
    // whole cycle of hiding and showing.
    shown.clear();
    hide(true);
    RunSeconds(2, 0.05f);
    EXPECT_TRUE(shown.empty()) << what;
    hide(false);
    RunSeconds(2, 0.05f);
    EXPECT_EQ(shown, std::vector<std::string>{"Lives"}) << what << ": shown again, reported again";
  }
  RunSeconds(6, 0.05f);
  EXPECT_TRUE(other.empty()) << "the monitors' polls send no refusal event";
}

TEST_F(AdPlacementMonitorTest, WithoutCameraPlacementOrButtonNothingIsReported) {
  // Two binds that must stay silent, one for want of a button and one for want of a placement
  // name. The offer wall beside them does report, which shows that polling was running.
  auto bare = engine::GameObject::Create("NoButton");
  AdRewardedVideoPlacementMonitor::Bind(bare.get(), "Lives", nullptr);
  AdRewardedVideoPlacementMonitor::Bind(button.get(), "", nullptr);
  auto wall = engine::GameObject::Create("Wall");
  wall->AddComponent<engine::Button>();
  AdOfferWallPlacementMonitor::Bind(wall.get(), "Wall", nullptr);
  RunSeconds(1, 0.05f);
  EXPECT_EQ(shown, std::vector<std::string>{"Wall"});
  shown.clear();
  // The new button is complete, so only the unbound camera can keep it silent.
  AdRewardedVideoPlacementMonitor::BindUICamera(nullptr);
  auto other = engine::GameObject::Create("Other");
  other->AddComponent<engine::Button>();
  AdRewardedVideoPlacementMonitor::Bind(other.get(), "Lives", nullptr);
  RunSeconds(1, 0.05f);
  EXPECT_TRUE(shown.empty());
  engine::Destroy(wall);
  RunFrames(1);
  // The three rewarded-video binds of this test, on the bare object, the unnamed placement and the
  // last button, are all listed although none of them reported.
  EXPECT_EQ(AdLogicManager::Instance()->monitorRV.size(), 3u);
}

}  // namespace
