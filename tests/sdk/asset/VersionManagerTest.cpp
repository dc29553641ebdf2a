// The version manager against the game test server's resource folder: the remote file and its fallbacks to
// the built-in copy, the local copy, offline mode, the update lists, recording downloads and the addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/net/MainThreadQueue.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "tests/support/NetTest.h"
#include "tests/support/ResServer.h"
#include "tests/support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
using engine::testing::ResServer;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// An object nested `levels` deep: {"a":{"a":...1...}}.
std::string Deep(int levels) {
  // Built in a loop, so the depth costs no stack here. Deep(2) is {"a":{"a":1}}; Deep(100000) is
  // 600,001 bytes, far past the 512 levels the reader accepts.
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"a\":";
  text += "1";
  text.append(static_cast<size_t>(levels), '}');
  return text;
}

// Runs the version manager against a real server folder and puts its static hooks back afterwards.
// The hooks, the offline flag and the server address are shared by the whole process, so a test
// that left them changed would alter the ones after it.
class VersionManagerTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // Saved before the server is asked for: gtest runs TearDown even when SetUp ends early, and it
    // would then put back empty functions in place of the real ones.
    wiredVersion = VersionManager::OnRemoteVersionLoaded;
    wiredNetwork = VersionManager::NetworkCheck;
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    engine::testing::CaptureSdkLog(log);
    res.Install();
    VersionManager::OfflineMode = false;
    // Collects the versions handed on after a remote load. It captures the fixture, which is why
    // TearDown restores the saved hook.
    VersionManager::OnRemoteVersionLoaded = [this](const std::string& v) { resVersions.push_back(v); };
  }
  void TearDown() override {
    FilePathTools::SetResServerUrl("");
    VersionManager::OfflineMode = false;
    VersionManager::OnRemoteVersionLoaded = wiredVersion;
    VersionManager::NetworkCheck = wiredNetwork;
    NetTest::TearDown();
  }
  // Loads both files and answers the callback's value.
  std::optional<bool> Load() {
    // Stays empty until the callback comes, so "no answer" differs from both true and false in the
    // comparisons of the tests.
    std::optional<bool> got;
    VersionManager::LoadVersionFile([&](bool ok) { got = ok; });
    FramesUntil([&] { return got.has_value(); });
    return got;
  }
  static std::string LocalCopy() { return FilePathTools::persistentDataPath_Platform() + "/Version.txt"; }
  // Writes where the manager itself looks for a bundle, and does the same for Version.txt. A
  // second call for a name replaces the whole file.
  static void PutLocal(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(FilePathTools::GetBundleLoadPath(name)).parent_path());
    std::ofstream(FilePathTools::GetBundleLoadPath(name), std::ios::binary) << bytes;
  }

  ResServer res;
  std::vector<std::string> resVersions;
  std::function<void(const std::string&)> wiredVersion;
  std::function<bool()> wiredNetwork;
};

TEST_F(VersionManagerTest, TheRemoteFileLoadsOnceADayAndItsVersionGoesToTheSave) {
  res.PutVersion({{"UI", {{"whole", true}, {"files", {{"ui/a.ab", "m1"}}}}}});
  // Before anything is loaded the display version is all zeros; after the load the underscores of
  // "v1_0_0" show as dots.
  EXPECT_EQ(VersionManager::GetResDesplayVersion(), "v0.0.0");
  EXPECT_EQ(Load(), true);
  EXPECT_EQ(res.Seen("GET").back()["path"], "/res/android/Version.1.txt");
  EXPECT_EQ(VersionManager::GetResRootVersion(), "v1_0_0");
  EXPECT_EQ(VersionManager::GetResDesplayVersion(), "v1.0.0");
  EXPECT_EQ(resVersions, std::vector<std::string>{"v1_0_0"});
  EXPECT_TRUE(VersionManager::IsVersionInfoValid());
  res.ClearSeen();
  // Still true without a request: the file in memory counts for the day, so the answer says that a
  // valid file is there, not that one was fetched now.
  EXPECT_EQ(Load(), true);
  EXPECT_TRUE(res.Seen().empty());
  // Puts the last download one day, 86400 seconds, before the clock's zero. The clock itself is
  // only a little past zero, so the file is due again and exactly one request follows.
  VersionManager::SetLastDownloadRemoteVersionTime(-86400);
  EXPECT_EQ(Load(), true);
  EXPECT_EQ(res.Seen().size(), 1u);
}

// Answers are handed over at the start of a frame, before its time moves; one that comes before the first frame
// carries the time 0 and still counts for the day.
TEST_F(VersionManagerTest, AFileAnsweredBeforeTheFirstFrameCountsForTheDay) {
  res.PutVersion({{"UI", {{"files", {{"ui/a.ab", "m1"}}}}}});
  std::optional<bool> got;
  VersionManager::LoadVersionFile([&](bool ok) { got = ok; });
  // Draining the queue by hand delivers the answer without running a frame. FramesUntil would move
  // the clock and miss the case.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return got.has_value(); }, [] { engine::net::MainThreadQueue::Drain(); }));
  // Guards the set-up of the test: with any other time the checks below would pass without
  // touching the case of a load stamped 0.
  ASSERT_EQ(engine::Time::realtimeSinceStartup(), 0.0f);
  EXPECT_EQ(got, true);
  EXPECT_TRUE(VersionManager::IsVersionInfoValid());
  res.ClearSeen();
  // A stamp of 0 must not be taken for "never loaded", or this load would ask the server a second
  // time.
  EXPECT_EQ(Load(), true);
  EXPECT_TRUE(res.Seen().empty());
}

TEST_F(VersionManagerTest, ARemoteFileThatFailsOrDoesNotReadFallsBackToTheBuiltInCopyAndAnswersFalse) {
  struct Case {
    // An empty fault means the server answers normally with the body; an empty body means a
    // well-formed file is put there, so that the fault alone makes the load fail. The line is a
    // piece of the expected log text.
    std::string fault, body, line;
  };
  // The cases run from transport to content: an error status, a text that is no JSON, a field of
  // the wrong type, then names that would lead out of the folder or hold a character not allowed,
  // and last a nesting too deep.
  const std::vector<Case> cases = {
      {"404", "", "Unexpected response from server: " + res.Base() + "android/Version.1.txt, StatusCode = 404"},
      {"", "<html>not json</html>", "version file refused"},
      {"", R"({"Version":"v2","ResGroups":{"G":{"AssetBundles":{"../up.ab":{}}}}})", "is not a safe relative path"},
      {"", R"({"Version":7})", "Version is not a text"},
      // The record's own name and its dependencies are paths too, and only a published name's characters pass.
      {"", R"({"ResGroups":{"G":{"AssetBundles":{"g.ab":{"AssetBundleName":"../../up.ab"}}}}})",
       "G.AssetBundles.g.ab.AssetBundleName \"../../up.ab\" is not a safe relative path"},
      {"", R"({"ResGroups":{"G":{"AssetBundles":{"g.ab":{"AssetBundleName":"/etc/up.ab"}}}}})", "\"/etc/up.ab\" is not"},
      {"", R"({"ResGroups":{"G":{"AssetBundles":{"g.ab":{"AssetBundleName":"a+b.ab"}}}}})", "\"a+b.ab\" is not"},
      {"", R"({"ResGroups":{"G":{"AssetBundles":{"g.ab":{"DependenciesBundleNames":["ok.ab","../d.ab"]}}}}})",
       "the dependency \"../d.ab\" of \"g.ab\" is not a safe relative path"},
      {"", Deep(100000), "nested deeper than 512 levels at byte"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    res.Put("Version.1.txt", c.body.empty() ? ResServer::VersionText({{"G", {{"files", {{"g.ab", "m"}}}}}}, "v9") : c.body);
    if (!c.fault.empty()) res.Fault("Version.1.txt", {{"fault", c.fault}});
    // Makes the file due in each case, and is also the value the last check of the loop compares
    // with.
    VersionManager::SetLastDownloadRemoteVersionTime(-86400);
    log.clear();
    EXPECT_EQ(Load(), false);
    EXPECT_TRUE(LogContains(c.line));
    ASSERT_TRUE(VersionManager::GetRemoteVersion());
    // The refused file must leave nothing behind: the remote version equals the built-in one as a
    // whole, not merged with the parts that did read.
    EXPECT_EQ(VersionManager::GetRemoteVersion()->ToJson(), VersionManager::ReadBuiltIn()->ToJson());
    // A failed load does not stamp the time, so the next one asks the server again instead of
    // living on the fallback for a day.
    EXPECT_EQ(VersionManager::GetLastDownloadRemoteVersionTime(), -86400);
  }
  EXPECT_TRUE(resVersions.empty());
}

TEST_F(VersionManagerTest, ALocalCopyThatIsNotJsonIsTheBuiltInCopyAndOfflineTheRemoteOneIsToo) {
  // Two kinds of damage are tried on the local copy, too deep here and cut short further down, and
  // both have to end in the built-in file.
  PutLocal("Version.txt", Deep(100000));
  VersionManager::StartOfflineMode();
  EXPECT_EQ(Load(), true);
  EXPECT_TRUE(LogContains("Version.txt: nested deeper than 512 levels"));
  EXPECT_EQ(VersionManager::GetLocalVersion()->ToJson(), VersionManager::ReadBuiltIn()->ToJson());
  PutLocal("Version.txt", "{ damaged");
  EXPECT_EQ(Load(), true);
  EXPECT_EQ(VersionManager::GetLocalVersion()->ToJson(), VersionManager::ReadBuiltIn()->ToJson());
  EXPECT_EQ(VersionManager::GetRemoteVersion()->ToJson(), VersionManager::ReadBuiltIn()->ToJson());
  EXPECT_TRUE(res.Seen().empty());
  EXPECT_TRUE(resVersions.empty());
  // The watcher leaves offline mode once the network is there, after ten seconds.
  VersionManager::NetworkCheck = [] { return true; };
  // 9.5 seconds stop short of the ten and the further 1.0 brings the sum to 10.5. Half a second on
  // either side keeps the 0.1 second steps from deciding the result.
  RunSeconds(9.5f, 0.1f);
  EXPECT_TRUE(VersionManager::OfflineMode);
  RunSeconds(1.0f, 0.1f);
  EXPECT_FALSE(VersionManager::OfflineMode);
}

TEST_F(VersionManagerTest, UpdateListsCompareHashesAndFilesAndADeletedFileOfAWholeGroupIsListedAgain) {
  // Local: a whole group with a.ab, b.ab and c.ab (c's hash with a trailing space), a partial group with p.ab.
  VersionInfo local;
  auto whole = std::make_shared<VersionItemInfo>();
  whole->UpdateWholeGroup = true;
  for (auto [name, hash] : {std::pair{"a.ab", "h1"}, {"b.ab", "h2"}, {"c.ab", "h3 "}}) {
    AssetBundleInfo info;
    info.AssetBundleName = name;
    info.HashString = hash;
    whole->Add(name, info);
  }
  local.Add("W", whole);
  auto part = std::make_shared<VersionItemInfo>();
  AssetBundleInfo p;
  p.AssetBundleName = "p.ab";
  p.HashString = "hp";
  part->Add("p.ab", p);
  local.Add("P", part);
  PutLocal("Version.txt", local.ToJson() + "\n");
  for (std::string name : {"a.ab", "b.ab", "c.ab", "p.ab"}) PutLocal(name, name);
  // The local record of b.ab stays while its file goes, so version files that agree do not prove
  // that the bundle is there.
  fs::remove(FilePathTools::GetBundleLoadPath("b.ab"));
  // The one value given for a file serves as its hash and its md5: "hp" matches the local
  // HashString of p.ab, and "h2" comes back below as the value for b.ab. Groups R and RW are
  // unknown to the local copy.
  res.PutVersion({{"W", {{"files", {{"a.ab", "h1"}, {"b.ab", "h2"}, {"c.ab", "h3"}}}}},
                  {"P", {{"files", {{"p.ab", "hp"}}}}},
                  {"R", {{"files", {{"r1.ab", "m1"}, {"r2.ab", "m2"}}}}},
                  {"RW", {{"whole", true}, {"files", {{"w1.ab", "n1"}, {"w2.ab", "n2"}}}}}});
  ASSERT_EQ(Load(), true);
  // Keeps the names and drops the values, so a list can be compared at a glance.
  auto names = [](const FileSet& f) {
    std::vector<std::string> out;
    for (auto& [n, m] : f) out.push_back(n);
    return out;
  };
  using V = std::vector<std::string>;
  // c.ab is left out because this call trims the local "h3 " before comparing it with "h3";
  // GetUpdateFiles compares the raw texts and lists it.
  EXPECT_EQ(names(VersionManager::GetUpdateFilesDict("W")), V{"b.ab"});  // deleted, though both files agree
  EXPECT_EQ(VersionManager::GetUpdateFiles("W"), (V{"b.ab", "c.ab"}));    // the list does not trim
  EXPECT_EQ(VersionManager::GetUpdateFilesDict("W").at("b.ab"), "h2");
  // Emptied so that the check after the next call shows that call alone to be silent.
  log.clear();
  EXPECT_TRUE(VersionManager::GetUpdateFilesDict("P").empty());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(VersionManager::GetUpdateFilesDict("P", "p.ab").empty());
  // R is not a whole group, so a bundle has to be named to get its entry. RW is one and lists all
  // its files without a name; R without a name gives nothing and logs an error with an empty name
  // after the arrow.
  EXPECT_EQ(names(VersionManager::GetUpdateFilesDict("R", "r2.ab")), V{"r2.ab"});
  EXPECT_EQ(names(VersionManager::GetUpdateFilesDict("RW")), (V{"w1.ab", "w2.ab"}));
  EXPECT_TRUE(VersionManager::GetUpdateFilesDict("R").empty());
  EXPECT_TRUE(LogContains("GetAssetBundleMd5 error:R->"));
  EXPECT_TRUE(VersionManager::GetUpdateFilesDict("None").empty());
  // The line says that neither the remote nor the local version file contains the group.
  EXPECT_TRUE(LogContains("远端和本地的version文件都不包含:None"));
}

TEST_F(VersionManagerTest, RecordingADownloadAddsItsGroupAndSavesThroughARename) {
  res.PutVersion({{"R", {{"files", {{"r1.ab", "m1"}, {"r2.ab", "m2"}}}}}});
  ASSERT_EQ(Load(), true);
  // unknown.ab belongs to no remote group and is passed over without stopping the rest. The local
  // copy gains group R with r2.ab alone, and r1.ab stays unrecorded because it was not downloaded.
  VersionManager::RefreshRemoteToLocal(std::vector<std::string>{"r2.ab", "unknown.ab"});
  auto group = VersionManager::GetGroupVersion("R");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Version, "v1_0_0");
  EXPECT_EQ(VersionManager::GetFilesInGroup("R"), std::vector<std::string>{"r2.ab"});
  EXPECT_TRUE(fs::exists(LocalCopy()));
  // The text is written to the .temp file and then renamed over the real one, so no leftover may
  // remain after a save.
  EXPECT_FALSE(fs::exists(LocalCopy() + ".temp"));
  std::ifstream in(LocalCopy(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), VersionManager::GetLocalVersion()->ToJson() + "\n");
  EXPECT_EQ(VersionManager::GetAssetBundleInfo("r2.ab").Md5, "m2");
  // Asking for an unrecorded bundle still gives a record back, one whose Md5 is unset; a caller
  // has to look at the field.
  EXPECT_FALSE(VersionManager::GetAssetBundleInfo("r1.ab").Md5.has_value());

  // A group the remote file lacks: a line, nothing recorded or saved.
  auto before = fs::last_write_time(LocalCopy());
  auto orphan = std::make_shared<VersionItemInfo>();
  // The manager's local version holds this same group object, so the test can look through its own
  // pointer to see that nothing was added.
  VersionManager::GetLocalVersion()->Add("Gone", orphan);
  VersionManager::RefreshRemoteToLocal("Gone", "x.ab");
  EXPECT_TRUE(LogContains("远端没有资源:x.ab"));
  EXPECT_TRUE(orphan->AssetBundles.empty());
  EXPECT_EQ(fs::last_write_time(LocalCopy()), before);
}

TEST_F(VersionManagerTest, BundleAddressesComeFromTheRemoteVersionOrItsLibraryCommit) {
  VersionInfo remote;
  remote.Version = "v3_1_0";
  auto g = std::make_shared<VersionItemInfo>();
  AssetBundleInfo own, outside, orphan;
  // Three kinds of record: own.ab in the game's own folder, outside in the library "lib", and
  // orphan in a library that the commits below do not list.
  own.AssetBundleName = "own.ab";
  outside.FromOutside = orphan.FromOutside = true;
  outside.AssetBundleNameOutside = "lib";
  outside.AssetBundlePathOutside = "shared/x.ab";
  orphan.AssetBundleNameOutside = "missing";
  g->Add("own.ab", own);
  g->Add("out.ab", outside);
  g->Add("orphan.ab", orphan);
  remote.Add("G", g);
  ResPublicLibraryCommit commit;
  commit.CustomName = "lib";
  commit.Res_Server_URL_Beta = "https://beta.lib";
  commit.Res_Server_URL_Release = "https://lib";
  commit.Commit = "c1";
  remote.ResPublicLibraryCommits.push_back(commit);
  // Set directly, so no server file is needed and the addresses depend on this version alone.
  VersionManager::SetRemoteVersion(std::make_shared<VersionInfo>(remote));
  EXPECT_EQ(VersionManager::GetRemoteAssetBundleUrl("own.ab"), res.Base() + "android/v3_1_0/own.ab");
  // An outside bundle takes the beta address of its library, then the platform, the commit and the
  // library's own path, not the name "out.ab" under which the group lists it.
  EXPECT_EQ(VersionManager::GetRemoteAssetBundleUrl("out.ab"), "https://beta.lib/android/c1/v10000_0_1/shared/x.ab");
  // No address at all rather than a guessed one, both for a library without a commit and for a
  // bundle the remote file does not list.
  EXPECT_EQ(VersionManager::GetRemoteAssetBundleUrl("orphan.ab"), std::nullopt);
  EXPECT_EQ(VersionManager::GetRemoteAssetBundleUrl("none.ab"), std::nullopt);
  // The version code sits in the file's name: code 1 gives Version.1.txt, the path the load test
  // sees requested.
  EXPECT_EQ(VersionManager::RemoteVersionFileName(), "Version.1.txt");
  EXPECT_EQ(VersionManager::GetVersionCode(), 1);
}

// The shipped version file goes through the same checked reader as the remote and the local copies: it reads as
// it is, and one that climbs out of its folder or nests too deep is refused with a line naming it.
TEST_F(VersionManagerTest, TheShippedVersionFileIsReadByTheCheckedReader) {
  // Read straight from the assets folder, past the resource system, so the comparison below has an
  // independent source.
  std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/versionfile/Version.txt", std::ios::binary);
  const std::string shipped(std::istreambuf_iterator<char>(in), {});
  auto parsed = VersionInfo::Parse(shipped, "shipped");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(VersionManager::ReadBuiltIn()->ToJson(), parsed->ToJson());
  EXPECT_EQ(VersionManager::ReadBuiltIn()->Version.value_or(""), "v1_0_0");
  EXPECT_FALSE(LogContains("version file refused"));

  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"Version":"v2","ResGroups":{"G":{"AssetBundles":{"g.ab":{"AssetBundleName":"../../prefs.sqlite"}}}}})",
       "version file refused: versionfile/Version.ResGroups.G.AssetBundles.g.ab.AssetBundleName \"../../prefs.sqlite\" "
       "is not a safe relative path"},
      {Deep(100000), "versionfile/Version: nested deeper than 512 levels at byte"},
      {"{ damaged", "version file refused: versionfile/Version"}};
  for (const auto& [body, line] : cases) {
    SCOPED_TRACE(line);
    // Covers the shipped folder with a single file holding the damaged text. The init-capture
    // copies body, as a structured binding cannot be captured by plain name before C++20.
    const uint64_t mount = engine::Resources::Mount("versionfile", "stand-in", {"Version.txt"},
                                                    [body = body](size_t) { return std::optional<std::string>(body); });
    log.clear();
    auto file = VersionManager::ReadBuiltIn();
    engine::Resources::Unmount(mount);
    // Unmounting takes away the source but not necessarily a text already loaded. Dropping it as
    // well lets the next case, and the check after the loop, read afresh.
    engine::Resources::Unload(VersionManager::BuiltInVersionPath);
    EXPECT_TRUE(LogContains(line));
    // The pointer is set even when the text was refused, so a caller gets a version file without
    // groups and not a null.
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->ResGroups.empty()) << "an empty version file stands in";
  }
  EXPECT_EQ(VersionManager::ReadBuiltIn()->ToJson(), parsed->ToJson()) << "the shipped file is back";
}

}  // namespace
