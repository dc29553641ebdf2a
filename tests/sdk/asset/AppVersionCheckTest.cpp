// The app-version check against the game test server's "minSupportAppVer" configuration: the result by
// version codes and the compulsory flag, failures and malformed answers as Newest, the day-long memory, the
// protected state's times and the early answer after the stored wait time.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "tests/sdk/ScriptedNativeDevice.h"
#include "tests/support/ApiTesting.h"
#include "tests/support/GameServer.h"
#include "tests/support/NetTest.h"
#include "tests/support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
using engine::testing::GameServer;
using nlohmann::json;

namespace {

class AppVersionCheckTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(server);
    engine::testing::CaptureSdkLog(log);
    engine::testing::ConnectApiTo(server.Url(), server.secret());
    device->versionCode = 120;
    QuenlowSDK::QuenlowNativeBridge::SetDevice(device);
    VersionManager::OfflineMode = false;
    updates = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::CheckUpdateEvent>(
        [this](QuenlowSDK::SDKEvents::CheckUpdateEvent& e) { events.push_back(e.updateResult); });
  }
  void TearDown() override {
    QuenlowSDK::EventManager::Instance()->Unsubscribe(updates);
    QuenlowSDK::QuenlowNativeBridge::SetDevice(nullptr);
    NetTest::TearDown();
  }
  // Asks and waits for the one answer; counts the answers that come in the frames after it.
  std::vector<AppUpdateResult> CheckSync() {
    std::vector<AppUpdateResult> got;
    VersionManager::CheckAppVersionSync([&got](AppUpdateResult r) { got.push_back(r); });
    EXPECT_TRUE(FramesUntil([&] { return !got.empty(); }));
    RunFrames(5);
    return got;
  }
  int Asked() {
    int n = 0;
    for (auto& r : server.Requests())
      if (r["name"] == "CGetConfig" && r["request"].value("route", "") == "minSupportAppVer") ++n;
    return n;
  }

  GameServer server;
  std::shared_ptr<sdk_testing::ScriptedNativeDevice> device = std::make_shared<sdk_testing::ScriptedNativeDevice>();
  std::vector<AppUpdateResult> events;
  QuenlowSDK::HandlerRef<QuenlowSDK::SDKEvents::CheckUpdateEvent> updates;
};

TEST_F(AppVersionCheckTest, TheServersLowestSupportedVersionDecidesAndAFailureOrAMalformedAnswerIsNewest) {
  struct Case {
    const char* name;
    json fixture;  // the "appVersion" op, or a raw "json" text
    json fault;    // a scripted fault of the command
    AppUpdateResult result;
    bool event;
  };
  const std::vector<Case> cases = {
      {"older than 121", {{"google", 121}}, nullptr, AppUpdateResult::Suggested, true},
      {"older, updating compulsory", {{"google", 121}, {"force", true}}, nullptr, AppUpdateResult::Force, true},
      {"compulsory but equal", {{"google", 120}, {"force", true}}, nullptr, AppUpdateResult::Newest, true},
      {"not compulsory", {{"google", 121}, {"force", false}}, nullptr, AppUpdateResult::Suggested, true},
      {"the code as a text", {{"json", R"({"google":"121","force":{"google":"True"}})"}}, nullptr,
       AppUpdateResult::Force, true},
      {"a server error", {{"google", 121}, {"force", true}}, {{"errno", 2}, {"errmsg", "down"}}, AppUpdateResult::Newest,
       false},
      {"no configuration on the server", {{"json", ""}}, nullptr, AppUpdateResult::Newest, false},
      {"an answer that is not JSON", {{"json", "{\"google\":121"}}, nullptr, AppUpdateResult::Newest, false},
      {"a force that is not an object", {{"json", R"({"google":121,"force":"yes"})"}}, nullptr, AppUpdateResult::Newest,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VersionManager::EndProtect();  // the next check asks the server again
    events.clear();
    if (c.fixture.contains("json"))
      server.Op({{"op", "config"}, {"route", "minSupportAppVer"}, {"json", c.fixture["json"]}});
    else {
      json op = c.fixture;
      op["op"] = "appVersion";
      server.Op(op);
    }
    if (!c.fault.is_null()) server.Script("CGetConfig", c.fault);
    EXPECT_EQ(CheckSync(), std::vector<AppUpdateResult>{c.result});
    EXPECT_EQ(VersionManager::GetVersionStatus(), c.result);
    EXPECT_EQ(events.size(), c.event ? 1u : 0u);
  }
  EXPECT_TRUE(LogContains("check version get config failed with errno = "));
}

TEST_F(AppVersionCheckTest, ASecondCheckWithinADayAnswersFromMemoryUntilTheProtectedStateEnds) {
  // The first check, at the time 0 before any frame has run, is remembered too.
  ASSERT_EQ(engine::Time::realtimeSinceStartup(), 0.0f);
  server.Op({{"op", "appVersion"}, {"google", 121}});
  EXPECT_EQ(CheckSync(), std::vector<AppUpdateResult>{AppUpdateResult::Suggested});
  EXPECT_EQ(Asked(), 1);
  server.Op({{"op", "appVersion"}, {"google", 121}, {"force", true}});
  EXPECT_EQ(CheckSync(), std::vector<AppUpdateResult>{AppUpdateResult::Suggested});
  EXPECT_EQ(Asked(), 1);
  // The protected state answers from memory too; its end sends the next check to the server.
  VersionManager::StartProtect();
  EXPECT_EQ(CheckSync(), std::vector<AppUpdateResult>{AppUpdateResult::Suggested});
  VersionManager::EndProtect();
  EXPECT_EQ(CheckSync(), std::vector<AppUpdateResult>{AppUpdateResult::Force});
  EXPECT_EQ(Asked(), 2);
  // Offline, the stored status at once and no request.
  VersionManager::EndProtect();
  VersionManager::OfflineMode = true;
  EXPECT_EQ(CheckSync(), std::vector<AppUpdateResult>{AppUpdateResult::Force});
  EXPECT_EQ(Asked(), 2);
}

TEST_F(AppVersionCheckTest, TheEarlyAnswerAfterTheWaitTimeIsTakenOnceAndTheLateReplyStillCounts) {
  server.Op({{"op", "appVersion"}, {"google", 121}, {"force", true}});
  server.Script("CGetConfig", {{"delay", 300}});
  std::vector<AppUpdateResult> got;
  // No wait time stored: the stored status (Newest) answers right away.
  VersionManager::CheckAppVersion([&got](AppUpdateResult r) { got.push_back(r); }, 30.0f);
  RunFrames(2);
  EXPECT_EQ(got, std::vector<AppUpdateResult>{AppUpdateResult::Newest});
  ASSERT_TRUE(FramesUntil([] { return VersionManager::GetVersionStatus() == AppUpdateResult::Force; }));
  RunFrames(5);
  EXPECT_EQ(got.size(), 1u) << "the reply does not call back again";
  EXPECT_EQ(engine::Prefs::GetFloat("CheckAppVersionWaitTime"), 30.0f);

  // With the wait stored, the reply within it answers; a later answer leaves the wait at 0.
  VersionManager::EndProtect();
  got.clear();
  server.Op({{"op", "appVersion"}, {"google", 100}});
  VersionManager::CheckAppVersion([&got](AppUpdateResult r) { got.push_back(r); }, 30.0f);
  ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<AppUpdateResult>{AppUpdateResult::Newest});
  EXPECT_EQ(engine::Prefs::GetFloat("CheckAppVersionWaitTime"), 0.0f);
  RunSeconds(31);
  EXPECT_EQ(got.size(), 1u) << "the delayed call finds the callback gone";
}

}  // namespace
