// The hooks the start-up serves to the lower layers: what a test serves in their place, or an empty one it
// leaves behind, goes at the engine reset and the start-up's own is back, so the next test meets the game's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "framework/core/ServiceHooks.h"
#include "framework/core/WindowPort.h"
#include "framework/scene/SceneNavigator.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "progress/guide/GuideActionRegistry.h"
#include "support/EngineTest.h"
#include "triplematch/WeeklyChallengeSystem.h"

namespace {

class WiringResetTest : public engine::testing::EngineTest {};

TEST_F(WiringResetTest, WhatATestServesInPlaceOfTheStartUpWiringGoesAtTheReset) {
  int calls = 0;
  struct Case {
    const char* seam;
    std::function<void()> serveOwn;  // counts into `calls` when used
    std::function<void()> use;
    // Null in the rows that settle for the count; the loop tests for that, as calling an empty
    // std::function throws.
    std::function<bool()> startUpIsBack;
  } cases[] = {
      {"window port",
       [&] {
         Framework::WindowPort::Server own;
         own.open = [&](const std::string&, Framework::WindowHost) -> engine::Behaviour* { return ++calls, nullptr; };
         Framework::WindowPort::Serve(own);
       },
       [] { Framework::WindowPort::Open("Home/UINoSuchWindow"); },
       [] { return static_cast<bool>(Framework::WindowPort::Current().open); }},
      {"scene navigator",
       [&] {
         Framework::SceneNavigator::Server own;
         // Counts the call and answers true: the count is 0 before the first use, so it becomes 1,
         // and 1 > 0.
         own.running = [&] { return ++calls > 0; };
         Framework::SceneNavigator::Serve(own);
       },
       [] { Framework::SceneNavigator::Running(); },
       nullptr},
      {"guide action",
       [&] { GuideActionRegistry::Bind("UIRoomDecor", "SimBuy", [&](engine::Component&, const std::string&) { ++calls; }); },
       [] {
         // Made afresh on each use, since the second one runs after the reset and needs a live
         // transform for the action.
         auto probe = engine::GameObject::Create("Probe");
         if (auto* action = GuideActionRegistry::Find("UIRoomDecor", "SimBuy", false)) (*action)(*probe->transform(), "1");
       },
       [] { return GuideActionRegistry::Find("UIRoomDecor", "SimBuy", false) != nullptr; }},
      {"window camera",
       [&] { Framework::ServiceHooks::SetUICameraSource([&]() -> engine::Camera* { return ++calls, nullptr; }); },
       [] { Framework::ServiceHooks::UICamera(); },
       nullptr},
      {"weekly challenge",
       [&] {
         // One hook is replaced and the other emptied, so the probe below passes only when the
         // reset fills both.
         WeeklyChallengeSystem::EntranceIsPlay = [&] { return ++calls, false; };
         WeeklyChallengeSystem::OpenView = nullptr;
       },
       [] {
         if (WeeklyChallengeSystem::EntranceIsPlay) WeeklyChallengeSystem::EntranceIsPlay();
       },
       [] { return WeeklyChallengeSystem::EntranceIsPlay && WeeklyChallengeSystem::OpenView; }},
      {"remove-ads window",
       [&] { RemoveAds::Model::Served().openWindow = [&](int32_t) { return ++calls, false; }; },
       [] {
         if (auto& open = RemoveAds::Model::Served().openWindow) open(0);
       },
       [] {
         // Only openWindow was replaced, yet the other two are asked for as well: a reset that
         // brought back one and dropped the rest would fail here.
         const auto& views = RemoveAds::Model::Served();
         return views.openWindow && views.registerEntrances && views.confirm;
       }},
      {"gift pack window",
       [&] { Activity::TMRechargeGiftPack::Model::Served().openWindow = [&] { return ++calls, false; }; },
       [] {
         if (auto& open = Activity::TMRechargeGiftPack::Model::Served().openWindow) open();
       },
       [] {
         const auto& views = Activity::TMRechargeGiftPack::Model::Served();
         return views.openWindow && views.createEntrance && views.onBuySuccess;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seam);
    calls = 0;
    c.serveOwn();
    c.use();
    // Without a first count of 1 the second check would prove nothing, so a miss ends the whole
    // test, later rows included.
    ASSERT_EQ(calls, 1) << "the test's own serves until the reset";
    engine::Application::ResetForTests();
    c.use();
    EXPECT_EQ(calls, 1) << "the test's own is gone after the reset";
    if (c.startUpIsBack) {
      EXPECT_TRUE(c.startUpIsBack()) << "the start-up's own is back";
    }
  }
}

}  // namespace
