// The testers' asset check, headless against the game test server: the build's resource folder checks out,
// a wrong md5 or a missing remote version file fails naming it and the run still ends, and the initial packet
// is copied again and compared with the built-in version file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "debug/AssetCheck.h"
#include "debug/SdkDebugCfg.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionInfo.h"
#include "sdk/asset/VersionManager.h"
#include "tests/support/NetTest.h"
#include "tests/support/ResServer.h"

using namespace QuenlowSDK::Asset;
using engine::testing::ResServer;
namespace fs = std::filesystem;

namespace {

// A real bundle holding one text entry; `extra` entries may be ones that do not decode.
std::string Bundle(const std::string& name, std::vector<std::pair<std::string, std::string>> extra = {}) {
  // The entry goes in front of `extra`, so a bundle packed without extras still holds something to
  // load. Its text carries the bundle's name, so Bundle("ui/a.ab") and Bundle("rooms/good.ab")
  // differ in content as well as in name.
  extra.insert(extra.begin(), {"note.txt", "bytes of " + name});
  return engine::AssetBundle::Pack(name, {}, extra, false);
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa". The markers counted in these tests cannot overlap themselves, so there the
// result is simply the number of log lines that carry them.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class AssetCheckTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    res.Install();
    // OfflineMode is static and outlives a test, so it is set here rather than trusted to be at
    // its default; these tests need the files to be fetched from the server.
    VersionManager::OfflineMode = false;
  }
  void TearDown() override {
    // The server address and the loaded asset config are static as well. Both are dropped before
    // the base class tears down, so that the next test does not inherit this one's address or
    // bundle groups.
    FilePathTools::SetResServerUrl("");
    AssetConfigController::Drop();
    NetTest::TearDown();
  }
  static std::string Folder() { return FilePathTools::persistentDataPath_Platform(); }
  // Opens the check from the debug options and runs it to its verdict.
  AssetCheck* RunCheck() {
    // EXPECT_EQ does not stop the function, so with an empty list at(0) throws and the test fails
    // there instead of reading past the end. With more than one option the first is still pressed.
    auto options = SdkDebugCfg::GetDebugCfg();
    EXPECT_EQ(options.size(), 1u);
    options.at(0).ClickCallBack("", "");
    AssetCheck* check = nullptr;
    // The component is looked up again on every pass because it need not exist yet right after the
    // click. If the wait runs out, `check` holds whatever the last pass found, possibly null,
    // which is why each test asserts on it before reading the log.
    EXPECT_TRUE(FramesUntil([&] {
      check = engine::FindObjectOfType<AssetCheck>().get();
      return check && check->Finished();
    }));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "AssetCheck") << Errors();
    return check;
  }
  // Joins the engine's error lines, one to a line, to explain a run that ended in the wrong scene.
  // Warnings and plain messages are left out.
  std::string Errors() const {
    std::string out;
    for (const auto& l : log)
      if (l.type == engine::LogType::Error) out += l.text + "\n";
    return out;
  }
  ResServer res;
};

TEST_F(AssetCheckTest, TheBuildsResourceFolderChecksOutAndEveryBundleItListsIsDownloadedAgain) {
  res.game.ResFolder(HALVORY_RES_DIR);
  fs::create_directories(Folder());
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // check starts. It is not part of the resource folder, so no download could overwrite it; it can
  // go only by being deleted.
  std::ofstream(Folder() + "/stale.ab") << "old";
  AssetCheck* check = RunCheck();
  ASSERT_NE(check, nullptr);
  const std::string& out = check->LogText();
  EXPECT_FALSE(check->Failed()) << out;
  EXPECT_TRUE(out.ends_with("<color=#00FF00FF>success!!!</color>\n")) << out;
  // Each progress series leaves its start line and its last line.
  EXPECT_EQ(Count(out, "download progress：0.0%\n"), 1) << out;
  // The text counted here is also part of the 0.0% line counted above, so 2 means that line and
  // one other. A log that kept a line for every update would give more.
  EXPECT_EQ(Count(out, "download progress："), 2) << out;
  EXPECT_NE(out.find("download progress：100.0%\ndownload all asset done\n"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(Folder() + "/stale.ab")) << "the check starts from an empty folder";
  // The expected md5s come from the source folder's own version file and not from anything the
  // check downloaded, so a damaged download cannot vouch for itself.
  std::ifstream in(std::string(HALVORY_RES_DIR) + "/android/Version.1.txt");
  auto remote = VersionInfo::Parse(std::string(std::istreambuf_iterator<char>(in), {}), "remote");
  ASSERT_TRUE(remote);
  size_t bundles = 0;
  for (const auto& [group, item] : remote->ResGroups)
    for (const auto& [name, info] : item->AssetBundles) {
      // Counted so that a version file listing no bundles cannot pass: the md5 loop would then
      // compare nothing.
      ++bundles;
      EXPECT_EQ(AssetUtils::BuildFileMd5(Folder() + "/" + name), info.Md5) << name;
    }
  EXPECT_GT(bundles, 0u);
  // The on-screen label shows the whole log, in rich text.
  ASSERT_TRUE(check->text);
  EXPECT_EQ(check->text->text(), out);
}

TEST_F(AssetCheckTest, AWrongMd5OrAMissingVersionFileFailsNamingItAndTheRunStillEnds) {
  struct Case {
    const char* name;
    bool versionFile;
    std::vector<std::string> lines;  // the failure lines, in order
  };
  const std::vector<Case> cases = {
      {"one bundle with a wrong md5", true,
       {"can not download : " + res.Base() + "android/v1_0_0/rooms/bad.ab", "can not load bundle file : rooms/bad.ab"}},
      {"no remote version file", false,
       {"Unexpected response from server: " + res.Base() + "android/Version.1.txt, StatusCode = 404"}},
  };
  const std::string good = Bundle("rooms/good.ab");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server keeps its files from one case to the next. Without this removal the second case
    // would still be served the version file of the first and would never see the 404.
    res.Remove("Version.1.txt");
    res.PutBundle("rooms/good.ab", good);
    // The bytes served are "bad bytes" while the version file below records the md5 of "other
    // bytes", so the download itself works and the comparison is what fails.
    res.PutBundle("rooms/bad.ab", "bad bytes");
    if (c.versionFile)
      res.PutVersion({{"Rooms", {{"files", {{"rooms/good.ab", ResServer::Md5(good)},
                                            {"rooms/bad.ab", ResServer::Md5("other bytes")}}}}}});
    AssetCheck* check = RunCheck();
    ASSERT_NE(check, nullptr);
    const std::string& out = check->LogText();
    EXPECT_TRUE(check->Failed());
    size_t at = 0;
    for (const auto& line : c.lines) {
      // Each search starts at the previous hit, which makes the order of the lines part of the
      // test. After a miss `at` is npos, so the searches that follow miss too and are reported as
      // well.
      at = out.find("<color=#880000FF>" + line + "</color>\n", at);
      EXPECT_NE(at, std::string::npos) << line << "\n" << out;
    }
    // The first case expects 2 + 1 = 3 red lines and the second 1 + 1 = 2. An extra failure, such
    // as one for the good bundle, would raise the count.
    EXPECT_EQ(Count(out, "<color=#880000FF>"), c.lines.size() + 1) << "the failure lines and the verdict\n" << out;
    EXPECT_TRUE(out.ends_with("<color=#880000FF>fail!!!</color>\n")) << out;
    // With a version file the good bundle arrives even though its neighbour fails. Without one
    // nothing is listed to download, and the copy left by the first case must be gone too.
    EXPECT_EQ(fs::exists(Folder() + "/rooms/good.ab"), c.versionFile);
  }
}

TEST_F(AssetCheckTest, ATemplateWithAComponentThatDoesNotExistIsNamedWithItsBundle) {
  const std::string item = R"({"name": "Item", "components": [{"type": "Transform"}], "children": []})";
  // The JSON itself is well formed and differs from the working template in its name and its
  // component type, so the unknown type is what keeps it from loading.
  const std::string broken = R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}], "children": []})";
  const std::string bytes = Bundle("rooms/items.ab", {{"item.prefab.json", item}, {"broken.prefab.json", broken}});
  res.PutBundle("rooms/items.ab", bytes);
  // The recorded md5 is that of the real bytes, so the download passes and the failure can come
  // only from loading what is inside the bundle.
  res.PutVersion({{"Rooms", {{"files", {{"rooms/items.ab", ResServer::Md5(bytes)}}}}}});
  AssetCheck* check = RunCheck();
  ASSERT_NE(check, nullptr);
  const std::string& out = check->LogText();
  EXPECT_NE(out.find("<color=#880000FF>null in bundle load : rooms/items.ab</color>\n"), std::string::npos) << out;
  // One line for the broken template and one for the verdict make 2; the working template beside
  // it and the text entry add none.
  EXPECT_EQ(Count(out, "<color=#880000FF>"), 2) << "the broken template alone, and the verdict\n" << out;
  EXPECT_NE(out.find("check all asset done\n"), std::string::npos) << out;
}

TEST_F(AssetCheckTest, TheInitialPacketIsCopiedAgainAndEachCopyIsComparedWithItsOwnRecord) {
  // An empty remote version file lists nothing to download, so the failures expected below come
  // from the initial packet.
  res.PutVersion({});
  const std::string package = dataDir + "/package";
  engine::Application::SetStreamingAssetsPath(package);
  fs::create_directories(package + "/assetpack/ui");
  const std::string a = Bundle("ui/a.ab");
  std::ofstream(package + "/assetpack/ui/a.ab", std::ios::binary) << a;
  std::ofstream(package + "/assetpack/ui/c.ab") << "c bytes";
  auto* config = AssetConfigController::Instance();
  ASSERT_NE(config, nullptr);
  BundleGroup group;
  group.GroupName = "UI";
  // The config's spelling differs from the files: "UI/A" has to end up as ui/a.ab, in lower case
  // and with the extension, to match both the package and the version record.
  for (const char* path : {"UI/A", "ui/b", "ui/c"}) group.Paths.push_back({path, true});
  config->Groups = {group};
  // The built-in version file records a's md5 rightly and c's wrongly; b is not in the package.
  const std::string builtIn = dataDir + "/builtin";
  fs::create_directories(builtIn + "/versionfile");
  // The file for c holds "c bytes" but its record is the md5 of "C", so its copy succeeds and its
  // comparison fails.
  std::ofstream(builtIn + "/versionfile/Version.txt")
      << ResServer::VersionText({{"UI", {{"files", {{"ui/a.ab", ResServer::Md5(a)},
                                                   {"ui/b.ab", "0"}, {"ui/c.ab", ResServer::Md5("C")}}}}}},
                                "v1_0_0");
  engine::Resources::AddOverlay(builtIn);
  // Cleared after the overlay is added, so that a version file loaded earlier in the process is
  // not used in place of the one written above.
  engine::Resources::ClearCache();
  AssetCheck* check = RunCheck();
  ASSERT_NE(check, nullptr);
  const std::string& out = check->LogText();
  EXPECT_NE(out.find("<color=#880000FF>can not copy file : " + package + "/assetpack/ui/b.ab</color>\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("<color=#880000FF>" + package + "/assetpack/ui/c.ab md5 not equal version record</color>\n"),
            std::string::npos) << out;
  EXPECT_EQ(out.find("ui/a.ab md5"), std::string::npos) << out;
  EXPECT_EQ(AssetUtils::BuildFileMd5(Folder() + "/ui/a.ab"), ResServer::Md5(a));
  // Each copy is then opened: a opens, b was never copied, c is no bundle.
  const size_t copied = out.find("copy initpackage done\nload bundle progress");
  EXPECT_NE(copied, std::string::npos) << out;
  EXPECT_EQ(out.find("can not load bundle file : ui/a.ab"), std::string::npos) << out;
  EXPECT_NE(out.find("<color=#880000FF>can not load bundle file : ui/b.ab</color>\n", copied), std::string::npos) << out;
  EXPECT_NE(out.find("<color=#880000FF>can not load bundle file : ui/c.ab</color>\n", copied), std::string::npos) << out;
  EXPECT_NE(out.find("unload bundle progress：100.0%\ncheck initpackage done\n", copied), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("fail!!!</color>\n")) << out;
}

}  // namespace
