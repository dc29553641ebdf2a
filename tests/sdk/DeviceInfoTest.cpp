// Device facts read from the system's description: the operating-system version.
#include <gtest/gtest.h>

#include "sdk/platform/DeviceHelper.h"

namespace {

TEST(DeviceInfoTest, TheSystemVersionComesFromItsDescription) {
  using QuenlowSDK::DeviceHelper;
  struct Case {
    const char* description;
    bool android;
    int32_t major, minor;
  };
  // On Android the major number is the API level, not the release: "Android OS 11 / API-30" gives
  // 30. The marker is found in either letter case, the minor number stays 0 even for "api-26.1",
  // and a level that does not start right after the dash counts as 0. Elsewhere the first dotted
  // number is split, so 10.15.7 gives 10 and 15. A part too large for 32 bits becomes 0 on its
  // own, and the minor 2 next to it is kept.
  const Case cases[] = {{"Android OS 11 / API-30 (RP1A.200720.012)", true, 30, 0},
                        {"android os 8 / api-26.1", true, 26, 0},
                        {"Android OS without a level", true, 0, 0},
                        {"Android OS 13 / API-|33", true, 0, 0},
                        {"Linux 6.1.0 Debian", false, 6, 1},
                        {"Mac OS X 10.15.7", false, 10, 15},
                        {"Windows", false, 0, 0},
                        {"OS 99999999999.2", false, 0, 2}};
  for (const auto& c : cases) {
    auto v = DeviceHelper::ParseOSVersion(c.description, c.android);
    EXPECT_EQ(v.major, c.major) << c.description;
    EXPECT_EQ(v.minor, c.minor) << c.description;
  }
}

}  // namespace

#include "engine/core/Application.h"
#include "sdk/platform/Device.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"

namespace {

class DeviceBackKeyTest : public engine::testing::EngineTest {};

TEST_F(DeviceBackKeyTest, OnePressRunsEveryActionOnceInOrderAndRemovalTakesTheLast) {
  using QuenlowSDK::Device;
  std::vector<std::string> ran;
  // An action is recognised by the handle made here, not by what it does, so the handle must be
  // kept in order to remove the action later.
  auto a = Device::MakeAction([&] { ran.push_back("a"); });
  auto b = Device::MakeAction([&] { ran.push_back("b"); });
  auto* device = Device::Instance();
  device->AddBackButtonCallback(a);
  device->AddBackButtonCallback(b);
  // Adding the same action again makes a second entry, and one press then runs it twice.
  device->AddBackButtonCallback(a);
  engine::testing::PressKey(engine::KeyCode::Escape);
  // Three frames pass for one press, so an action repeated on the frames after the press would
  // show up as extra entries.
  RunFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a"}));

  ran.clear();
  // From a, b, a the last entry goes and a, b is left. Taking the first instead would leave b, a,
  // which the order checked below tells apart.
  device->RemoveBackButtonCallback(a);  // the last "a"
  device->RemoveBackButtonCallback(Device::MakeAction([] {}));  // never added: nothing happens
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(3);
  // A second press shows that running the actions does not use up the list.
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a", "b"}));
  RunFrames(3);
  EXPECT_EQ(ran.size(), 4u);
}

}  // namespace

#include "engine/core/Clock.h"
#include "engine/ui/Screen.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/platform/QualityManager.h"
#include "sdk/platform/SystemInfomation.h"
#include "support/ApiTesting.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/ScriptedNativeDevice.h"

namespace {

using QuenlowSDK::DeviceHelper;

class DeviceFactsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The SDK's lines go into the log that the base fixture holds, where CountLog and LogContains
    // look for them.
    engine::testing::CaptureSdkLog(log);
  }
};

TEST_F(DeviceFactsTest, UserAgentZoneAndScreenRatio) {
  engine::Application::SetVersion("1.2.3");
  DeviceHelper::SetProductName("P");
  EXPECT_EQ(DeviceHelper::GetUserAgent(), "P/Google/1.2.3");
  DeviceHelper::SetProductName("Halvory");
  EXPECT_STREQ(DeviceHelper::GetPlatformString(), "Google");

  // The zone is set on the test's clock, so the answer does not depend on the machine running the
  // test.
  clock->SetZone("Europe/Berlin");
  EXPECT_EQ(DeviceHelper::GetTimezone(), "Europe/Berlin");

  engine::Screen::SetResolution(1080, 1920);
  // The ratio is width over height: 1080 / 1920 = 0.5625.
  EXPECT_FLOAT_EQ(DeviceHelper::GetScreenWHRate(), 0.5625f);
  EXPECT_TRUE(DeviceHelper::IsWideScreenDevice());
  engine::Screen::SetResolution(1600, 1000);
  // A wide screen is one with a small ratio: 1600 / 1000 = 1.6 is not wide, while 1500 / 1000 =
  // 1.5 below still is. The limit therefore lies between the two, and the portrait screen above
  // counts as wide.
  EXPECT_FALSE(DeviceHelper::IsWideScreenDevice());
  engine::Screen::SetResolution(1500, 1000);
  EXPECT_TRUE(DeviceHelper::IsWideScreenDevice());
}

// The reachability the API client read maps one to one; a value the engine does not name is Unknown, and a
// client with no server to reach reads as no network whatever the system says.
TEST_F(DeviceFactsTest, TheNetworkStatusFollowsTheClientsReachability) {
  using QuenlowSDK::NetworkStatus;
  using engine::NetworkReachability;
  struct Case {
    NetworkReachability reachability;
    NetworkStatus status;
    const char* name;
  };
  const Case cases[] = {{NetworkReachability::NotReachable, NetworkStatus::NoNetwork, "NoNetwork"},
                        {NetworkReachability::ReachableViaCarrierDataNetwork, NetworkStatus::Cellular, "Cellular"},
                        {NetworkReachability::ReachableViaLocalAreaNetwork, NetworkStatus::Wifi, "Wifi"},
                        {static_cast<NetworkReachability>(7), NetworkStatus::Unknown, "Unknown"}};
  auto* api = QuenlowSDK::Network::API::APIManager::Instance();
  // The reachability only counts while the client has a server configured, so one is set before
  // the cases run.
  engine::testing::ConnectApiTo("http://127.0.0.1:9");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the override is set, the engine takes it up, and then the client reads
    // it. The status is answered from the client's reading.
    engine::Reachability::SetOverride(c.reachability);
    engine::Reachability::Refresh();
    api->ReadReachability();
    EXPECT_EQ(DeviceHelper::GetNetworkStatus(), c.status);
    EXPECT_STREQ(QuenlowSDK::NetworkStatusName(DeviceHelper::GetNetworkStatus()), c.name);
  }
  // An empty configuration takes the server away. The last override is still the unnamed value 7,
  // which gave Unknown a moment ago, so NoNetwork can only come from the missing server.
  api->Configure({});
  EXPECT_EQ(DeviceHelper::GetNetworkStatus(), NetworkStatus::NoNetwork);
}

TEST_F(DeviceFactsTest, NotificationsGoToTheActivityAndAFailureIsAWarning) {
  auto device = sdk_testing::ScriptedNativeDevice::Install();
  DeviceHelper::ScheduleLocalNotification(7, "Lives", "Full again", 3600, "chime");
  DeviceHelper::CancelNotification(7);
  // The recorded line holds the id, title, text and delay; the sound name passed above is not part
  // of it.
  EXPECT_EQ(device->calls, (std::vector<std::string>{"ScheduleLocalNotification|7|Lives|Full again|3600",
                                                     "CancelNotification|7"}));
  device->activityFails = true;
  DeviceHelper::CancelNotification(8);
  // The failure comes back as a warning and not as an exception. The count of one also covers the
  // two calls before it, which logged no warning.
  EXPECT_EQ(CountLog(engine::LogType::Warning), 1u);
  EXPECT_TRUE(LogContains("no activity"));
}

TEST_F(DeviceFactsTest, TheAdvertisingIdIsKeptOnlyFromASuccessfulAnswer) {
  using QuenlowSDK::SystemInfomation;
  auto device = sdk_testing::ScriptedNativeDevice::Install();
  // The scripted device reports no success until told to, so this first request leaves the id
  // unset.
  SystemInfomation::OnRuntimeLoad();
  EXPECT_FALSE(SystemInfomation::GetADID().has_value());
  device->adidSuccess = true;
  device->adid = "ad-1";
  SystemInfomation::OnRuntimeLoad();
  EXPECT_EQ(SystemInfomation::GetADID(), "ad-1");
  EXPECT_FALSE(LogContains("ad-1"));  // the identifier is not written to the log
  // A failed answer that arrives after a good one must not wipe the id already kept.
  SystemInfomation::RequestADIDCallback("", false, "late failure");
  EXPECT_EQ(SystemInfomation::GetADID(), "ad-1");
}

// Unknown facts (0) never make a device low-power; the Android build only.
TEST_F(DeviceFactsTest, LowPowerFromProcessorSpeedOrMemorySetsFrameRateAndAtlases) {
  using QuenlowSDK::Quality::QualityManager;
  using Platform = engine::RuntimePlatform;
  // A device is low-power when it runs Android and either its speed is known and below 1250 MHz or
  // its memory is known and below 1200 MB. One of the two is enough: 1249 MHz with 4096 MB is low.
  // Exactly 1250 with 1200 is not, and the same low figures on an iPhone are ignored.
  struct Case {
    Platform platform;
    int64_t mhz, mb;
    bool low;
  } cases[] = {
      {Platform::Android, 0, 0, false},       {Platform::Android, 1249, 0, true},
      {Platform::Android, 0, 1199, true},     {Platform::Android, 1250, 1200, false},
      {Platform::Android, 1249, 4096, true},  {Platform::Android, 2400, 1199, true},
      {Platform::Android, 1250, 0, false},    {Platform::IPhonePlayer, 1000, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mhz) + " MHz " + std::to_string(c.mb) + " MB");
    // Each case starts from a fresh application, so the frame rate and atlas choice of the case
    // before cannot pass for this one's.
    engine::Application::ResetForTests();
    // The facts are handed in, so the decision does not depend on the hardware the test runs on.
    QualityManager::Decide({c.platform, c.mhz, c.mb});
    EXPECT_EQ(QualityManager::IsLowPowerDevice(), c.low);
    EXPECT_EQ(QuenlowSDK::Asset::ResourcesManager::Instance()->useSdAtlas, c.low);
    EXPECT_EQ(engine::Application::targetFrameRate(), c.low ? 30 : 60);
  }
}

}  // namespace
