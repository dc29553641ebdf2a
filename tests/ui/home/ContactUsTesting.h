// The contact-us window's fixture: the shipped windows and texts, and a player logged in on the game test
// server by device id, so the window's listing and sending go over the wire.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/core/UINameConst.h"
#include "services/ContactUsModel.h"
#include "support/GameServer.h"
#include "support/ServerLogin.h"
#include "ui/RewardTesting.h"
#include "ui/windows/UIContactUsController.h"

namespace ui_testing {

class ContactUsServerTest : public RewardTest {
 protected:
  using AccountManager = QuenlowSDK::Account::AccountManager;
  void SetUp() override {
    RewardTest::SetUp();
    server = std::make_unique<engine::testing::GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    ASSERT_TRUE(login.LogIn(*server, [this] { RunFrames(1); })) << "no login on the test server";
    me = login.playerId;
  }
  void TearDown() override {
    login.Restore();
    server.reset();
    RewardTest::TearDown();
  }
  bool FramesUntil(const std::function<bool()>& done, double seconds = 60.0) {
    return engine::testing::RunUntil(done, [this] { RunFrames(1); }, seconds);
  }
  UIContactUsController* Open() {
    return M().OpenHomeWindow<UIContactUsController>(UINameConst::UIContactUs);
  }
  // The window's cells once `count` of them are there, in order.
  bool CellsReach(UIContactUsController* w, int32_t count) {
    return FramesUntil([&] { return w->Content && w->Content->childCount() == count; });
  }
  bool WaitingShown() { return M().GetOpenedWindowByPath(UINameConst::UIWaiting) != nullptr; }

  std::unique_ptr<engine::testing::GameServer> server;
  engine::testing::ServerLogin login;
  std::string me;
};

}  // namespace ui_testing
