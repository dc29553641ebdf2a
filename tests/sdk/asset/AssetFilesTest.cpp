// Paths, md5 and the resource address; the version-file records and their JSON; the asset configuration with
// its prototype expansion; the room and Tarvel pack records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"

#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/HomeRoomConfigController.h"
#include "sdk/asset/ResPublicLibraryController.h"
#include "sdk/asset/TarvelGameConfigController.h"
#include "sdk/asset/VersionInfo.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
namespace fs = std::filesystem;

namespace {

// Checks the asset helpers and records against literal values, using small files that the tests
// write under their own data folder. The path tools keep the server address and the release flag
// as static state, which the download addresses of bundles, library commits and rooms are built
// from, so a test sets them before it asks for an address. The configuration controllers are
// shared instances too, either loaded from settings or set by the test. Failed look-ups are
// checked twice, by their empty result and by the line they log.
class AssetFilesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  void TearDown() override {
    // The address is static; left set, it would reach the tests that follow.
    FilePathTools::SetResServerUrl("");
    EngineTest::TearDown();
  }
  // Makes the parent folders, then writes the text in binary mode, byte for byte, which the md5
  // checks rely on. The stream closes at the end of the statement, so the file is complete on
  // return.
  void Touch(const std::string& path, const std::string& text = "x") {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
};

TEST_F(AssetFilesTest, PathPartsAndNormalising) {
  EXPECT_EQ(FilePathTools::GetFileName("a/b/c.ab"), "c.ab");
  EXPECT_EQ(FilePathTools::GetDirectoryName("a/b/c.ab"), "a/b");
  EXPECT_EQ(FilePathTools::GetDirectoryPath("a/b/c.ab"), "a/b/");
  EXPECT_EQ(FilePathTools::GetFileName("c.ab"), "c.ab");
  EXPECT_EQ(FilePathTools::GetDirectoryName("c.ab"), "");
  // No slash is added to an empty folder, so folder path plus file name gives the name back.
  EXPECT_EQ(FilePathTools::GetDirectoryPath("c.ab"), "");
  // Only the part from the last dot counts, and the dot is included.
  EXPECT_EQ(FilePathTools::GetFileExtension("x.tar.gz"), ".gz");
  EXPECT_EQ(FilePathTools::GetFileExtension("noext"), "");
  // Empty stays empty; a lone "/" would mean the root folder.
  EXPECT_EQ(FilePathTools::NormalizeDirectory(""), "");
  EXPECT_EQ(FilePathTools::NormalizeDirectory("a\\b"), "a/b/");
  EXPECT_EQ(FilePathTools::ReplaceFirst("abab", "b", "X"), "aXab");
  EXPECT_EQ(FilePathTools::ReplaceFirst("abab", "z", "X"), "abab");
}

TEST_F(AssetFilesTest, Md5OfFilesAndListings) {
  const std::string root = dataDir + "/md5";
  Touch(root + "/empty", "");
  // The well-known md5 of no bytes at all. An empty file has a sum, while a file that isn't there
  // gives no value.
  EXPECT_EQ(AssetUtils::BuildFileMd5(root + "/empty"), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(AssetUtils::BuildFileMd5(root + "/missing"), std::nullopt);
  EXPECT_EQ(AssetUtils::FormatMD5(AssetUtils::CreateMD5("abc")), "900150983cd24fb0d6963f7d28e17f72");

  Touch(root + "/list/x.ab");
  Touch(root + "/list/x.ab.meta");
  Touch(root + "/list/X.META");
  Touch(root + "/list/sub/y.ab");
  std::vector<std::string> names;
  for (auto& f : FilePathTools::GetFiles(root + "/list")) names.push_back(FilePathTools::GetFileName(f));
  // The first entry is left in place to show that sub-folders come first. The others come in the
  // file system's order and are sorted to compare; capitals sort before small letters.
  std::sort(names.begin() + 1, names.end());
  // x.ab.meta is left out but X.META is not: the ending is compared with its case.
  EXPECT_EQ(names, (std::vector<std::string>{"y.ab", "X.META", "x.ab"}));  // the sub-folder's files first
  // Backslashes become slashes before matching. The pattern's end fits although the entry ends in
  // a slash, and that slash is kept in the result.
  EXPECT_EQ(FilePathTools::SelectEntries({"dir\\x.ab/", "dir/y.txt"}, "ab$"), std::vector<std::string>{"dir/x.ab/"});
  EXPECT_TRUE(FilePathTools::GetDirectories(root + "/nowhere", ".*", SearchOption::TopDirectoryOnly).empty());
  EXPECT_TRUE(LogContains("Get directories failed from : " + root + "/nowhere"));
  // Removes the files and the sub-folder but keeps the folder itself.
  AssetUtils::Empty(root + "/list");
  EXPECT_TRUE(fs::exists(root + "/list"));
  EXPECT_TRUE(fs::is_empty(root + "/list"));
}

TEST_F(AssetFilesTest, TheResourceAddressIsHttpOnlyHttpsInReleaseAndAndroidIsAppendedDirectly) {
  struct Case {
    std::string given;
    bool release;
    std::string root;
  };
  // A release takes https, or plain http to the local machine; other builds take plain http to
  // other hosts too. Another scheme or a query is refused even outside a release. Since "android"
  // is appended without a slash, an address that lacks its own ends in "resandroid".
  const std::vector<Case> cases = {{"https://cdn.test/res/", true, "https://cdn.test/res/android"},
                                   {"http://127.0.0.1:8080/res", true, "http://127.0.0.1:8080/resandroid"},
                                   {"http://cdn.test/res/", false, "http://cdn.test/res/android"},
                                   {"http://cdn.test/res/", true, ""},
                                   {"file:///etc/", false, ""},
                                   {"https://cdn.test/?v=1", false, ""},
                                   {"", true, ""}};
  for (const auto& c : cases) {
    FilePathTools::SetResServerUrl(c.given, c.release);
    // A refused address also drops the one before it: the fourth case follows an accepted one and
    // still gives an empty root.
    EXPECT_EQ(FilePathTools::AssetBundleDownloadPath(), c.root) << c.given;
  }
  EXPECT_TRUE(LogContains("which a release build needs"));
}

// A version file in the written form: groups and bundles in their order, nulls, outside records, a commit.
const char* kSample =
    R"({"Version":"v1_0_3","ResGroups":{"UI":{"AssetBundles":{"ui/main.ab":{"AssetBundleName":"ui/main.ab",)"
    R"("DependenciesBundleNames":["common.ab"],"HashString":"h1","Md5":"0cc175b9c0f1b6a831c399e269772661","Crc":4294967295,)"
    R"("State":0,"FromOutside":false,"AssetBundleNameOutside":null,"AssetBundleGroupOutside":null,"AssetBundlePathOutside":null},)"
    R"("ui/later.ab":{"AssetBundleName":"ui/later.ab","DependenciesBundleNames":null,"HashString":null,"Md5":null,"Crc":0,)"
    R"("State":1,"FromOutside":true,"AssetBundleNameOutside":"lib","AssetBundleGroupOutside":"g","AssetBundlePathOutside":"p/q.ab"}},)"
    R"("Version":"v1","UpdateWholeGroup":true},"Activity":{"AssetBundles":{},"Version":null,"UpdateWholeGroup":false}},)"
    R"("UniqueID":"build-ü7","HostVersion":"2020.3.34f1","ResPublicLibraryCommits":[{"CustomName":"lib",)"
    R"("Res_Server_URL_Release":"https://lib","Res_Server_URL_Beta":"https://beta.lib","Commit":"c1"}]})";

TEST_F(AssetFilesTest, TheSampleVersionFileRoundTripsByteForByte) {
  auto file = VersionInfo::Parse(kSample, "sample");
  ASSERT_TRUE(file);
  // Byte equality covers the order of the keys, the nulls written out, the checksum's full range
  // and the non-ASCII letter kept as it is.
  EXPECT_EQ(file->ToJson(), kSample);
  // The file's own order, not the alphabet's, which would put later before main.
  EXPECT_EQ(file->GetAssetBundlesByKey("UI"), (std::vector<std::string>{"ui/main.ab", "ui/later.ab"}));
  // The largest 32-bit unsigned value; held in a signed 32-bit field it would turn into -1.
  EXPECT_EQ(file->GetVersionItemInfo("UI")->AssetBundles.at("ui/main.ab").Crc, 4294967295u);

  // An unknown key is passed over, and absent lists come out empty, not as an error.
  auto sparse = VersionInfo::Parse(R"({"Version":"v","Unknown":1})", "sparse");
  ASSERT_TRUE(sparse);
  EXPECT_TRUE(sparse->ResGroups.empty());
  EXPECT_TRUE(sparse->ResPublicLibraryCommits.empty());
  // One bad group or bundle refuses the whole file: a group that is a number or null, an absolute
  // bundle name, one with a backslash, an outside path that climbs with "..", or a negative
  // checksum.
  for (const char* bad : {"", "[]", "{\"ResGroups\":{\"G\":5}}", "{\"ResGroups\":{\"G\":null}}",
                          "{\"ResGroups\":{\"G\":{\"AssetBundles\":{\"/abs.ab\":{}}}}}",
                          "{\"ResGroups\":{\"G\":{\"AssetBundles\":{\"a\\\\b.ab\":{}}}}}",
                          "{\"ResGroups\":{\"G\":{\"AssetBundles\":{\"x.ab\":{\"AssetBundlePathOutside\":\"../y\"}}}}}",
                          "{\"ResGroups\":{\"G\":{\"AssetBundles\":{\"x.ab\":{\"Crc\":-1}}}}}"})
    EXPECT_FALSE(VersionInfo::Parse(bad, "bad")) << bad;
}

TEST_F(AssetFilesTest, RecordOperationsKeepTheFirstOfANameAndRefreshReplacesWhole) {
  VersionInfo file;
  auto a = std::make_shared<VersionItemInfo>();
  auto b = std::make_shared<VersionItemInfo>();
  AssetBundleInfo x;
  x.AssetBundleName = "x.ab";
  x.FromOutside = true;
  // Add keeps a copy, so the changes made to x below don't reach this record.
  a->Add("x.ab", x);
  x.FromOutside = false;
  x.HashString = "hb";
  b->Add("x.ab", x);
  // A second record under the same name is reported in the log.
  b->Add("x.ab", AssetBundleInfo{});
  EXPECT_TRUE(LogContains("AssetBundle重名:x.ab"));
  file.Add("A", a);
  file.Add("B", b);
  file.Add("A", b);
  EXPECT_TRUE(LogContains("资源组重名:A"));
  // Adding B's object under A's name left A with its first object.
  EXPECT_EQ(file.GetVersionItemInfo("A"), a);
  // Both groups hold x.ab, and only A's record is marked as outside; the answer comes from the
  // group added first.
  EXPECT_TRUE(file.GetAssetBundleFromOutside("x.ab"));  // the first group's record
  auto c = std::make_shared<VersionItemInfo>();
  // Refresh also adds a group that isn't there yet. Unlike a bundle record, the group is shared
  // and not copied.
  file.Refresh("C", c);
  c->Version = "later";
  EXPECT_EQ(file.GetVersionItemInfo("C")->Version, "later");  // the object itself is stored
  AssetBundleInfo full;
  full.AssetBundleName = "x.ab";
  full.State = AssetState::ExistInDownLoad;
  full.AssetBundlePathOutside = "o.ab";
  a->Refresh("x.ab", full);
  EXPECT_EQ(a->AssetBundles.at("x.ab").State, AssetState::ExistInDownLoad);
  // The flag was true before. Refresh takes the new record whole, defaults included, and doesn't
  // merge field by field.
  EXPECT_FALSE(a->AssetBundles.at("x.ab").FromOutside);
  a->Refresh("y.ab", full);
  // The list is made of keys: y.ab appears although the record stored under it is named x.ab.
  EXPECT_EQ(file.GetAssetBundlesByKey("A"), (std::vector<std::string>{"x.ab", "y.ab"}));

  // Cleared so that the messages checked below can only come from the look-ups that follow.
  log.clear();
  EXPECT_EQ(file.GetAssetBundleHash("G", ""), "");
  EXPECT_EQ(file.GetAssetBundleHash("B", "none.ab"), "");
  EXPECT_EQ(file.GetAssetBundleMd5("B", "none.ab"), "");
  EXPECT_EQ(file.GetAssetBundleNameOutside("none.ab"), "");
  EXPECT_EQ(file.GetAssetBundleByKeyAndName("B", "none.ab"), "");
  EXPECT_TRUE(LogContains("GetAssetBundleHash error:G->"));
  // An unknown bundle in a known group logs "error2", an unknown group plain "error", which tells
  // the two cases apart.
  EXPECT_TRUE(LogContains("GetAssetBundleHash error2:B->none.ab"));
  EXPECT_TRUE(LogContains("GetAssetBundleMd5 error2:B->none.ab"));
  EXPECT_TRUE(LogContains("can not find : none.ab in GetAssetBundleNameOutside"));

  ResPublicLibraryCommit commit;
  commit.Res_Server_URL_Beta = "B";
  commit.Res_Server_URL_Release = "R";
  commit.Commit = "c1";
  // Called with an empty address just to set the release flag, which the commit's addresses depend
  // on.
  FilePathTools::SetResServerUrl("", false);
  EXPECT_EQ(commit.GetResServerURL(false), "B/android/c1/v10000_0_1");
  FilePathTools::SetResServerUrl("", true);
  EXPECT_EQ(commit.GetVersionFileUrl(false), "R/android/c1/Version.10000.txt");
  // The argument true picks the beta address even with the release flag set; with false the flag
  // decides.
  EXPECT_EQ(commit.GetResServerURL(true), "B/android/c1/v10000_0_1");
}

TEST_F(AssetFilesTest, AssetConfigurationGroupsAndTheirInitialPacket) {
  auto config = AssetConfigController::Parse(R"({"VersionCode":"12","Groups":[
      {"GroupName":"Base","Paths":[{"Path":"Configs/Home","InInitialPacket":true},{"Path":"Configs/Other"},
                                   {"Path":"Lib/X","InInitialPacket":true,"FromOutside":true,"PathOutside":"Shared/X"}]},
      {"GroupName":"More","Paths":[{"Path":"Configs/Other","FromOutside":true}]}]})",
                                             "config");
  ASSERT_TRUE(config);
  const BundleGroup& g = config->Groups[0];
  // True asks for the group's own bundles and false for those from outside. Both lists come back
  // in lower case.
  EXPECT_EQ(g.GetInInitialPacketPaths(true), std::vector<std::string>{"configs/home"});
  EXPECT_EQ(g.GetInInitialPacketPaths(false), std::vector<std::string>{"lib/x"});
  // Here the case is kept, and Lib/X is left out because it comes from outside.
  EXPECT_EQ(g.GetBundlePaths(true), (std::vector<std::string>{"Configs/Home", "Configs/Other"}));
  // Takes the bundle's file name, in lower case with its .ab ending, and finds the path
  // Configs/Home.
  EXPECT_TRUE(g.IsInInitialPacket("configs/home.ab"));
  EXPECT_FALSE(g.IsInInitialPacket("configs/none.ab"));
  EXPECT_TRUE(g.GetBundleByPathOutside("shared/x.ab"));
  // Configs/Other stands in both groups. It counts as repeated although the second entry is marked
  // as outside.
  EXPECT_FALSE(config->IsPathsNoRepetition());
  // A version code that isn't all digits, groups that are no list, a path that is a number, and
  // text that isn't JSON.
  for (const char* bad : {"{\"VersionCode\":\"1a\"}", "{\"Groups\":{}}", "{\"Groups\":[{\"Paths\":[{\"Path\":3}]}]}", "x"})
    EXPECT_FALSE(AssetConfigController::Parse(bad, "bad")) << bad;
}

// Bundles load from the download folder's address in bundle mode and from the data folder otherwise.
TEST_F(AssetFilesTest, TheBundleLoadPathFollowsTheBundleFlag) {
  auto* config = AssetConfigController::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->UseAssetBundle) << "the shipped configuration";
  EXPECT_EQ(FilePathTools::AssetBundleLoadPath(), engine::Application::dataPath());
  // The flag is read at each call, so the same function gives the other path straight after the
  // change.
  config->UseAssetBundle = true;
  EXPECT_EQ(FilePathTools::AssetBundleLoadPath(),
            "file:///" + engine::Application::persistentDataPath() + "/DownLoad/android");
}

// The library's commits load once from the built-in settings asset; the shipped one lists none.
TEST_F(AssetFilesTest, ThePublicLibraryCommitsLoadFromTheirSettingsAsset) {
  auto* shipped = ResPublicLibraryController::Instance();
  ASSERT_NE(shipped, nullptr);
  EXPECT_TRUE(shipped->Commit_Android.empty() && shipped->Commit_iOS.empty() && shipped->Commit_Mac.empty() &&
              shipped->Commit_Win.empty());
  // The second call returns the same object, so a pointer taken earlier still refers to the shared
  // one.
  EXPECT_EQ(ResPublicLibraryController::Instance(), shipped);
}

TEST_F(AssetFilesTest, ThePublicLibraryCommitsAreReadPerPlatform) {
  // The overlays are shared by the whole engine, so they are noted here and put back at the end.
  const std::vector<std::string> overlays = engine::Resources::overlays();
  const std::string overlay = dataDir + "/overlay";
  Touch(overlay + "/Settings/ResPublicLibraryController.json",
        R"({"Commit_Android":[{"CustomName":"lib","Res_Server_URL_Beta":"https://beta.example","Commit":"c1"}],
            "Commit_Win":[{"CustomName":"w"}],"Other":1})");
  // In place before this test first asks for the instance, as the asset is loaded just once.
  engine::Resources::SetOverlay(overlay);
  auto* read = ResPublicLibraryController::Instance();
  ASSERT_EQ(read->Commit_Android.size(), 1u);
  EXPECT_EQ(read->Commit_Android[0].CustomName, "lib");
  EXPECT_EQ(read->Commit_Android[0].GetResServerURL(true), "https://beta.example/android/c1/v10000_0_1");
  ASSERT_EQ(read->Commit_Win.size(), 1u);
  // A platform absent from the file gets an empty list, and the unknown key "Other" does no harm.
  EXPECT_TRUE(read->Commit_iOS.empty());
  // The first overlay is set again and the rest are added after it, which restores their order.
  engine::Resources::SetOverlay(overlays.empty() ? std::string() : overlays[0]);
  for (size_t i = 1; i < overlays.size(); ++i) engine::Resources::AddOverlay(overlays[i]);
}

TEST_F(AssetFilesTest, ModifyExpandsFolderPatternsOnTheExportTree) {
  const std::string root = dataDir + "/project";
  const std::string ex = root + "/Assets/Export/";
  Touch(ex + "Rooms/Room1/a.png");
  Touch(ex + "Rooms/Room2/b.png");
  fs::create_directories(ex + "Rooms/Room3");  // empty: no bundle
  Touch(ex + "Rooms/Room4/.hidden");             // only a dot file: no bundle
  Touch(ex + "Rooms/Room5/c.png");               // an activity folder: left out
  Touch(ex + "Acts/Spring/Res/x.png");
  // Room\d matches all five room folders and Room2 is named again on its own, so one folder is
  // reached by two entries. The raw string passes the doubled backslash to JSON, which makes it a
  // single one.
  auto proto = AssetConfigPrototype::Parse(R"({"Groups":[{"GroupName":"Rooms","UpdateWholeAB":true,"Paths":[
      {"Path":"Rooms/Room\\d"},{"Path":"Rooms/Room2","InInitialPacket":true},
      {"Path":"Acts/.*\\/Res","PathOutside":"ext/{0}"}]}]})",
                                           "proto");
  ASSERT_TRUE(proto);
  AssetConfigController config;
  config.ActivityResPaths = {"Rooms/Room5"};
  config.Groups.resize(1);
  // An outside path that the prototype doesn't mention, to show that expansion keeps such entries.
  config.Groups[0].Paths.push_back(BundleState{"Keep/Outside", false, true, "n", "g", "p"});
  proto->Modify(config, false, root);
  const auto& g = config.Groups[0];
  EXPECT_EQ(g.GroupName, "Rooms");
  EXPECT_TRUE(g.UpdateWholeAB);
  std::vector<std::string> paths;
  for (auto& p : g.Paths) paths.push_back(p.Path + (p.InInitialPacket ? "*" : ""));
  // Sorted by path. Room2 appears once and carries the initial-packet mark of its own entry. The
  // empty room, the one with just a dot file and the activity folder are gone.
  EXPECT_EQ(paths, (std::vector<std::string>{"Acts/Spring/Res", "Keep/Outside", "Rooms/Room1", "Rooms/Room2*"}));
  // The slot {0} is filled with the part after Acts/ in lower case, so Spring/Res gives
  // spring/res.
  EXPECT_EQ(g.Paths[0].PathOutside, "ext/spring/res");
}

// The shipped settings: the resource bases end in their fixed paths, and "android" follows.
TEST_F(AssetFilesTest, TheShippedRoomAndTarvelBasesEndInTheirPaths) {
  for (bool release : {true, false}) {
    FilePathTools::ReleaseBuild = release;
    EXPECT_EQ(HomeRoomConfigController::AssetBundleDownloadPath(), "/HomeRoomRes/android") << release;
    EXPECT_EQ(TarvelGameConfigController::AssetBundleDownloadPath(), "/CommonTarvel/android") << release;
  }
  // The flag was assigned directly and TearDown doesn't touch it, so it is put back here.
  FilePathTools::ReleaseBuild = false;
}

TEST_F(AssetFilesTest, RoomAndTarvelRecords) {
  auto rooms = std::make_shared<HomeRoomConfigController>();
  rooms->ResVersionCode = 12;
  rooms->Res_Server_URL_Beta = "https://beta.test/HomeRoomRes/";
  rooms->Res_Server_URL_Release = "https://rel.test/HomeRoomRes/";
  // Set before the records are made, because their download path takes the version code 12 from
  // the shared instance.
  HomeRoomConfigController::SetInstance(rooms);
  RoomFolderInfo folder;
  folder.Path = "Rooms/Room3";
  RoomResFakeInfo room(folder, "Room");
  EXPECT_EQ(room.DownloadABPath, "12/Rooms/Room3/Room.ab");
  EXPECT_EQ(room.TargetPath, room.DownloadABPath);
  // The local path has no version in front; only the download path does.
  EXPECT_EQ(room.LocalABPath, "Rooms/Room3/Room.ab");
  // A room needs the common material and the item bundle of its own folder, both named in lower
  // case.
  EXPECT_EQ(room.DependenciesBundleNames, (std::vector<std::string>{"dummymaterial.ab", "rooms/room3/item.ab"}));
  FilePathTools::SetResServerUrl("", false);
  // Base, "android", then the download path in lower case. The base has to end in a slash, as none
  // is put in.
  EXPECT_EQ(room.GetDownLoadUrl(), "https://beta.test/HomeRoomRes/android/12/rooms/room3/room.ab");
  FilePathTools::SetResServerUrl("", true);
  EXPECT_EQ(room.GetDownLoadUrl(), "https://rel.test/HomeRoomRes/android/12/rooms/room3/room.ab");
  // The item bundle needs just the common material and is not listed as depending on itself.
  EXPECT_EQ(RoomResFakeInfo(folder, "Item").DependenciesBundleNames, std::vector<std::string>{"dummymaterial.ab"});
  rooms->FakeVersionInfos = {room};
  // Found in spite of the different capitals.
  EXPECT_TRUE(rooms->GetRoomResInfoByABPath("rooms/ROOM3/room.AB"));
  VersionFileListing listing;
  // The path fits, but its version is 11 while the rooms are at 12, so this sum must not be taken.
  listing["a"] = BaseVersionFileItem{"b", "s", "12/rooms/room3/room.ab", "other-code", 11};
  // Version 12 fits, and the path matches once case is ignored, so this entry supplies the sum.
  listing["b"] = BaseVersionFileItem{"b", "s", "12/ROOMS/Room3/Room.ab", "md5-12", 12};
  rooms->RefreshMd5(listing, false);
  EXPECT_EQ(rooms->FakeVersionInfos[0].Md5, "md5-12");
  // True writes the sum to the iOS field, false to the ordinary one.
  rooms->RefreshMd5(listing, true);
  EXPECT_EQ(rooms->FakeVersionInfos[0].Md5Ios, "md5-12");

  auto tarvel = std::make_shared<TarvelGameConfigController>();
  tarvel->ResVersionCode = 3;
  TarvelGameConfigController::SetInstance(tarvel);
  TarvelGameFakeInfo map(true, "Maps/M1", "maps/m1");
  EXPECT_EQ(map.LocalABPath, "Maps/M1.ab");
  // The version code and the third argument make the download path, while the local path keeps the
  // second argument with its capitals.
  EXPECT_EQ(map.DownloadABPath, "3/maps/m1.ab");
  EXPECT_TRUE(map.DependenciesBundleNames.empty());
}

}  // namespace
