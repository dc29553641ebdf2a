// The build settings: the environment switch, the shipped asset, refused fields and secrets kept out of the log.
#include <nlohmann/json.hpp>

#include "app/ConfigurationController.h"
#include "config/hub/ConfigHubUtil.h"
#include "framework/core/DebugSettings.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "support/ScopedEnv.h"

namespace {

// Checks how settings given as JSON become the values the getters return. Most tests hand an
// object to Parse, while others load the shipped asset through the Instance singleton; both then
// read the getters and the captured log. The `version` field picks the side: 0 reads the Release
// fields, 1 the Beta fields. SetUp starts the capture after the base set-up, so error counts cover
// what the test itself caused. Tests that change the static ClientBuild::isDebug put it back
// before they go on or end.
class ConfigurationControllerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
};

// The two sides differ in each value, so a getter that reads the wrong side is caught: a timeout
// of 20 can come only from release, 30 only from beta.
nlohmann::json BothEnvironments(int version) {
  return {{"version", version},
          {"API_Server_URL_Release", "https://release.example/"},
          {"API_Server_Secret_Release", "release-secret"},
          {"API_Server_Timeout_Release", 20},
          {"API_Server_URL_Beta", "https://beta.example/"},
          {"API_Server_Secret_Beta", "beta-secret"},
          {"API_Server_Timeout_Beta", 30},
          {"Res_Server_URL_Release", "https://res.release.example/"},
          {"Res_Server_URL_Beta", "https://res.beta.example/"}};
}

TEST_F(ConfigurationControllerTest, TheVersionChoosesReleaseOrBetaValues) {
  auto release = ConfigurationController::Parse(BothEnvironments(0), "test");
  EXPECT_EQ(release->APIServerURL(), "https://release.example/");
  EXPECT_EQ(release->APIServerSecret(), "release-secret");
  EXPECT_EQ(release->APIServerTimeout(), 20);
  EXPECT_EQ(release->ResServerURL(), "https://res.release.example/");
  auto beta = ConfigurationController::Parse(BothEnvironments(1), "test");
  EXPECT_EQ(beta->APIServerURL(), "https://beta.example/");
  EXPECT_EQ(beta->APIServerSecret(), "beta-secret");
  EXPECT_EQ(beta->APIServerTimeout(), 30);
  EXPECT_EQ(beta->ResServerURL(), "https://res.beta.example/");
}

// The empty secret and key also depend on the environment, whose variables win over the asset, so
// neither may be set while this runs.
TEST_F(ConfigurationControllerTest, TheShippedAssetLoadsOnceWithNoBuiltInSecret) {
  const bool wasDebug = ClientBuild::isDebug;
  ClientBuild::isDebug = false;  // a player's build reads the asset's version as it stands
  auto* first = ConfigurationController::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ConfigurationController::Instance(), first);
  EXPECT_EQ(first->version, 0);
  EXPECT_TRUE(first->APIServerSecret().empty());
  EXPECT_TRUE(first->AesKey().empty());
  EXPECT_TRUE(first->kUserPermissionLoginToken);
  EXPECT_FALSE(first->kUserPermissionPublish);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
  EXPECT_TRUE(DebugSettings::Instance()->ReleaseConfiguration);
  ClientBuild::isDebug = wasDebug;
}

// Every build takes the asset's version as it stands; an asset without one is a beta configuration.
TEST_F(ConfigurationControllerTest, EveryBuildReadsTheVersionAsItStandsAndItsDefaultIsBeta) {
  const bool wasDebug = ClientBuild::isDebug;
  ClientBuild::isDebug = true;
  // An earlier load could still be held by the singleton; dropping it makes the next Instance()
  // read the asset under the debug flag set above.
  ConfigurationController::Drop();
  EXPECT_EQ(ConfigurationController::Instance()->version, 0);
  EXPECT_TRUE(DebugSettings::Instance()->ReleaseConfiguration);
  ClientBuild::isDebug = wasDebug;

  nlohmann::json data = BothEnvironments(0);
  data.erase("version");
  // This switch belongs to the beta side. With `version` erased the default 1 applies and
  // BuildAppBundle() is true; with `version` 0, further down, the release switch is asked, which
  // this data never sets, and the answer is false.
  data["DebugBuildAppBundle"] = true;
  data["AndroidKeyStoreAlias"] = "upload";
  data["iOSAddSignInWithApple"] = true;
  data["AESToolPath"] = "tools/aes";
  auto c = ConfigurationController::Parse(data, "test");
  EXPECT_EQ(c->version, 1);
  EXPECT_EQ(c->APIServerURL(), "https://beta.example/");
  EXPECT_TRUE(c->BuildAppBundle()) << "the beta switch";
  EXPECT_EQ(c->AndroidKeyStoreAlias, "upload");
  EXPECT_TRUE(c->iOSAddSignInWithApple);
  EXPECT_EQ(c->AESToolPath, "tools/aes");
  data["version"] = 0;
  EXPECT_FALSE(ConfigurationController::Parse(data, "test")->BuildAppBundle()) << "the release switch";
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(ConfigurationControllerTest, AWrongFieldIsNamedButItsValueNeverShows) {
  nlohmann::json data = BothEnvironments(0);
  data["API_Server_Secret_Beta"] = "beta-secret";
  data["API_Server_Secret_Release"] = 123456789;
  data["Socket_IO_Enabled"] = "yes";
  // A number, but far beyond a 32-bit integer, so it is refused like the two fields of the wrong
  // type above: three errors in all, and `version` keeps its default of 1.
  data["version"] = 1e12;
  auto c = ConfigurationController::Parse(data, "Settings/ConfigurationController");
  EXPECT_EQ(CountLog(engine::LogType::Error), 3u);
  EXPECT_TRUE(LogContains("Settings/ConfigurationController: \"API_Server_Secret_Release\" must be a text"));
  EXPECT_TRUE(LogContains("\"Socket_IO_Enabled\" must be true or false"));
  EXPECT_FALSE(LogContains("123456789"));
  EXPECT_EQ(c->version, 1);  // the default
  // The getters look at `version` when called, so changing it after the parse turns them to the
  // release side, where the numeric secret was refused and left empty.
  c->version = 0;
  EXPECT_EQ(c->APIServerSecret(), "") << "the release secret did not read";
  EXPECT_FALSE(c->SocketIOEnabled());

  ConfigurationController::Parse(nlohmann::json::array({1, 2}), "Settings/ConfigurationController");
  EXPECT_TRUE(LogContains("the settings must be a JSON object"));
}

TEST_F(ConfigurationControllerTest, SecretsFromTheEnvironmentWin) {
  engine::testing::ScopedEnv secret(ConfigurationController::kSecretReleaseVariable, "from-env");
  engine::testing::ScopedEnv aes(ConfigurationController::kAesKeyVariable, "aes-from-env");
  auto c = ConfigurationController::Parse(BothEnvironments(0), "test");
  EXPECT_EQ(c->APIServerSecret(), "from-env");
  EXPECT_EQ(c->AesKey(), "aes-from-env");
  // One search covers both values, since "aes-from-env" contains "from-env" too.
  EXPECT_FALSE(LogContains("from-env"));
}

}  // namespace
