// The storage cipher's key settings and the start-up that refuses to run without a valid key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/MyMain.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "sdk/util/DebugUtil.h"
#include "storage/RijndaelManager.h"
#include "storage/StorageTestSupport.h"
#include "support/SdkLogCapture.h"

using QuenlowSDK::Storage::StorageCommon;
using QuenlowSDK::Util::Bytes;
using QuenlowSDK::Util::RijndaelManager;

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied out before the change, because the pointer from getenv may not survive
  // setenv. No value unsets the variable, while an empty string sets it to empty; the "empty key
  // variable" case needs that difference.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // An empty old_ means the variable was not set before, so it is unset again instead of being
  // left as an empty string.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// 32 bytes make a valid key and 16 a valid vector. The cases also swap them: kIV serves as a key
// that is too short and kKey as a vector that is too long.
const std::string kKey = RijndaelManager::ToBase64(Bytes(32, 0x11));
const std::string kIV = RijndaelManager::ToBase64(Bytes(16, 0x22));
const std::string kOtherKey = RijndaelManager::ToBase64(Bytes(32, 0x33));

class CipherSettingsTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    assets = dataDir + "/assets";
    std::filesystem::create_directories(assets + "/Settings");
    engine::Resources::SetRoot(assets);
  }
  // A fresh engine reading the cipher settings from the private folder, its game error lines captured.
  void Restart() {
    // The root is set again after the reset, and old error lines are dropped before capture
    // starts, so each case counts just its own.
    engine::Application::ResetForTests();
    engine::Resources::SetRoot(assets);
    errors.clear();
    engine::testing::CaptureSdkLog(errors, QuenlowSDK::DebugLogLevel::Error);
  }
  // No text removes the file, and removing one that isn't there is no error. The temporary stream
  // closes at the end of its statement, so the text is written out before the resources are
  // refreshed.
  void WriteSettings(const std::optional<std::string>& text) {
    std::string path = assets + "/Settings/StorageCipher.json";
    if (text)
      std::ofstream(path) << *text;
    else
      std::filesystem::remove(path);
    engine::Resources::Refresh();
    engine::Resources::ClearCache();
  }
  std::string assets;
  std::vector<std::string> errors;
};

TEST_F(CipherSettingsTest, KeyComesFromTheSettingsOrTheEnvironmentAndIsNeverGuessed) {
  const std::string good = R"({"key":")" + kKey + R"(","iv":")" + kIV + R"("})";
  struct Case {
    const char* name;
    std::optional<std::string> file, envKey, envIV;
    std::string expectKey, expectIV;  // empty: no key, `error` names why
    std::string error;
  };
  // Each variable replaces just its own half: with the file and only a key variable, the key is
  // kOtherKey and the vector still the file's kIV. Without a file both variables are needed.
  const Case cases[] = {
      {"settings", good, {}, {}, kKey, kIV, ""},
      {"both variables, no file", {}, kOtherKey, kIV, kOtherKey, kIV, ""},
      {"key variable over the file", good, kOtherKey, {}, kOtherKey, kIV, ""},
      {"no file", {}, {}, {}, "", "", "Settings/StorageCipher: missing"},
      {"one variable, no file", {}, kOtherKey, {}, "", "", "Settings/StorageCipher: missing"},
      {"not JSON", R"({"key":")" + kKey + R"(", "iv")", {}, {}, "", "", "Settings/StorageCipher: not a JSON object"},
      {"a list", "[]", {}, {}, "", "", "Settings/StorageCipher: not a JSON object"},
      {"short key", R"({"key":")" + kIV + R"(","iv":")" + kIV + R"("})", {}, {}, "", "",
       "Settings/StorageCipher: \"key\" must be 32 bytes in Base64"},
      {"key not a text", R"({"key":5,"iv":")" + kIV + R"("})", {}, {}, "", "", "\"key\" must be 32 bytes"},
      {"no vector", R"({"key":")" + kKey + R"("})", {}, {}, "", "",
       "Settings/StorageCipher: \"iv\" must be 16 bytes in Base64"},
      {"vector not Base64", R"({"key":")" + kKey + R"(","iv":"!!!!"})", {}, {}, "", "", "\"iv\" must be 16"},
      // A bad override never falls back to the file's key.
      {"bad key variable", good, "abc", {}, "", "", "HALVORY_STORAGE_KEY must be 32 bytes in Base64"},
      {"empty key variable", good, "", {}, "", "", "HALVORY_STORAGE_KEY must be 32 bytes"},
      {"bad vector variable", good, {}, kKey, "", "", "HALVORY_STORAGE_IV must be 16 bytes"},
  };
  for (const Case& c : cases) {
    Restart();
    // The settings and both variables have to be in place before Instance() is asked for the key.
    // The variables go back at the end of each pass, so no case inherits another's.
    WriteSettings(c.file);
    ScopedEnv key(RijndaelManager::kKeyVariable, c.envKey);
    ScopedEnv iv(RijndaelManager::kIVVariable, c.envIV);
    auto* cipher = RijndaelManager::Instance();
    if (c.expectKey.empty()) {
      EXPECT_FALSE(cipher->KeyReady()) << c.name;
      EXPECT_NE(cipher->KeyError().find(c.error), std::string::npos) << c.name << ": " << cipher->KeyError();
      // The message may name the setting but must not carry the key text, even where kKey is
      // itself the rejected value, as in "bad vector variable".
      EXPECT_EQ(cipher->KeyError().find(kKey), std::string::npos) << c.name;
      EXPECT_THROW(cipher->EncryptToBase64("x"), std::invalid_argument) << c.name;
    } else {
      ASSERT_TRUE(cipher->KeyReady()) << c.name << ": " << cipher->KeyError();
      EXPECT_EQ(RijndaelManager::ToBase64(cipher->RijndaelKey()), c.expectKey) << c.name;
      EXPECT_EQ(RijndaelManager::ToBase64(cipher->RijndaelIV()), c.expectIV) << c.name;
      EXPECT_EQ(cipher->DecryptFromBase64(cipher->EncryptToBase64("round trip")), "round trip") << c.name;
    }
  }
}

TEST_F(CipherSettingsTest, TheShippedSettingsGiveAKey) {
  // Replaces the private folder from SetUp. Both variables are unset so that an override in the
  // caller's environment cannot stand in for a bad shipped file.
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  ScopedEnv key(RijndaelManager::kKeyVariable, std::nullopt);
  ScopedEnv iv(RijndaelManager::kIVVariable, std::nullopt);
  EXPECT_TRUE(RijndaelManager::Instance()->KeyReady()) << RijndaelManager::Instance()->KeyError();
}

// Maps each file's path to its bytes, so comparing two results shows a file added, removed or
// changed. Directories are skipped, so a new empty one goes unnoticed.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().string()] = bytes.str();
  }
  return files;
}

TEST_F(CipherSettingsTest, StartUpWithoutAValidKeyStopsAndLeavesTheStoreAsItWas) {
  WriteSettings(R"({"key":")" + kKey + R"(","iv":")" + kIV + R"("})");
  InitManager();
  Get<StorageCommon>()->SetName(std::string("Pat"));
  Manager()->SaveToLocal();
  // Closed before the snapshot, as it is again before each comparison, so the files are read in
  // the same state both times.
  engine::Prefs::Close();
  const std::string store = dataDir + "/persistent";
  const auto before = FolderBytes(store);
  ASSERT_FALSE(before.empty());

  struct Case {
    const char* name;
    std::optional<std::string> file, envKey;
    const char* error;
  };
  const Case cases[] = {
      {"malformed settings", R"({"key":")" + kKey + R"(",)", {}, "Settings/StorageCipher: not a JSON object"},
      {"bad override", R"({"key":")" + kKey + R"(","iv":")" + kIV + R"("})", "not-base64", "HALVORY_STORAGE_KEY"},
  };
  for (const Case& c : cases) {
    Restart();
    WriteSettings(c.file);
    ScopedEnv key(RijndaelManager::kKeyVariable, c.envKey);
    ScopedEnv iv(RijndaelManager::kIVVariable, std::nullopt);
    engine::GameObject::Create("MyMain")->AddComponent<MyMain>();
    RunFrames(3);
    EXPECT_TRUE(engine::Application::IsQuitRequested()) << c.name;
    EXPECT_EQ(engine::Application::exitCode(), 1) << c.name;
    // Exactly one error line is wanted, and stopping here on another count keeps errors[0] in
    // range.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find("no valid storage key"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_TRUE(Framework::Main::Game()->subSystemManager().groups().empty()) << c.name;
    EXPECT_FALSE(Manager()->Inited()) << c.name;
    // Shutting down comes before the comparison, so a write made on the way out would be caught
    // too. The snapshot is the one from before the loop, so both cases are held to the same bytes.
    engine::Application::Shutdown();
    engine::Prefs::Close();
    EXPECT_EQ(FolderBytes(store), before) << c.name;
  }
}

}  // namespace
