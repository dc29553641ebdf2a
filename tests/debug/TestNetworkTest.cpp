// The network test tool against the game test server: the device-id login under the salt setting, the kept
// refresh token and the profile fetch it leads to; without its settings it sends nothing; the salt and
// token never reach the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/TestNetwork.h"
#include "engine/core/GameObject.h"
#include "network/APIManager.h"
#include "sdk/account/AccountManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"

namespace {

using engine::testing::GameServer;

class TestNetworkTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    engine::testing::ConnectApiTo(server->Url(), server->secret());
    tool = engine::GameObject::Create("TestNetwork")->AddComponent<TestNetwork>().get();
  }
  void TearDown() override {
    server.reset();
    NetTest::TearDown();
  }
  int Sent(const std::string& name) {
    int n = 0;
    for (auto& r : server->Requests()) n += r["name"] == name ? 1 : 0;
    return n;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::unique_ptr<GameServer> server;
  TestNetwork* tool = nullptr;
  std::vector<std::string> lines;
};

TEST_F(TestNetworkTest, TheLoginUnderTheSaltSettingKeepsTheRefreshTokenAndFetchesTheProfile) {
  // The game's own account is logged in, so that the client sends the commands that follow the login.
  const auto pair = server->AddPlayer("p1");
  QuenlowSDK::Account::AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"],
                                                                 pair["tokenExpire"].get<uint64_t>());
  tool->testDeviceId = "tester-device";
  tool->testSalt = server->secret();
  tool->Login();
  ASSERT_TRUE(FramesUntil([&] { return !tool->refreshToken.empty(); })) << "the server took the checksum";
  ASSERT_TRUE(FramesUntil([&] { return Sent("CGetProfile") == 1; }));
  // The server holds no profile for that player: the tool writes its sample one.
  ASSERT_TRUE(FramesUntil([&] { return Sent("CUpdateProfile") == 1; }));
  bool sawDevice = false;
  for (auto& r : server->Requests())
    sawDevice |= r["name"] == "CLogin" && r["request"].value("device_id", "") == "tester-device";
  EXPECT_TRUE(sawDevice);
  tool->testFacebookToken = "fbtoken0123456789";
  tool->FacebookTest();
  ASSERT_TRUE(FramesUntil([&] { return Sent("CBindFacebook") == 1; }));
  RunFrames(3);
  EXPECT_FALSE(Logged(server->secret())) << "the salt is never logged";
  EXPECT_FALSE(Logged("fbtoken0123456789")) << "nor the token";
}

TEST_F(TestNetworkTest, WithoutItsSettingsNothingIsSent) {
  tool->testDeviceId.clear();
  tool->testSalt.clear();
  tool->testFacebookToken.clear();
  tool->Login();
  tool->FacebookTest();
  RunFrames(3);
  EXPECT_EQ(Sent("CLogin") + Sent("CBindFacebook"), 0);
  EXPECT_TRUE(Logged("TestNetwork: the test device id and salt are not set"));
}

TEST_F(TestNetworkTest, TheStorageTestLogsTheCoinTableThenEverySaveRecord) {
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
  lines.clear();
  tool->StorageTest();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "{}") << "the coin table's JSON";
  EXPECT_EQ(lines[1], QuenlowSDK::Storage::StorageManager::Instance()->ToJson());
}

}  // namespace
