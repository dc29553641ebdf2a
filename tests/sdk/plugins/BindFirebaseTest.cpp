// The push token's upload to the server through the API client, against a loopback server: a failed upload goes
// out again 10 s later.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "network/APIManager.h"
#include "network/proto/account.pb.h"
#include "sdk/account/AccountManager.h"
#include "sdk/plugins/FirebasePlugin.h"
#include "sdk/plugins/PluginHooks.h"
#include "support/NetTest.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"
#include "tests/support/LoopbackApiTransport.h"

namespace {

using namespace Pluvex;
using engine::testing::HttpReply;

class BindFirebaseTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    clients.Install();
    PluginHooks::Current().pushToken = [] { return std::string("push-token-1"); };
    QuenlowSDK::Network::API::APIManager::Instance()->SetTransport(
        std::make_shared<engine::testing::LoopbackApiTransport>(server));
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginStatus(QuenlowSDK::Account::LoginStatus::LOGIN);
    auto go = engine::GameObject::Create("CrashlyticsInitializer");
    setup = go->AddComponent<CrashlyticsInit>();
  }
  size_t Sent() const {
    size_t n = 0;
    for (const auto& s : server.Seen()) n += s.target == "/api/account/bind_firebase";
    return n;
  }
  plugins_testing::ScriptedClients clients;
  engine::testing::LoopbackHttpServer server;
  engine::Ref<CrashlyticsInit> setup;
};

TEST_F(BindFirebaseTest, AFailedUploadIsSentAgainTenSecondsLater) {
  server.Route("/api/account/bind_firebase", HttpReply{500, {}, ""});
  RunFrames(1);
  setup->OnTokenReceived("push-token-1");
  ASSERT_TRUE(FramesUntil([&] { return Sent() == 1; }));
  QuenlowSDK::Network::API::Protocol::CBindFirebase sent;
  ASSERT_TRUE(sent.ParseFromString(server.Seen().back().body));
  EXPECT_EQ(sent.firebase_instance_id(), "push-token-1");
  EXPECT_FALSE(setup->tokenUpdated);
  RunSeconds(9.0f);
  EXPECT_EQ(Sent(), 1u);
  server.Route("/api/account/bind_firebase", HttpReply{200, {}, ""});
  RunSeconds(1.5f);
  ASSERT_TRUE(FramesUntil([&] { return Sent() == 2; }));
  RunSeconds(12.0f);
  EXPECT_EQ(Sent(), 2u);  // the second went through: nothing more
}

}  // namespace
