// The native bridge: its device's start-up with this package's ad-unit ids, the version kept from then on, the
// desktop's answers, the fixed answers, the sound switch and the social token refresh.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/platform/SystemInfo.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/EncryptDecrypt.h"
#include "services/AudioManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/ScriptedNativeDevice.h"

namespace {

using QuenlowSDK::QuenlowNativeBridge;
using QuenlowSDK::Asset::EncryptDecrypt;

class NativeBridgeTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
};

// Only the package and the two "-a" ids vary. The "-i" ids are fixed at "ii" and "ri", so reading
// the wrong member would show up as one of those texts.
std::string Row(const std::string& package, const std::string& inter, const std::string& rv) {
  return R"({"package":")" + package + R"(","inter-i":"ii","rv-i":"ri","inter-a":")" + inter + R"(","rv-a":")" + rv +
         R"("})";
}

TEST_F(NativeBridgeTest, TheFirstRowOfThePackageGivesTheAdUnitsAndABadTableIsOneLineAndNone) {
  struct Case {
    // A row needs all five members as texts, even the two "-i" ones whose values are not returned:
    // lacking them, or holding a number there, makes the table bad. A table without the wanted
    // package is not an error and gives empty ids without a line. Package names are compared with
    // letter case, so "P.Q" is not "p.q".
    std::string name, plain;
    std::string inter, rv;
    bool logged;
  } cases[] = {
      {"first row of the package wins", "[" + Row("other", "x", "y") + "," + Row("p.q", "i1", "r1") + "," +
                                            Row("p.q", "i2", "r2") + "]", "i1", "r1", false},
      {"only other packages", "[" + Row("other", "x", "y") + "," + Row("P.Q", "x", "y") + "]", "", "", false},
      {"empty array", "[]", "", "", false},
      {"a row lacks a member", R"([{"package":"p.q","inter-a":"i","rv-a":"r"}])", "", "", true},
      {"a member is not a text", R"([{"package":"p.q","inter-i":1,"rv-i":"","inter-a":"i","rv-a":"r"}])", "", "",
       true},
      {"not an array", Row("p.q", "i", "r"), "", "", true},
      {"not JSON", "[{", "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the count below belongs to this table alone.
    log.clear();
    // ReadAdUnits takes the enciphered form, so each plain table is sealed first.
    auto units = QuenlowNativeBridge::ReadAdUnits(*EncryptDecrypt::Encrypt(c.plain), "p.q");
    EXPECT_EQ(units.interstitial, c.inter);
    EXPECT_EQ(units.rewarded, c.rv);
    EXPECT_EQ(CountLog(engine::LogType::Error), c.logged ? 1u : 0u);
  }
  log.clear();
  // A table that cannot be deciphered ends like a malformed one, with empty ids and one error
  // line, and no exception reaches the caller.
  auto undecipherable = QuenlowNativeBridge::ReadAdUnits("bm90IGVuY2lwaGVyZWQ=", "p.q");
  EXPECT_TRUE(undecipherable.interstitial.empty() && undecipherable.rewarded.empty());
  EXPECT_TRUE(LogContains("AppLovinSetting: unreadable ad-unit table"));
  EXPECT_EQ(CountLog(engine::LogType::Error), 1u);
}

// The shipped resource is the sample's rows enciphered, and the device starts with this package's ids once.
TEST_F(NativeBridgeTest, TheDeviceStartsOnceWithTheShippedAdUnitsOfThisPackage) {
  std::ifstream sample(std::string(HALVORY_ASSETS_DIR) + "/../apps/sealtext/AppLovinSetting.json");
  std::ifstream shipped(std::string(HALVORY_ASSETS_DIR) + "/AppLovinSetting.txt");
  std::stringstream plain, sealed;
  plain << sample.rdbuf();
  sealed << shipped.rdbuf();
  // The two files must agree to the byte, so a change to the sample has to be enciphered into the
  // shipped resource as well.
  EXPECT_EQ(EncryptDecrypt::Decrypt(sealed.str()), plain.str());

  // The identifier picks the row of the table, so the ids expected below hold for this package
  // only.
  ASSERT_EQ(engine::Application::identifier(), "com.halvory.game");
  auto device = sdk_testing::ScriptedNativeDevice::Install();
  EXPECT_TRUE(device->initializedWith.empty());  // not before the first use
  QuenlowNativeBridge::IsFacebookInstalled();
  QuenlowNativeBridge::GetVersionCode();
  // Two calls leave a single entry: the first use starts the device and the second finds it
  // started. The entry joins the interstitial and the rewarded id with a bar.
  EXPECT_EQ(device->initializedWith,
            std::vector<std::string>{"halvory-android-inter-sample|halvory-android-rv-sample"});
  EXPECT_EQ(QuenlowNativeBridge::InitializedAdUnits().rewarded, "halvory-android-rv-sample");
}

TEST_F(NativeBridgeTest, VersionAndDeviceTypeAreKeptFromTheStartUpAndAResetRestoresTheDesktop) {
  engine::Application::SetVersion("2.3.4");
  // These calls already use the desktop device, so the values read below also show that installing
  // another device replaces what was kept from this one.
  EXPECT_EQ(QuenlowNativeBridge::GetVersionCode(), 1);
  EXPECT_EQ(QuenlowNativeBridge::GetVersionName(), "2.3.4");
  EXPECT_EQ(QuenlowNativeBridge::getDeviceType(), "Desktop");

  auto device = sdk_testing::ScriptedNativeDevice::Install();
  // Set before the first call that uses the new device, because its start-up is when the version
  // is read.
  device->versionCode = 57;
  device->versionName = "5.7";
  EXPECT_EQ(QuenlowNativeBridge::GetVersionCode(), 57);
  EXPECT_EQ(QuenlowNativeBridge::GetVersionName(), "5.7");
  EXPECT_EQ(QuenlowNativeBridge::getDeviceType(), "TestPhone");
  device->versionCode = 58;
  device->deviceType = "Other";
  // The device now says 58 and "Other", but the values taken at start-up are still the ones
  // returned.
  EXPECT_EQ(QuenlowNativeBridge::GetVersionCode(), 57);
  EXPECT_EQ(QuenlowNativeBridge::getDeviceType(), "TestPhone");

  // The reset drops both the scripted device and the values kept from it.
  engine::Application::ResetForTests();
  EXPECT_EQ(QuenlowNativeBridge::GetVersionCode(), 1);
  // Compared with whatever version the application has now, so the test assumes nothing about what
  // the reset does to it.
  EXPECT_EQ(QuenlowNativeBridge::GetVersionName(), engine::Application::version());
}

TEST_F(NativeBridgeTest, TheDesktopAndTheFixedAnswers) {
  // The desktop answers false even for the game's own package.
  EXPECT_FALSE(QuenlowNativeBridge::IsAppInstalled("com.halvory.game"));
  EXPECT_FALSE(QuenlowNativeBridge::IsFacebookInstalled());
  EXPECT_EQ(QuenlowNativeBridge::getDeivceId(), engine::SystemInfo::deviceUniqueIdentifier());
  // On the desktop -1 stands in place of a sound's id.
  EXPECT_EQ(QuenlowNativeBridge::LoadSound("ding"), -1);
  QuenlowNativeBridge::Copy("code 42");
  EXPECT_EQ(QuenlowNativeBridge::Paste(), "code 42");
  EXPECT_EQ(QuenlowNativeBridge::ATTStatus(), -1);
  EXPECT_FALSE(QuenlowNativeBridge::NeedTrackingAuthorization());
  EXPECT_TRUE(QuenlowNativeBridge::IsNotificationPermissionOpen());
  EXPECT_EQ(QuenlowNativeBridge::GetDataFromKeyChain("any"), "");
  EXPECT_FALSE(QuenlowNativeBridge::IOSSAvailableFourteenFive());
}

TEST_F(NativeBridgeTest, SoundSwitchedOffPlaysNothingNatively) {
  auto device = sdk_testing::ScriptedNativeDevice::Install();
  // The switch is looked at before the device is reached: the answer is -1 and the device records
  // no call.
  Quenlow::AudioManager::SetSoundClose(true);
  EXPECT_EQ(QuenlowNativeBridge::PlaySound("ding", false), -1);
  EXPECT_TRUE(device->calls.empty());
  Quenlow::AudioManager::SetSoundClose(false);
  // With sound on again, the device's own answer, 10, is passed back unchanged.
  EXPECT_EQ(QuenlowNativeBridge::PlaySound("ding", true), 10);
  EXPECT_EQ(device->calls, std::vector<std::string>{"playSound|ding|true"});
}

// The callback comes after the second refresh answers, with whether the data access is current then.
TEST_F(NativeBridgeTest, ReauthorisingRefreshesTheTokenTwiceThenAnswers) {
  for (bool expired : {false, true}) {
    // Each pass gets a new device, so the recorded calls and pending refreshes start empty.
    auto device = sdk_testing::ScriptedNativeDevice::Install();
    std::vector<bool> answers;
    QuenlowNativeBridge::ReauthorizeFacebookDataAccess([&](bool current) { answers.push_back(current); });
    // An assertion that ends the test, because the next line uses the entry it checks for.
    ASSERT_EQ(device->pendingRefreshes.size(), 1u);
    // Answering the first refresh starts the second and must not yet call back.
    device->pendingRefreshes[0]();
    ASSERT_EQ(device->pendingRefreshes.size(), 2u);
    EXPECT_TRUE(answers.empty());
    // Changed only between the two answers, so the expected result shows that the expiry is read
    // after the second refresh and not at the request.
    device->dataAccessExpired = expired;
    device->pendingRefreshes[1]();
    EXPECT_EQ(answers, std::vector<bool>{!expired});
    EXPECT_EQ(device->calls, (std::vector<std::string>{"reauthorizeFacebookDataAccess", "refreshCurrentAccessToken",
                                                       "refreshCurrentAccessToken"}));
    device->pendingRefreshes.clear();  // the refreshes hold the device: let it go
  }
}

}  // namespace
