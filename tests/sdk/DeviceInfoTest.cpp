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
  auto a = Device::MakeAction([&] { ran.push_back("a"); });
  auto b = Device::MakeAction([&] { ran.push_back("b"); });
  auto* device = Device::Instance();
  device->AddBackButtonCallback(a);
  device->AddBackButtonCallback(b);
  device->AddBackButtonCallback(a);
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a"}));

  ran.clear();
  device->RemoveBackButtonCallback(a);  // the last "a"
  device->RemoveBackButtonCallback(Device::MakeAction([] {}));  // never added: nothing happens
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(3);
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a", "b"}));
  RunFrames(3);
  EXPECT_EQ(ran.size(), 4u);
}

}  // namespace
