// The native bridge answers from its device: the desktop one, a double while a test installs it, the desktop again after a reset.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "support/EngineTest.h"
#include "tests/sdk/ScriptedNativeDevice.h"

namespace {

using QuenlowSDK::QuenlowNativeBridge;

class NativeBridgeTest : public engine::testing::EngineTest {};

TEST_F(NativeBridgeTest, VersionComesFromTheDeviceAndAResetRestoresTheDesktop) {
  engine::Application::SetVersion("2.3.4");
  EXPECT_EQ(QuenlowNativeBridge::GetVersionCode(), 1);
  EXPECT_EQ(QuenlowNativeBridge::GetVersionName(), "2.3.4");

  auto device = sdk_testing::ScriptedNativeDevice::Install();
  device->versionCode = 57;
  device->versionName = "5.7";
  EXPECT_EQ(QuenlowNativeBridge::GetVersionCode(), 57);
  EXPECT_EQ(QuenlowNativeBridge::GetVersionName(), "5.7");

  engine::Application::ResetForTests();
  EXPECT_EQ(QuenlowNativeBridge::GetVersionCode(), 1);
  EXPECT_EQ(QuenlowNativeBridge::GetVersionName(), engine::Application::version());
}

}  // namespace
