// Haptics: the manager's switch, the Android handler's set-up from the system description, the patterns as
// waveforms or legacy patterns, and the game's tick behind the player's switch.
#include <gtest/gtest.h>

#include "engine/media/Haptics.h"
#include "engine/media/MediaCommon.h"
#include "sdk/ScriptedNativeDevice.h"
#include "services/HapticService.h"
#include "services/HapticsAndroid.h"
#include "services/HapticsManager.h"
#include "support/EngineTest.h"

namespace {

class HapticsManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The scripted device takes the place of the real one and records each vibration as text in
    // calls.
    device = sdk_testing::ScriptedNativeDevice::Install();
  }
  std::shared_ptr<sdk_testing::ScriptedNativeDevice> device;
};

TEST_F(HapticsManagerTest, NothingVibratesBeforeInitAndASecondInitDoesNotTouchTheDevice) {
  HapticsManager::Vibrate(35);
  HapticsManager::Haptics(HapticTypes::Heavy);
  EXPECT_TRUE(device->calls.empty());
  EXPECT_FALSE(HapticsManager::Avaiable()) << "asking makes no handler";
  HapticsManager::Init();
  // A handler already exists, so this call returns without opening the vibrator again:
  // vibratorOpened stays at 1.
  HapticsManager::Init();
  EXPECT_EQ(device->vibratorOpened, 1);
  EXPECT_TRUE(HapticsManager::Avaiable() && HapticsManager::IsHapticsSupported());
  // The cast relies on Init having made an Android handler. Its level is read from the system
  // description, here API-29.
  EXPECT_EQ(static_cast<HapticsAndroid*>(HapticsManager::Handler())->SdkVersion, 29);
  HapticsManager::Vibrate(35);
  EXPECT_EQ(device->calls, std::vector<std::string>{"vibrate|35"});
  HapticsManager::Release();
  EXPECT_FALSE(HapticsManager::Avaiable());
  HapticsManager::Vibrate(35);
  EXPECT_EQ(device->calls.size(), 1u) << "released: no vibrator";
  HapticsManager::Init();
  EXPECT_EQ(device->vibratorOpened, 2) << "set up again after a release";
}

TEST_F(HapticsManagerTest, PatternsByApiLevel) {
  struct Case {
    const char* os;
    HapticTypes type;
    std::vector<std::string> calls;
  };
  // A waveform is written as timings, strengths and repeat, with -1 for no repeat. Success waits 0
  // ms, runs 20 ms at 40, rests 20 ms and runs 80 ms at 255. From API 26 on the strengths are
  // used; API 25 gets the timings alone. None makes no call, and the value 9 falls back to a
  // single vibration of 200 ms.
  const std::vector<Case> cases = {
      {"Android OS 10 / API-29 (x)", HapticTypes::None, {}},
      {"Android OS 10 / API-29 (x)", HapticTypes::Success, {"vibrateWaveform|0,20,20,80|0,40,0,255|-1"}},
      {"Android OS 8.0 / API-26 (x)", HapticTypes::Failure,
       {"vibrateWaveform|0,40,20,40,20,80,20,20|0,120,0,120,0,255,0,40|-1"}},
      {"Android OS 7.1 / API-25 (x)", HapticTypes::Selection, {"vibratePattern|20|-1"}},
      {"Android OS 7.1 / API-25 (x)", HapticTypes::Heavy, {"vibratePattern|0,80|-1"}},
      {"Android OS 10 / API-29 (x)", static_cast<HapticTypes>(9), {"vibrate|200"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    device = sdk_testing::ScriptedNativeDevice::Install();
    device->os = c.os;
    // Without the release, Init would keep the handler of the round before, with its API level and
    // its device. The description must be set before Init, which reads it.
    HapticsManager::Release();
    HapticsManager::Init();
    HapticsManager::Haptics(c.type);
    EXPECT_EQ(device->calls, c.calls);
  }
}

TEST_F(HapticsManagerTest, AnUnreachableVibratorWarnsAndLaterVibrationsDoNothing) {
  // The failure is met inside Init, which logs it as a warning and leaves the manager without a
  // usable vibrator.
  device->vibratorFails = true;
  HapticsManager::Init();
  EXPECT_TRUE(LogContains("cannot init haptics:no vibrator service"));
  EXPECT_FALSE(HapticsManager::Avaiable() || HapticsManager::IsHapticsSupported());
  HapticsManager::Vibrate(35);
  HapticsManager::Haptics(HapticTypes::Light);
  EXPECT_TRUE(device->calls.empty());
  // A description without an API level is the same failure.
  device = sdk_testing::ScriptedNativeDevice::Install();
  device->os = "Linux";
  // The failure above logged a line with the same beginning, which would satisfy the next check by
  // itself.
  log.clear();
  HapticsManager::Release();
  HapticsManager::Init();
  EXPECT_TRUE(LogContains("cannot init haptics:"));
  // Without the effect class the vibrator still takes the legacy pattern.
  device = sdk_testing::ScriptedNativeDevice::Install();
  // The scripted device still reports API 29 here, so it is the missing class and not the level
  // that leads to the legacy pattern.
  device->vibrationEffect = false;
  HapticsManager::Release();
  HapticsManager::Init();
  HapticsManager::Haptics(HapticTypes::Light);
  EXPECT_EQ(device->calls, std::vector<std::string>{"vibratePattern|0,20|-1"});
}

TEST_F(HapticsManagerTest, TheDesktopDeviceHandsVibrationsToTheEngine) {
  QuenlowSDK::QuenlowNativeBridge::SetDevice(nullptr);  // the desktop device again
  // Recording has to be on before the first vibration, since the checks below read the recorded
  // requests.
  engine::MediaRequestLog::SetRecording(true);
  HapticsManager::Init();
  EXPECT_TRUE(HapticsManager::Avaiable());
  HapticService::Vibrate();
  HapticsManager::Haptics(HapticTypes::Medium);
  ASSERT_EQ(engine::Haptics::requests().size(), 2u);
  // A plain vibration arrives as a pattern of one entry, while Medium keeps its leading wait of 0
  // ms before the 40 ms.
  EXPECT_EQ(engine::Haptics::requests()[0].pattern, std::vector<int64_t>{35});
  EXPECT_EQ(engine::Haptics::requests()[1].pattern, (std::vector<int64_t>{0, 40}));
}

}  // namespace
