// The push token's upload to the game test server through the API client: a failed upload goes out again 10 s
// later, and a good one is not repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "sdk/account/AccountManager.h"
#include "sdk/plugins/FirebasePlugin.h"
#include "sdk/plugins/PluginHooks.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using namespace Pluvex;
using engine::testing::GameServer;

class BindFirebaseTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    clients.Install();
    engine::testing::CaptureSdkLog(lines);
    PluginHooks::Current().pushToken = [] { return std::string("push-token-1"); };
    engine::testing::ConnectApiTo(server->Url(), server->secret());
    auto pair = server->AddPlayer("p1");
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"],
                                                                   pair["tokenExpire"].get<uint64_t>());
    auto go = engine::GameObject::Create("CrashlyticsInitializer");
    setup = go->AddComponent<CrashlyticsInit>();
  }
  void TearDown() override {
    server.reset();
    NetTest::TearDown();
  }
  // The uploads the server has answered so far, with the errno it gave each.
  std::vector<int> Uploads() {
    std::vector<int> out;
    for (const auto& r : server->Requests())
      if (r["name"] == "CBindFirebase" && r.contains("errno")) {
        EXPECT_EQ(r["request"]["firebase_instance_id"], "push-token-1");
        out.push_back(r["errno"].get<int>());
      }
    return out;
  }
  plugins_testing::ScriptedClients clients;
  std::vector<std::string> lines;
  std::unique_ptr<GameServer> server;
  engine::Ref<CrashlyticsInit> setup;
};

TEST_F(BindFirebaseTest, AFailedUploadIsSentAgainTenSecondsLater) {
  server->Script("CBindFirebase", {{"errno", 2}, {"errmsg", "busy"}});
  RunFrames(1);
  setup->OnTokenReceived("push-token-1");
  RunFrames(1);  // sent once, at the next frame
  EXPECT_FALSE(setup->tokenUpdated);
  // The error reaches the client on the main thread; from then the retry waits 10 s of game time.
  auto failed = [&] {
    return std::find(lines.begin(), lines.end(), "new firebase token sent to server failed, retrying") != lines.end();
  };
  ASSERT_TRUE(FramesUntil(failed));
  float failedAt = engine::Time::time();
  ASSERT_TRUE(FramesUntil([&] { return setup->tokenUpdated; }));
  EXPECT_NEAR(engine::Time::time() - failedAt, CrashlyticsInit::kRetrySeconds, 0.1f);
  ASSERT_TRUE(FramesUntil([&] { return Uploads().size() == 2; }));
  EXPECT_EQ(Uploads(), (std::vector<int>{2, 0}));
  RunSeconds(12.0f);
  EXPECT_EQ(Uploads().size(), 2u);  // the second went through: nothing more
}

}  // namespace
