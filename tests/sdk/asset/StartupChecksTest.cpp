// The version manager's start-up checks on the device: the repair of the download folder after an install
// over an older one, the initial packet's export and its mark, the engine version split and the protected state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string instead of an error, so a check on a report
// that was never written sees "" and simply finds nothing in it.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A version file of one group "G" holding the bundles given as name -> (hash, md5).
std::string VersionText(const std::string& id, const std::string& host,
                        const std::vector<std::tuple<std::string, std::string, std::string>>& bundles = {}) {
  VersionInfo file;
  file.Version = "v1_0_0";
  // An empty id or host leaves the field unset, so a case can describe a version file that lacks
  // it altogether.
  if (!id.empty()) file.UniqueID = id;
  if (!host.empty()) file.HostVersion = host;
  auto group = std::make_shared<VersionItemInfo>();
  // The bundle's name goes in twice, as the key in the group and as the record's own
  // AssetBundleName, so that the two agree as in an ordinary file.
  for (const auto& [name, hash, md5] : bundles) {
    AssetBundleInfo info;
    info.AssetBundleName = name;
    info.HashString = hash;
    info.Md5 = md5;
    group->Add(name, info);
  }
  file.Add("G", group);
  return file.ToJson();
}

// An empty behaviour: a coroutine has to be started on a component, and this one adds no work of
// its own to the frames.
class RoutineHost : public engine::Behaviour {};

// Gives a test a built-in version file it can replace, a packet copier that only counts and
// answers, and a record of the confirm windows asked for. The copier and the subscription both
// capture the fixture, so TearDown has to take them back before it is destroyed.
class StartupChecksTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    builtInDir = dataDir + "/builtin";
    // The overlay is the folder SetBuiltIn writes below, so versionfile/Version.txt there becomes
    // what the version manager reads as the built-in file.
    engine::Resources::AddOverlay(builtInDir);
    // Answers within the call itself: failed with copyFailure when that is set, done otherwise. No
    // file is copied, so a test judges the copy by the count and by what the manager does with the
    // answer.
    VersionManager::InitialPacketCopier = [this](const std::string&, const std::string&,
                                                 const std::vector<std::string>&, std::function<void()> done,
                                                 std::function<void(const std::exception&)> failed) {
      ++copies;
      if (copyFailure)
        failed(*copyFailure);
      else
        done();
    };
    confirm = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::ConfirmWindowEvent>(
        [this](QuenlowSDK::SDKEvents::ConfirmWindowEvent& e) { confirms.push_back(e.UiData->DescString); });
  }
  void TearDown() override {
    QuenlowSDK::EventManager::Instance()->Unsubscribe(confirm);
    // The copier is static and outlives the test; left in place, its captured pointer would dangle
    // in the next one.
    VersionManager::InitialPacketCopier = nullptr;
    EngineTest::TearDown();
  }
  void SetBuiltIn(const std::string& text) {
    fs::create_directories(builtInDir + "/versionfile");
    std::ofstream(builtInDir + "/versionfile/Version.txt", std::ios::binary | std::ios::trunc) << text;
    // Without this a text loaded earlier could be served again from the cache, and a test that
    // swaps the built-in file in a loop would go on seeing the first one.
    engine::Resources::ClearCache();
  }
  static std::string Folder() { return FilePathTools::persistentDataPath_Platform(); }
  static void Put(const std::string& name, const std::string& bytes) {
    // Creates the parent of the file, not just the download folder, so "stray/more.ab" works and
    // so does a first Put after the whole folder was removed.
    fs::create_directories(fs::path(Folder() + "/" + name).parent_path());
    std::ofstream(Folder() + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
  }
  static bool Has(const std::string& name) { return fs::exists(Folder() + "/" + name); }
  // Runs a routine on a host object to its end.
  void Run(engine::Routine routine) {
    // The routine gets a fresh host object, so one that was run before cannot hold it up or stop
    // it.
    auto host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
    auto handle = host->StartCoroutine(std::move(routine));
    for (int i = 0; i < 60 && handle.IsRunning(); ++i) RunFrames(1);
    // A fatal assertion in a helper returns from the helper alone: the test is marked failed but
    // its body runs on, so the checks after a Run may fail as well.
    ASSERT_FALSE(handle.IsRunning()) << "the routine did not end";
  }

  std::string builtInDir;
  // Calls of the copier since the fixture was built. A test that loops over cases sets it back
  // itself.
  int copies = 0;
  // Empty means the copy succeeds. The error code inside is what separates a full disk from other
  // failures.
  std::optional<std::filesystem::filesystem_error> copyFailure;
  std::vector<std::string> confirms;
  QuenlowSDK::HandlerRef<QuenlowSDK::SDKEvents::ConfirmWindowEvent> confirm;
};

TEST_F(StartupChecksTest, AnInstallOverAnOlderOneEmptiesTheFolderWhenTheEngineOrTheBuildIdentityChangesTooMuch) {
  struct Case {
    const char* name;
    std::string previous;  // the local copy's text
    std::string builtIn;
    // True when files that neither version file lists must be gone afterwards, false when the
    // repair has to leave them alone.
    bool emptied;
  };
  const std::string built34 = VersionText("b", "2020.3.34f1");
  const std::vector<Case> cases = {
      {"an old engine to a new one", VersionText("a", "2019.4.40f1"), built34, true},
      {"33 to 34", VersionText("a", "2020.3.33f1"), built34, true},
      {"34 to 40 is repaired", VersionText("a", "2020.3.34f1"), VersionText("b", "2020.3.40f1"), false},
      {"a major change", VersionText("a", "2021.1.0f1"), built34, true},
      {"an empty UniqueID", VersionText("", "2020.3.34f1"), built34, true},
      {"no HostVersion counts as engine 0", VersionText("a", ""), built34, true},
      {"a copy that does not read has no UniqueID", "{not json", built34, true},
      {"the same build", VersionText("b", "2020.3.34f1"), built34, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from no folder at all, since the log and the files of the case before would otherwise
    // answer for this one.
    fs::remove_all(Folder());
    SetBuiltIn(c.builtIn);
    Put("Version.txt", c.previous);
    Put("other.ab", "x");
    Put("stray/more.ab", "x");
    copies = 0;
    // The second half lets "the same build" through: there the local text equals the built-in one,
    // so the check may rightly say that no patch is needed. The routine is run all the same.
    EXPECT_TRUE(VersionManager::IsNeedPatchVersionAfterOverLayInstall() || c.previous == c.builtIn);
    Run(VersionManager::PatchVersionAfterOverLayInstall());
    // Group "G" is empty in both files, so these two bundles are unlisted. A repair does not touch
    // them; emptying removes them, the one in a subfolder too.
    EXPECT_EQ(Has("other.ab"), !c.emptied);
    EXPECT_EQ(Has("stray/more.ab"), !c.emptied);
    // In every case the built-in file becomes the local copy and the packet is copied again.
    EXPECT_EQ(VersionInfo::Parse(Read(Folder() + "/Version.txt"), "local")->ToJson(),
              VersionInfo::Parse(c.builtIn, "built-in")->ToJson());
    EXPECT_FALSE(VersionManager::IsNeedPatchVersionAfterOverLayInstall());
    EXPECT_EQ(copies, 1);
    // A report that does not exist reads as "", which agrees with the cases where the folder is
    // not emptied.
    const std::string report = Read(Folder() + "/PatchLog.txt");
    EXPECT_EQ(report.find("clear persistentDataPath_Platform") != std::string::npos, c.emptied) << report;
    EXPECT_EQ(report.find("only Version.txt exist.") != std::string::npos, c.emptied) << report;
  }
}

TEST_F(StartupChecksTest, ARepairKeepsTheBundlesThatStillFitAndDeletesTheOthers) {
  Put("same.ab", "same bytes");
  Put("changed.ab", "old bytes");
  Put("unlisted.ab", "new bytes");  // the old file has no record of it: its md5 decides
  Put("wrongmd5.ab", "other bytes");
  // Taken from the bytes on disk, so the built-in record written below matches this file, while
  // wrongmd5.ab gets the made-up "0123".
  const std::string md5 = AssetUtils::BuildFileMd5(Folder() + "/unlisted.ab").value();
  // Engine 34 to 40 with another UniqueID takes the repair path, as in the test above; a pair that
  // empties the folder would delete same.ab too and prove nothing.
  Put("Version.txt", VersionText("a", "2020.3.34f1", {{"same.ab", "h1", "m"}, {"changed.ab", "h2", "m"}}));
  // same.ab keeps h1 and stays. changed.ab goes from h2 to h3 and is deleted although its md5 is
  // "m" in both files, so the hash decides where an old record exists. absent.ab is listed but has
  // no file on disk.
  SetBuiltIn(VersionText("b", "2020.3.40f1",
                         {{"same.ab", "h1", "m"}, {"changed.ab", "h3", "m"}, {"unlisted.ab", "h4", md5},
                          {"wrongmd5.ab", "h5", "0123"}, {"absent.ab", "h6", "m"}}));
  Run(VersionManager::PatchVersionAfterOverLayInstall());
  EXPECT_TRUE(Has("same.ab"));
  EXPECT_TRUE(Has("unlisted.ab"));
  EXPECT_FALSE(Has("changed.ab"));
  EXPECT_FALSE(Has("wrongmd5.ab"));
  EXPECT_TRUE(LogContains("PatchVersionAfterOverLayInstall delete : changed.ab group : G ,because with different md5"));
  EXPECT_TRUE(LogContains("PatchVersionAfterOverLayInstall sync : same.ab group : G"));
  auto local = VersionInfo::Parse(Read(Folder() + "/Version.txt"), "local");
  ASSERT_TRUE(local);
  auto group = local->GetVersionItemInfo("G");
  // at() throws for an unknown name, so these lines also demand that the deleted and the absent
  // bundle stay listed in the new local copy, marked as not there.
  EXPECT_EQ(group->AssetBundles.at("same.ab").State, AssetState::ExistInDownLoad);
  EXPECT_EQ(group->AssetBundles.at("unlisted.ab").State, AssetState::ExistInDownLoad);
  EXPECT_EQ(group->AssetBundles.at("changed.ab").State, AssetState::NotExist);
  EXPECT_EQ(group->AssetBundles.at("absent.ab").State, AssetState::NotExist);
}

TEST_F(StartupChecksTest, AFirstInstallWritesTheBuiltInTextAsTheLocalCopy) {
  SetBuiltIn(VersionText("b", "2020.3.34f1"));
  EXPECT_TRUE(VersionManager::IsFirstInstall());
  EXPECT_TRUE(VersionManager::IsNeedPatchVersionAfterOverLayInstall());
  Run(VersionManager::PatchVersionAfterOverLayInstall());
  // SetBuiltIn writes no line end; the newline comes from saving the local copy. Apart from it the
  // text is the same byte for byte.
  EXPECT_EQ(Read(Folder() + "/Version.txt"), VersionText("b", "2020.3.34f1") + "\n");
  EXPECT_TRUE(LogContains("PatchVersionAfterOverLayInstall SaveInitialVersionFileToDownloadPath"));
  EXPECT_TRUE(LogContains("PatchVersionAfterOverLayInstall end"));
}

TEST_F(StartupChecksTest, TheInitialPacketIsExportedOncePerBuildAndMarkedOnlyAfterAFullCopy) {
  SetBuiltIn(VersionText("build-7", "2020.3.34f1"));
  Run(VersionManager::CheckInInitialPacketExport(false));
  EXPECT_EQ(copies, 1);
  // The mark holds the UniqueID of the built-in file and not a plain flag, so a mark left by one
  // build does not pass for that of another.
  EXPECT_EQ(engine::Prefs::GetString("InInitialPacketExported"), "build-7");
  Run(VersionManager::CheckInInitialPacketExport(false));
  EXPECT_EQ(copies, 1) << "a second start skips the copy";
  Run(VersionManager::CheckInInitialPacketExport(true));
  EXPECT_EQ(copies, 2) << "a forced export copies again";

  // A failed file ends the export unmarked; a full disk also asks the player, once.
  struct Case {
    const char* name;
    std::errc error;
    size_t confirms;
  };
  for (const Case& c : {Case{"a missing file", std::errc::no_such_file_or_directory, 0},
                        Case{"a full disk", std::errc::no_space_on_device, 1}}) {
    SCOPED_TRACE(c.name);
    // The mark of the first part must go: with "build-7" still set, the unforced export would skip
    // the copy and the failure would never be reached.
    engine::Prefs::DeleteKey("InInitialPacketExported");
    confirms.clear();
    copyFailure.emplace("copy", std::make_error_code(c.error));
    Run(VersionManager::CheckInInitialPacketExport(false));
    EXPECT_FALSE(engine::Prefs::HasKey("InInitialPacketExported"));
    // Fatal on purpose, as the next line reads the first entry. The list was cleared for this
    // case, so 1 means that the full disk asked once.
    ASSERT_EQ(confirms.size(), c.confirms);
    if (c.confirms) { EXPECT_EQ(confirms[0], "Oops, your phone storage is full, please clean up and try again."); }
  }
}

TEST_F(StartupChecksTest, TheDownloadQueuesCopyOfAnEmptyPacketEndsAtOnce) {
  VersionManager::InitialPacketCopier = nullptr;  // the shipped asset configuration lists no packet
  SetBuiltIn(VersionText("build-8", "2020.3.34f1"));
  // With the test's copier removed the manager copies by its own way. Nothing to copy counts as a
  // full copy, so the mark is written and the routine still ends.
  Run(VersionManager::CheckInInitialPacketExport(true));
  EXPECT_EQ(engine::Prefs::GetString("InInitialPacketExported"), "build-8");
  EXPECT_TRUE(LogContains("CheckInInitialPacketExport finish"));
}

TEST_F(StartupChecksTest, TheEngineVersionSplitsAtDotsAndF) {
  struct Case {
    std::string text;
    int32_t major, minor, patch;
  };
  // "2020.3.34f1" gives 2020, 3 and 34, and the 1 after the f is dropped. A part that is absent or
  // empty stays -1, while one that is there but is no number or does not fit in 32 bits becomes 0,
  // as "x" and 99999999999999 show.
  for (const Case& c : {Case{"2020.3.34f1", 2020, 3, 34}, Case{"", -1, -1, -1}, Case{"2021", 2021, -1, -1},
                        Case{"x.3..", 0, 3, -1}, Case{"2020.3.99999999999999", 2020, 3, 0}, Case{"f.f", -1, -1, -1}}) {
    int32_t a = -1, b = -1, p = -1;
    VersionManager::GetHostVersion(c.text, a, b, p);
    EXPECT_EQ(std::tie(a, b, p), std::tie(c.major, c.minor, c.patch)) << c.text;
  }
}

TEST_F(StartupChecksTest, TheProtectedStateRunsOnTheBuiltInFileWithTheDownloadedAdditions) {
  SetBuiltIn(VersionText("b", "2020.3.34f1", {{"kept.ab", "h1", "m1"}}));
  // kept.ab differs from the built-in record in hash and md5, added.ab is new in a shared group,
  // and "Extra" is a whole group the built-in file lacks: the three ways a merge can go.
  auto downloaded = VersionInfo::Parse(VersionText("b", "2020.3.34f1", {{"kept.ab", "other", "m9"}, {"added.ab", "h2", "m2"}}),
                                       "downloaded");
  auto extra = std::make_shared<VersionItemInfo>();
  downloaded->Add("Extra", extra);
  VersionManager::StartProtectAndMergeDownloadedVersions(std::make_shared<VersionInfo>(*downloaded));
  EXPECT_TRUE(VersionManager::ProtectMode);
  // Both times change together, to 900 on entering and to -86400 on leaving, so neither check
  // keeps a time from the state that has ended.
  EXPECT_EQ(VersionManager::GetLastCheckAppVersionTime(), 900);
  EXPECT_EQ(VersionManager::GetLastDownloadRemoteVersionTime(), 900);
  auto local = VersionManager::GetLocalVersion();
  EXPECT_EQ(local->GetAssetBundleHash("G", "kept.ab"), "h1") << "a bundle in both stays as built";
  EXPECT_EQ(local->GetAssetBundleHash("G", "added.ab"), "h2");
  EXPECT_EQ(VersionManager::GetRemoteVersion()->GetAssetBundleHash("G", "added.ab"), "h2");
  EXPECT_NE(local->GetVersionItemInfo("Extra"), nullptr);
  // The merged file is also saved, not just held in memory. Both sides go through ToJson, so
  // differences in layout do not matter.
  EXPECT_EQ(VersionInfo::Parse(Read(Folder() + "/Version.txt"), "local")->ToJson(), local->ToJson());
  // Set by hand, so that the check below shows EndProtect clearing it rather than finding it false
  // already.
  VersionManager::OfflineMode = true;
  VersionManager::EndProtect();
  EXPECT_FALSE(VersionManager::ProtectMode);
  EXPECT_FALSE(VersionManager::OfflineMode);
  EXPECT_EQ(VersionManager::GetLastCheckAppVersionTime(), -86400);
  EXPECT_EQ(VersionManager::GetLastDownloadRemoteVersionTime(), -86400);
}

}  // namespace
