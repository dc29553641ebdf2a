// The room resource updater against a loopback resource server: the room queue (which rooms, in which order,
// pausing, resuming, its progress text), room tasks for the windows, the basic set, the activity bundles,
// ignored aborts and the automatic-download condition.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/net/Reachability.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "home/RoomData.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/HeldBundle.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/asset/VersionManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageM3Game.h"
#include "tests/sdk/asset/DownloadTestSupport.h"
#include "tests/support/ResServer.h"
#include "tests/support/NetTest.h"
#include "tests/support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Rooms 1 to 8 show resource 100 + id; room 8 is a coming-soon placeholder.
int32_t ResOf(int32_t room) { return 100 + room; }

class ResourceUpdateSubSystemTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    res.Install();
    VersionManager::OfflineMode = false;
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    LoadRooms();
    RoomManager::Instance()->InitStorage();
    listener_ = Framework::EventListener([this](Framework::BaseEvent& e) {
      if (auto* f = dynamic_cast<Framework::RoomResDownloadFinishEvent*>(&e)) finished.push_back(f->room_id);
    });
    Framework::EventDispatcher::Instance()->AddEventListener(Framework::RoomResDownloadFinishEvent::Type, listener_);
  }
  void TearDown() override {
    FilePathTools::SetResServerUrl("");
    engine::Reachability::SetOverride(std::nullopt);
    NetTest::TearDown();
  }
  static void LoadRooms() {
    std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/Configs/Home/homedata.json");
    json doc = json::parse(in);
    json tmpl = doc["room"][0];
    std::vector<json> rooms;
    for (int32_t id = 1; id <= 8; ++id) {
      json row = tmpl;
      row["roomID"] = id;
      row["unlock_Type"] = id == 8 ? -1 : id - 1;
      row["prefabPath_ID"] = ResOf(id);
      row["priority"] = 1;
      rooms.push_back(row);
    }
    doc["room"] = rooms;
    std::vector<json> worlds;
    json world = doc["world"][0];
    world["worldID"] = 1;
    world["roomID"] = json::array({1, 2, 3, 4, 5, 6, 7, 8});
    worlds.push_back(world);
    doc["world"] = worlds;
    HomeDataConfigManager::Instance()->InitConfigsFromText(doc.dump());
  }
  static void SetCurrentRoom(int32_t room) { RoomSave::Home().SetCurrentRoom(room); }

  std::string Md5(const std::string& text) { return download_testing::Md5Text(text, dataDir + "/scratch"); }
  // A room bundle's bytes: downloads are kept only when they open.
  static std::string Body(const std::string& path) { return engine::testing::ResServer::SmallBundle(path); }
  // The four bundle paths of a resource id, in the order the updater asks for them.
  static std::vector<std::pair<std::string, std::string>> Bundles(int32_t res) {
    const std::string r = std::to_string(res);
    return {{"roomres/prefabs/room/room" + r + ".ab", "Scene"},
            {"roomres/configs/room/room" + r + ".ab", "Data"},
            {"spriteatlas/remote/room/icon" + r + "/hd.ab", "RemoteSpriteAtlas"},
            {"roomres/materials/room" + r + ".ab", "RoomMat"}};
  }
  // Serves every bundle of these resource ids, `missing` of each left out, and the version file naming them all.
  void Serve(const std::vector<int32_t>& resIds, const std::vector<std::string>& missing = {},
             json extraGroups = json::object()) {
    json groups = extraGroups;
    for (const char* g : {"Scene", "Data", "RemoteSpriteAtlas", "RoomMat"})
      if (!groups.contains(g)) groups[g] = {{"whole", false}, {"files", json::object()}};
    for (int32_t id : resIds)
      for (const auto& [path, group] : Bundles(id)) {
        groups[group]["files"][path] = Md5(Body(path));
        if (std::find(missing.begin(), missing.end(), path) == missing.end()) ServeBundle(path, Body(path));
      }
    res.PutVersion(groups);
    bool loaded = false;
    VersionManager::LoadVersionFile([&](bool ok) { loaded = ok; });
    ASSERT_TRUE(FramesUntil([&] { return loaded; }));
  }
  // The bundle placed by hand, as an earlier run would have left it, and recorded as local.
  void PlaceLocal(const std::string& path) {
    const std::string full = FilePathTools::persistentDataPath_Platform() + "/" + path;
    fs::create_directories(fs::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << Body(path);
    VersionManager::RefreshRemoteToLocal({path});
  }
  static ResourceUpdateSubSystem* Up() { return ResourceUpdateSubSystem::Instance(); }
  bool Settled() {
    return FramesUntil([] { return Up()->RoomDownloadState() != 1; });
  }

  // A bundle answered after `delayMs`.
  void ServeBundle(const std::string& name, const std::string& body, int delayMs = 0) {
    res.PutBundle(name, body);
    if (delayMs) res.BundleFault(name, {{"fault", "delay"}, {"ms", delayMs}, {"method", "GET"}, {"times", 0}});
  }
  engine::testing::ResServer res;
  std::vector<int32_t> finished;
  Framework::EventListener listener_;
};

TEST_F(ResourceUpdateSubSystemTest, TheQueueHoldsTheCurrentRoomAndTheNextTwoThatMissFilesAndFetchesThemInTurn) {
  ASSERT_NO_FATAL_FAILURE(Serve({ResOf(3), ResOf(4), ResOf(5), ResOf(6), ResOf(7), ResOf(8)}));
  for (const auto& [path, group] : Bundles(ResOf(5))) PlaceLocal(path);
  SetCurrentRoom(4);
  EXPECT_TRUE(Up()->IsResReady4Room(5));
  EXPECT_FALSE(Up()->IsResReady4Room(4));
  Up()->CheckAllRoomRes();
  // 3 lies behind the player, 5 is ready, 7 is three ahead, 8 is coming soon.
  for (int32_t room : {3, 5, 7, 8}) EXPECT_FALSE(Up()->IsRoomInDownloading(room)) << room;
  EXPECT_TRUE(Up()->IsRoomInDownloading(4));
  EXPECT_TRUE(Up()->IsRoomInDownloading(6));
  EXPECT_EQ(Up()->GetDownloadProcessString(), "(0/8)0%");
  EXPECT_EQ(Up()->GetRoomDownloadProgressString(6), "0/4");
  EXPECT_EQ(Up()->GetRoomDownloadProgressString(7), "0/0");
  EXPECT_FLOAT_EQ(Up()->GetRoomDownloadProgress(7), 1.0f);

  // Room 6's files arrive by another way after it was queued: it still fetches the set it was queued with.
  for (const auto& [path, group] : Bundles(ResOf(6))) PlaceLocal(path);
  Up()->DownloadRoomRes();
  EXPECT_TRUE(Up()->IsDownloadingRoomRes());
  ASSERT_TRUE(Settled());
  RunFrames(1);
  EXPECT_EQ(Up()->RoomDownloadState(), 0);
  EXPECT_EQ(finished, (std::vector<int32_t>{4, 6}));
  EXPECT_EQ(Up()->GetDownloadProcessString(), "(8/8)100%");
  EXPECT_EQ(res.Seen("HEAD").size(), 8u);
  EXPECT_FALSE(Up()->HasRoomResToDownLoad());
  EXPECT_TRUE(Up()->IsResReady4Room(4) && Up()->IsResReady4Room(6));
  EXPECT_FALSE(Up()->IsResReady4Room(7));
}

TEST_F(ResourceUpdateSubSystemTest, AFailurePausesTheRoomWhichResumesOnRequestAndTheTextCountsFiles) {
  const auto b = Bundles(ResOf(2));
  ASSERT_NO_FATAL_FAILURE(Serve({ResOf(2)}, {b[1].first, b[2].first}));
  PlaceLocal(b[3].first);
  SetCurrentRoom(2);
  Up()->CheckAllRoomRes();
  Up()->DownloadRoomRes();
  ASSERT_TRUE(Settled());
  // The file that exists lands too, whichever order the answers come in.
  ASSERT_TRUE(FramesUntil([] { return Up()->GetRoomDownloadProgressString(2) == "1/3"; }));
  // Every answer of this round is in (a busy machine may bring the other missing file's last 404 late),
  // so none can pause the resumed round below.
  ASSERT_TRUE(FramesUntil([] { return DownloadManager::Instance()->m_DownloadingTasks.empty(); }));
  RunFrames(1);
  EXPECT_EQ(Up()->RoomDownloadState(), 2);
  EXPECT_EQ(Up()->GetDownloadProcessString(), "(1/3)33%");
  EXPECT_EQ(Up()->GetRoomDownloadProgressString(2), "1/3");
  EXPECT_TRUE(finished.empty());
  Up()->CheckAllRoomRes();  // a paused queue is rebuilt, the room in work kept
  EXPECT_TRUE(Up()->HasRoomResToDownLoad());

  for (int i : {1, 2}) ServeBundle(b[i].first, Body(b[i].first));
  Up()->DownloadRoomRes();
  EXPECT_EQ(Up()->GetDownloadProcessString(), "(0/2)0%");
  ASSERT_TRUE(Settled());
  RunFrames(1);
  EXPECT_EQ(Up()->RoomDownloadState(), 0);
  EXPECT_EQ(finished, std::vector<int32_t>{2});
  EXPECT_EQ(Up()->GetDownloadProcessString(), "(2/2)100%");
  EXPECT_FALSE(LogContains("OnRoomDownloadFinished called when m_RoomDownloadState is 2"));
}

TEST_F(ResourceUpdateSubSystemTest, ResumingARoomWhoseFilesArrivedMeanwhileCountsItAsDone) {
  const auto b = Bundles(ResOf(2));
  ASSERT_NO_FATAL_FAILURE(Serve({ResOf(2)}, {b[0].first}));
  for (int i : {1, 2, 3}) PlaceLocal(b[i].first);
  SetCurrentRoom(2);
  Up()->CheckAllRoomRes();
  Up()->DownloadRoomRes();
  ASSERT_TRUE(Settled());
  ASSERT_EQ(Up()->RoomDownloadState(), 2);
  // The room-choice window fetches the file meanwhile.
  ServeBundle(b[0].first, Body(b[0].first));
  bool fetched = false;
  Up()->Check4RoomRes(ResOf(2), [&](bool ok) { fetched = ok; });
  ASSERT_TRUE(FramesUntil([&] { return fetched; }));
  Up()->DownloadRoomRes();
  EXPECT_EQ(Up()->RoomDownloadState(), 0);
  ASSERT_TRUE(FramesUntil([&] { return !finished.empty(); }));
  EXPECT_EQ(finished, std::vector<int32_t>{2});
  EXPECT_FALSE(Up()->HasRoomResToDownLoad());
  EXPECT_FALSE(LogContains("OnRoomDownloadFinished called when m_RoomDownloadState is 2"));
}

TEST_F(ResourceUpdateSubSystemTest, ATaskTellsItsLatestCallerOnceAndLeavesOnTheNextFrame) {
  const auto b = Bundles(ResOf(3));
  ASSERT_NO_FATAL_FAILURE(Serve({ResOf(2), ResOf(3)}, {b[0].first}));
  for (const auto& [path, group] : Bundles(ResOf(2))) PlaceLocal(path);

  std::vector<bool> ready;
  Up()->Check4RoomRes(ResOf(2), [&](bool ok) { ready.push_back(ok); });
  EXPECT_EQ(ready, std::vector<bool>{true}) << "nothing missing: told before returning";
  EXPECT_EQ(Up()->RunningTaskCount(), 1u);
  Up()->Update(0.016f);  // the next frame
  EXPECT_EQ(Up()->RunningTaskCount(), 0u);

  // Two windows ask for the same room; one file is missing on the server. The second takes the task's
  // callback: the first is not told.
  std::vector<bool> first, second;
  Up()->Check4RoomRes(ResOf(3), [&](bool ok) { first.push_back(ok); });
  Up()->Check4RoomRes(ResOf(3), [&](bool ok) { second.push_back(ok); });
  EXPECT_EQ(Up()->RunningTaskCount(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return !second.empty(); }));
  // The other three files arrive after the failure.
  ASSERT_TRUE(FramesUntil([&] {
    for (int i : {1, 2, 3})
      if (!fs::exists(FilePathTools::GetBundleLoadPath(b[i].first))) return false;
    return true;
  }));
  RunFrames(2);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<bool>{false});
  Up()->Update(0.016f);
  EXPECT_EQ(Up()->RunningTaskCount(), 0u);

  // A later request starts afresh with the files still missing.
  ServeBundle(b[0].first, Body(b[0].first));
  std::vector<bool> again;
  Up()->Check4RoomRes(ResOf(3), [&](bool ok) { again.push_back(ok); });
  ASSERT_TRUE(FramesUntil([&] { return !again.empty(); }));
  EXPECT_EQ(again, std::vector<bool>{true});
  // Four files (the one the server has not asked for in its four attempts), then only the missing one again.
  EXPECT_EQ(res.Seen("HEAD").size(), 3u + 4u + 1u);
}

// An abort tells no task and counts nothing; the room queue pauses, so the next start resumes it.
TEST_F(ResourceUpdateSubSystemTest, AbortedDownloadsNeitherAdvanceNorFailARunAndTheQueueResumes) {
  ASSERT_NO_FATAL_FAILURE(Serve({ResOf(2), ResOf(3)}));
  for (const auto& [path, group] : Bundles(ResOf(2))) ServeBundle(path, Body(path), 500);
  for (const auto& [path, group] : Bundles(ResOf(3))) ServeBundle(path, Body(path), 500);
  SetCurrentRoom(2);
  Up()->CheckAllRoomRes();
  Up()->DownloadRoomRes();
  int told = 0;
  Up()->Check4RoomRes(ResOf(3), [&](bool) { ++told; });
  RunFrames(2);
  VersionManager::AbortAllDownloadTask();
  RunFrames(5);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(Up()->RoomDownloadState(), 2);
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(Up()->GetDownloadProcessString(), "(0/8)0%");
  Up()->DownloadRoomRes();
  ASSERT_TRUE(FramesUntil([&] { return Up()->RoomDownloadState() == 0; }));
  EXPECT_EQ(finished, std::vector<int32_t>{2});
}

TEST_F(ResourceUpdateSubSystemTest, TheBasicSetSkipsFilesInPlaceAndTakesOneAtlasDefinition) {
  json groups = {{"UI", {{"whole", true}, {"files", {{"ui/a.ab", Md5("ui/a.ab")}, {"ui/b.ab", Md5("ui/b.ab")}}}}},
                 {"LocalSpriteAtlas",
                  {{"whole", true}, {"files", {{"atlas/hd/x.ab", Md5("atlas/hd/x.ab")}, {"atlas/sd/x.ab", Md5("atlas/sd/x.ab")}}}}}};
  for (const char* p : {"ui/a.ab", "ui/b.ab", "atlas/hd/x.ab", "atlas/sd/x.ab"})
    ServeBundle(p, p);
  ASSERT_NO_FATAL_FAILURE(Serve({}, {}, groups));
  // On disk with the right md5 but not recorded: recorded during the check, not fetched.
  fs::create_directories(FilePathTools::persistentDataPath_Platform() + "/ui");
  std::ofstream(FilePathTools::persistentDataPath_Platform() + "/ui/a.ab", std::ios::binary) << "ui/a.ab";

  ASSERT_TRUE(Up()->IsBasicResourceNeedUpdate());
  EXPECT_TRUE(VersionManager::GetUpdateFilesDict("UI").count("ui/b.ab"));
  EXPECT_FALSE(VersionManager::GetUpdateFilesDict("UI").count("ui/a.ab"));
  EXPECT_FLOAT_EQ(Up()->BasicDownloadProgress(), 0.0f);
  int ok = 0, failed = 0;
  Up()->DownLoadBasicUpdateFiles([&] { ++ok; }, [&] { ++failed; });
  ASSERT_TRUE(FramesUntil([&] { return ok + failed > 0; }));
  EXPECT_EQ(ok, 1);
  EXPECT_FLOAT_EQ(Up()->BasicDownloadProgress(), 1.0f);
  EXPECT_TRUE(fs::exists(FilePathTools::persistentDataPath_Platform() + "/atlas/hd/x.ab"));
  EXPECT_FALSE(fs::exists(FilePathTools::persistentDataPath_Platform() + "/atlas/sd/x.ab"));

  ResourcesManager::Instance()->useSdAtlas = true;
  auto sd = Up()->GetUpdateLocalSpriteAtlasFiles();
  ASSERT_EQ(sd.size(), 1u);
  EXPECT_EQ(sd.begin()->first, "atlas/sd/x.ab");
  ResourcesManager::Instance()->useSdAtlas = false;

  EXPECT_FALSE(Up()->IsBasicResourceNeedUpdate());
  ok = 0;
  Up()->DownLoadBasicUpdateFiles([&] { ++ok; }, nullptr);
  EXPECT_EQ(ok, 1) << "an empty set succeeds at once";
  EXPECT_FLOAT_EQ(Up()->BasicDownloadProgress(), 0.0f);
}

// Every basic file that fails calls the failure handler; the success never comes in that run.
TEST_F(ResourceUpdateSubSystemTest, EachFailedBasicFileCallsTheFailureHandler) {
  json groups = {{"UI", {{"whole", true}, {"files", {{"ui/a.ab", Md5("ui/a.ab")}, {"ui/b.ab", Md5("ui/b.ab")},
                                                     {"ui/c.ab", Md5("ui/c.ab")}}}}}};
  ServeBundle("ui/c.ab", "ui/c.ab");
  ASSERT_NO_FATAL_FAILURE(Serve({}, {}, groups));
  ASSERT_TRUE(Up()->IsBasicResourceNeedUpdate());
  int ok = 0, failed = 0;
  Up()->DownLoadBasicUpdateFiles([&] { ++ok; }, [&] { ++failed; });
  ASSERT_TRUE(FramesUntil([&] { return failed == 2 && fs::exists(FilePathTools::GetBundleLoadPath("ui/c.ab")); }));
  RunFrames(5);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(ok, 0);
}

TEST_F(ResourceUpdateSubSystemTest, ActivityBundlesAnswerFalseForEachFailedFileAndNeedANetwork) {
  json groups = {{"Activity", {{"whole", false}, {"files", {{"activityconfig.ab", Md5("activityconfig.ab")},
                                                            {"activity/beach.ab", Md5("activity/beach.ab")},
                                                            {"activity/pool.ab", Md5("activity/pool.ab")}}}}}};
  ServeBundle("activityconfig.ab", "activityconfig.ab");
  ASSERT_NO_FATAL_FAILURE(Serve({}, {}, groups));
  std::vector<bool> told;
  auto record = [&](bool ok) { told.push_back(ok); };

  engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
  engine::Reachability::Refresh();
  Up()->UpdateActivityRes({"activityconfig"}, record);
  EXPECT_EQ(told, std::vector<bool>{false}) << "no network: false at once";
  engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  engine::Reachability::Refresh();

  told.clear();
  Up()->UpdateActivityRes({"activityconfig", "activity/Beach", "activity/pool", "../x"}, record);
  ASSERT_TRUE(FramesUntil([&] { return told.size() == 2; }));
  // The bundle that exists still arrives, and does not answer true after the failures.
  ASSERT_TRUE(FramesUntil([] { return VersionManager::GetUpdateFilesDict("Activity", "activityconfig.ab").empty(); }));
  RunFrames(5);
  EXPECT_EQ(told, (std::vector<bool>{false, false})) << "each missing bundle answers false";
  EXPECT_TRUE(LogContains("UpdateActivityRes: refused the resource name \"../x\""));

  told.clear();
  Up()->UpdateActivityRes({"activityconfig"}, record);
  EXPECT_EQ(told, std::vector<bool>{true}) << "nothing left to fetch: true at once";
}

TEST_F(ResourceUpdateSubSystemTest, RoomsDownloadWithoutAskingOnlyOverWifiAndPastTheSetLevel) {
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  ASSERT_NE(global, nullptr);
  const int32_t level = global->Download_Room_Level;
  auto* m3 = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  struct Case {
    engine::NetworkReachability net;
    int32_t passed;
    bool expected;
  };
  using engine::NetworkReachability;
  const std::vector<Case> cases = {{NetworkReachability::ReachableViaLocalAreaNetwork, level, true},
                                   {NetworkReachability::ReachableViaLocalAreaNetwork, level - 1, false},
                                   {NetworkReachability::ReachableViaCarrierDataNetwork, level + 5, false},
                                   {NetworkReachability::NotReachable, level + 5, false}};
  for (const auto& c : cases) {
    engine::Reachability::SetOverride(c.net);
    engine::Reachability::Refresh();
    m3->SetPlayedLevelCount(c.passed);
    EXPECT_EQ(Up()->CanAutoDownload(), c.expected) << static_cast<int>(c.net) << " " << c.passed;
  }
}

TEST_F(ResourceUpdateSubSystemTest, OfflineEveryRoomIsReadyAndNothingIsAsked) {
  VersionManager::OfflineMode = true;
  SetCurrentRoom(2);
  EXPECT_TRUE(Up()->IsResReady4Room(2));
  Up()->CheckAllRoomRes();
  EXPECT_FALSE(Up()->HasRoomResToDownLoad());
  EXPECT_FALSE(Up()->IsBasicResourceNeedUpdate());
  EXPECT_FALSE(Up()->IsResReady4Room(42)) << "a room without a resource id is never ready";
  EXPECT_TRUE(LogContains("Can't find room 42's res"));
  EXPECT_FALSE(LogContains("Version文件出错"));
  EXPECT_TRUE(res.Seen().empty());
  VersionManager::OfflineMode = false;
}

// The resource folder the build writes: its version file lists a room's bundles with their real md5s, and the
// room's download fetches them all.
TEST_F(ResourceUpdateSubSystemTest, TheBuildsResourceFolderServesARoomsBundles) {
  res.game.ResFolder(HALVORY_RES_DIR);
  bool loaded = false;
  VersionManager::LoadVersionFile([&](bool ok) { loaded = ok; });
  ASSERT_TRUE(FramesUntil([&] { return loaded; }));
  const auto files = Up()->GetNeededUpdateFiles4RoomRes(101);
  ASSERT_EQ(files.size(), 3u);  // scene, data and the atlas folder's bundle
  bool ready = false;
  Up()->Check4RoomRes(101, [&](bool ok) { ready = ok; });
  ASSERT_TRUE(FramesUntil([&] { return ready; }));
  for (const auto& [path, md5] : files)
    EXPECT_EQ(QuenlowSDK::Asset::AssetUtils::BuildFileMd5(FilePathTools::GetBundleLoadPath(path)), md5) << path;
  EXPECT_TRUE(Up()->GetNeededUpdateFiles4RoomRes(101).empty());
}

// The build's resource folder holds the activities' design data that the game asks for at each visit home: it is
// fetched once with its md5 and holds the shipped tables, and no look-up of it logs a missing bundle.
TEST_F(ResourceUpdateSubSystemTest, TheBuildsResourceFolderServesTheActivitiesDesignData) {
  res.game.ResFolder(HALVORY_RES_DIR);
  bool loaded = false;
  VersionManager::LoadVersionFile([&](bool ok) { loaded = ok; });
  ASSERT_TRUE(FramesUntil([&] { return loaded; }));
  const auto files = VersionManager::GetUpdateFilesDict("Activity", "activityconfig.ab");
  ASSERT_EQ(files.size(), 1u);
  std::vector<bool> told;
  auto record = [&](bool ok) { told.push_back(ok); };
  Up()->UpdateActivityRes({"activityconfig"}, record);
  ASSERT_TRUE(FramesUntil([&] { return !told.empty(); }));
  EXPECT_EQ(told, std::vector<bool>{true});
  const std::string path = FilePathTools::GetBundleLoadPath("activityconfig.ab");
  EXPECT_EQ(AssetUtils::BuildFileMd5(path), files.begin()->second);
  auto bundle = engine::AssetBundle::LoadFromFile(path);
  ASSERT_TRUE(bundle);
  auto data = bundle->LoadAsset<engine::TextAsset>("activitydata");
  ASSERT_TRUE(data);
  std::ifstream shipped(std::string(HALVORY_ASSETS_DIR) + "/ActivityConfig/activitydata.json", std::ios::binary);
  EXPECT_EQ(data->text, std::string(std::istreambuf_iterator<char>(shipped), {}));
  // The next visit home finds it current.
  told.clear();
  Up()->UpdateActivityRes({"activityconfig"}, record);
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_FALSE(LogContains("GetAssetBundleMd5 error")) << "no look-up misses the bundle";
  EXPECT_FALSE(LogContains("GetAssetBundleHash error"));
}

// A room bundle that does not read: held after it was cut following a good download, published damaged with a
// matching md5 (held, or fetched by the room's download), served with an md5 that never matches, or with no
// server at first.
struct DamagedBundle {
  const char* name;
  bool publishedCut;      // the resource folder serves the cut bytes, under their own md5
  bool wrongBytes;        // every GET answers other bytes of the same length
  bool serverAtFirst;     // the resource server answers when the bundle is set aside
  bool told;              // the room's update failed for good, logged once
  bool healed;            // a good copy is held at the end
  bool held = true;       // the cut bytes are held at the start; else the room's download fetches them
  friend void PrintTo(const DamagedBundle& c, std::ostream* os) { *os << c.name; }
};

class DamagedBundleTest : public ResourceUpdateSubSystemTest, public ::testing::WithParamInterface<DamagedBundle> {};

TEST_P(DamagedBundleTest, IsSetAsideDrawnFromThePackageAndFetchedAgain) {
  const DamagedBundle& c = GetParam();
  engine::testing::CaptureSdkLog(log);
  const std::string name = "roomres/prefabs/room/room101.ab";
  std::ifstream in(std::string(HALVORY_RES_DIR) + "/android/v1_0_0/" + name, std::ios::binary);
  const std::string good(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(good.size(), 9000u);
  const std::string cut = good.substr(0, 9000);
  const std::string published = c.publishedCut ? cut : good;
  res.PutVersion({{"Scene", {{"files", {{name, Md5(published)}}}}}});
  res.PutBundle(name, published);
  if (c.wrongBytes) res.BundleFault(name, {{"fault", "wrongBytes"}, {"method", "GET"}, {"times", 0}});
  bool loaded = false;
  VersionManager::LoadVersionFile([&](bool ok) { loaded = ok; });
  ASSERT_TRUE(FramesUntil([&] { return loaded; }));
  // Held and recorded as current: only its bytes say otherwise.
  const std::string held = FilePathTools::GetBundleLoadPath(name);
  if (c.held) {
    fs::create_directories(fs::path(held).parent_path());
    std::ofstream(held, std::ios::binary) << cut;
    VersionManager::RefreshRemoteToLocal({name});
  }
  ASSERT_EQ(Up()->GetNeededUpdateFiles4RoomRes(101).count(name), c.held ? 0u : 1u);

  ASSERT_TRUE(QuenlowSDK::Asset::HeldBundle::OnSetAside) << "the wiring hands set-aside bundles to the updater";
  auto told = [this] {
    size_t n = 0;
    for (const auto& line : engine::testing::EngineTest::log)
      n += line.text.find("the update of room resource 101 failed") != std::string::npos;
    return n;
  };
  if (!c.serverAtFirst) FilePathTools::SetResServerUrl("http://127.0.0.1:1/res/");
  res.ClearSeen();

  if (!c.held) {
    // The room's download brings bytes with the right md5 that do not open: not kept nor recorded, and the room
    // goes on from the package's copy.
    std::vector<bool> answers;
    Up()->Check4RoomRes(101, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(FramesUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Up()->GetNeededUpdateFiles4RoomRes(101).count(name), 1u) << "not recorded as current";
  }
  // The room is drawn from the package's copy at once.
  auto prefab = ResourcesManager::Instance()->LoadResource<engine::Prefab>("RoomRes/Prefabs/Room/Room101/10107_3");
  EXPECT_TRUE(prefab) << "the room draws without its downloaded bundle";
  EXPECT_TRUE(LogContains("the bundle " + held + " does not read; moved it to " + held + ".broken"));
  EXPECT_TRUE(fs::exists(held + ".broken"));

  // The fetch that follows ends (no new attempt starts once the queue is idle).
  auto* downloads = DownloadManager::Instance();
  ASSERT_TRUE(FramesUntil([&] { return downloads->m_DownloadingTasks.empty() && downloads->pendingDownloads.empty(); }));
  RunFrames(3);
  if (!c.serverAtFirst) {
    EXPECT_TRUE(res.Seen().empty());
    EXPECT_FALSE(fs::exists(held));
    EXPECT_EQ(told(), 0u) << "no server is no failed update";
    // Once the server answers, the room's check lists the missing file and fetches it.
    res.Install();
    EXPECT_EQ(Up()->GetNeededUpdateFiles4RoomRes(101).count(name), 1u);
    bool done = false;
    Up()->Check4RoomRes(101, [&](bool) { done = true; });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
  } else {
    EXPECT_EQ(res.Seen("HEAD").size(), c.wrongBytes ? 4u : c.held ? 1u : 2u)
        << "fetched again once, four tries at most";
  }
  EXPECT_EQ(told(), c.told ? 1u : 0u);
  if (c.healed) {
    std::ifstream now(held, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(now), {}), good);
    EXPECT_EQ(Up()->GetNeededUpdateFiles4RoomRes(101).count(name), 0u) << "recorded as current";
    ResourcesManager::Instance()->Clear();
    EXPECT_TRUE(ResourcesManager::Instance()->LoadResource<engine::Prefab>("RoomRes/Prefabs/Room/Room101/10107_3"));
    EXPECT_FALSE(fs::exists(held + ".temp"));
  } else {
    EXPECT_FALSE(fs::exists(held)) << "no copy that does not read is kept";
    // The room goes on from the package (a window entering it is told yes), and a later check that fails again
    // says nothing new.
    std::optional<bool> entered;
    Up()->Check4RoomRes(101, [&](bool ok) { entered = ok; });
    ASSERT_TRUE(FramesUntil([&] { return entered.has_value(); }));
    EXPECT_EQ(entered, true);
    EXPECT_EQ(told(), 1u);
    EXPECT_TRUE(ResourcesManager::Instance()->LoadResource<engine::Prefab>("RoomRes/Prefabs/Room/Room101/10107_3"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedBundleTest,
                         ::testing::Values(DamagedBundle{"CutAfterAGoodDownload", false, false, true, false, true},
                                           DamagedBundle{"PublishedDamagedWithAMatchingMd5", true, false, true, true, false},
                                           DamagedBundle{"PublishedDamagedFetchedByTheRoom", true, false, true, true, false,
                                                         false},
                                           DamagedBundle{"Md5NeverMatching", false, true, true, true, false},
                                           DamagedBundle{"NoServerAtFirst", false, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
