// The SDK logger: the line format, the module flags, assertions and exceptions, secrets kept out of lines,
// and the debug settings asset with its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK;

namespace {

class DebugUtilTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  std::vector<std::pair<DebugLogLevel, std::string>> sdkLog;
};

TEST_F(DebugUtilTest, LinesAndTheirTimeStamp) {
  clock->SetZone("Europe/Berlin");
  // Berlin is one hour ahead of UTC in January, so 08:05:03 becomes 09:05:03, and the added 7 ms
  // are written with three digits.
  clock->SetUtcMs(engine::WallClock::FromDateTime(2024, 1, 1, 8, 5, 3) + 7);  // 09:05:03.007 local
  EXPECT_EQ(DebugUtil::GetLogString("a {0}", {1}), "09:05:03.007 a 1");
  // A typed null pointer, so that the call picks the overload for C strings. It must give an empty
  // line and not a crash.
  const char* missing = nullptr;
  DebugUtil::Log(missing);
  // There is no value for {1}, so the placeholder stays in the line as written.
  DebugUtil::LogWarning("{0} and {1}", "only one");
  DebugUtil::LogError(std::runtime_error("bad"));
  ASSERT_EQ(sdkLog.size(), 3u);
  // The captured line is entirely empty: the time stamp that GetLogString puts in front is not
  // part of what the capture receives.
  EXPECT_EQ(sdkLog[0].second, "");
  EXPECT_EQ(sdkLog[1], (std::pair<DebugLogLevel, std::string>{DebugLogLevel::Warning, "only one and {1}"}));
  EXPECT_EQ(sdkLog[2], (std::pair<DebugLogLevel, std::string>{DebugLogLevel::Error, "bad"}));

  DebugUtil::LogEnable = false;  // silences every line, errors too
  DebugUtil::Log("quiet");
  DebugUtil::LogError("loud");
  EXPECT_EQ(sdkLog.size(), 3u);
  // The switch is static and shared by the whole process, so it is put back for the tests that
  // follow.
  DebugUtil::LogEnable = true;
}

TEST_F(DebugUtilTest, ModuleFlagsSwitchTheirOwnLines) {
  struct Case {
    DebugLogModule module;
    // One pointer type serves the three loggers, so they must keep the same two parameters: the
    // text and the tag.
    void (*log)(DebugLogText, DebugLogText);
  };
  const Case cases[] = {{DebugLogModule::G, &DebugUtil::LogG},
                        {DebugLogModule::P, &DebugUtil::LogP},
                        {DebugLogModule::Y, &DebugUtil::LogY}};
  for (const auto& c : cases) {
    sdkLog.clear();
    c.log("fitted", "BannerFit");
    DebugUtil::SetModuleFlag(c.module, false);
    c.log("hidden", "BannerFit");
    // All three modules write here while one is switched off, so two "other" lines are expected.
    // Had the flag silenced its neighbours there would be fewer, and had it done nothing, three.
    for (const auto& other : cases) other.log("other", "");
    DebugUtil::SetModuleFlag(c.module, true);
    // An empty tag leaves out the brackets, hence "again" and not "[] again".
    c.log("again", "");
    std::vector<std::string> lines;
    for (auto& [level, line] : sdkLog) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"[BannerFit] fitted", "other", "other", "again"}));
  }
}

TEST_F(DebugUtilTest, AssertAndThrowException) {
  DebugUtil::Assert(true, "never");
  // A failed assertion writes an error line and returns; it does not throw or stop the program.
  DebugUtil::Assert(false, "count went negative");
  ASSERT_EQ(sdkLog.size(), 1u);
  EXPECT_EQ(sdkLog[0], (std::pair<DebugLogLevel, std::string>{DebugLogLevel::Error, "count went negative"}));
  try {
    DebugUtil::ThrowException("table {0} has no row {1}", "shop", 12);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "table shop has no row 12");
  }
}

TEST_F(DebugUtilTest, ASecretNeverReachesALine) {
  DebugUtil::AddSecret("eyJhbGciOi.token.value");
  DebugUtil::AddSecret("abc");  // too short to be taken: it would blank ordinary words
  // The secret comes in once as a value and once in the format itself. Both are replaced, so the
  // masking has to work on the finished line.
  DebugUtil::Log("login ok, token {0}, again eyJhbGciOi.token.value", "eyJhbGciOi.token.value");
  DebugUtil::LogError("abc stays");
  EXPECT_EQ(sdkLog[0].second, "login ok, token ***, again ***");
  EXPECT_EQ(sdkLog[1].second, "abc stays");
  DebugUtil::RemoveSecret("eyJhbGciOi.token.value");
  // Once removed, the same text is written in full again.
  DebugUtil::Log("eyJhbGciOi.token.value");
  EXPECT_EQ(sdkLog[2].second, "eyJhbGciOi.token.value");
}

class DebugConfigTest : public DebugUtilTest {
 protected:
  // Has to run before Instance() is asked for the settings, because that is when the asset is
  // read.
  void WriteAsset(const std::string& text) {
    std::string overlay = dataDir + "/overlay";
    std::filesystem::create_directories(overlay + "/Settings");
    std::ofstream(overlay + "/Settings/DebugConfigController.json") << text;
    engine::Resources::SetOverlay(overlay);
  }
};

TEST_F(DebugConfigTest, TheShippedAssetGivesFive) {
  EXPECT_EQ(DebugConfigController::Instance()->_maxEnergy, 5);
  EXPECT_EQ(DebugConfigController::Instance(), DebugConfigController::Instance());
  EXPECT_TRUE(sdkLog.empty());
}

TEST_F(DebugConfigTest, AnAssetThatSetsAValueIsRead) {
  // 9 differs from the default of 5, so the value can only have come from the file.
  WriteAsset(R"({"_maxEnergy": 9})");
  EXPECT_EQ(DebugConfigController::Instance()->_maxEnergy, 9);
}

TEST_F(DebugConfigTest, ABadAssetIsOneLineAndTheDefaultsHold) {
  // In order: cut off, not an object, a number written as text, 2^32, which does not fit in 32
  // bits, and a fraction. The last two must be refused, not wrapped to 0 or cut to 2.
  const char* bad[] = {"{\"_maxEnergy\": ", "[5]", R"({"_maxEnergy": "9"})", R"({"_maxEnergy": 4294967296})",
                       R"({"_maxEnergy": 2.5})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Each round needs a controller that reads its own text, so the application is reset first and
    // the log capture attached after it.
    engine::Application::ResetForTests();
    engine::testing::CaptureSdkLog(sdkLog);
    sdkLog.clear();
    log.clear();
    WriteAsset(text);
    EXPECT_EQ(DebugConfigController::Instance()->_maxEnergy, 5);
    // The engine's log and the SDK's are added up, so a bad asset may not be reported a second
    // time by the resource loader.
    ASSERT_EQ(sdkLog.size() + log.size(), 1u);
    ASSERT_EQ(sdkLog.size(), 1u);
    EXPECT_EQ(sdkLog[0].first, DebugLogLevel::Error);
    EXPECT_EQ(sdkLog[0].second.rfind("Settings/DebugConfigController: ", 0), 0u) << sdkLog[0].second;
  }
}

}  // namespace
