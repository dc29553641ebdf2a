// The activity list from the game test server's fixtures, applied by the registry: the request it sends, a
// future operating element skipped, a client-defined element known by its user data, the later test element
// of a type kept, an ended element fetching nothing, and the listed resources fetched from
// "<download root>/activities/<escaped id>/<published name>" and checked against the md5 in their names; offline,
// the server's last runs in place of the packaged ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/net/WebRequest.h"
#include "progress/activity/RegisteredModels.h"
#include "storage/records/StorageActivity.h"
#include "network/proto/activity.pb.h"
#include "progress/ActivityTestSupport.h"
#include "progress/activity/Model.h"
#include "sdk/account/AccountManager.h"
#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "support/ApiTesting.h"
#include "support/NetTest.h"
#include "support/ResServer.h"
#include "support/SdkLogCapture.h"
#include "support/TestsPath.h"

using namespace activity_testing;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kPass = "OPS_EVENT_TYPE_TMBATTLEPASS";
constexpr const char* kStreak = "OPS_EVENT_TYPE_TM_WIN_STREAK";
constexpr const char* kGift = "OPS_EVENT_TYPE_TM_RECHARGE_GIFT";
constexpr const char* kHome = "OPS_EVENT_TYPE_HVBATTLEPASS";
constexpr const char* kBanner = "tmpass_banner_P1_f02672204a7aee3ec2324b173c4740de.ab";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ActivityServerTest : public ActivityTest {
 protected:
  void SetUp() override {
    ActivityTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    engine::testing::CaptureSdkLog(log);
    res.game.Op({{"op", "clock"}, {"ms", kStart}});
    // The fixture's resources, served as the server's activity folder holds them.
    const fs::path from = engine::testing::TestsPath("interop/fixtures/res/android/activities");
    for (const auto& file : fs::recursive_directory_iterator(from))
      if (file.is_regular_file())
        res.Put("activities/" + fs::relative(file.path(), from).string(), FileText(file.path().string()));
    res.PutVersion(json::object());
    res.Install();
    QuenlowSDK::Asset::VersionManager::OfflineMode = false;
    LogIn();
    // The home pass is client-defined: design row 101, open now.
    Tables(Base(), {Define(kPass), Define(kStreak), Define(kGift), Define(kHome)}, {Group(1, 0)},
           {Row(101, 1, kHome, 7 * 86400, 86400)});
  }
  void TearDown() override {
    QuenlowSDK::Asset::FilePathTools::SetResServerUrl("");
    ActivityTest::TearDown();
  }
  // The client pointed at the server and logged in as player p1.
  void LogIn() {
    engine::testing::ConnectApiTo(res.game.Url(), res.game.secret());
    json pair = res.game.AddPlayer("p1");
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"],
                                                                  pair["tokenExpire"].get<uint64_t>());
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginStatus(QuenlowSDK::Account::LoginStatus::LOGIN);
  }
  // The server gone, and the game started again without it (knowing no server time).
  void GoOffline() {
    res.game.Stop();
    engine::DestroyImmediate(QuenlowSDK::Network::API::APIManager::Instance()->gameObject());
    engine::testing::ConnectApiTo("");
  }
  // A new start of the game: the registry and its in-memory list are gone, the save and settings stay.
  Activity::ProxyCustom& Restart() {
    Registry()->Release();
    engine::DestroyImmediate(Registry()->gameObject());
    return StartProxy();
  }
  bool FramesUntil(const std::function<bool()>& done) {
    return engine::testing::RunUntil(done, [this] {
      RunFrames(1);
      Drain();
    });
  }
  std::vector<json> Seen(const std::string& name) {
    std::vector<json> out;
    for (auto& r : res.game.Requests())
      if (r["name"] == name) out.push_back(r);
    return out;
  }
  std::vector<std::string> Fetched() {
    std::vector<std::string> out;
    for (auto& r : res.game.Requests()) {
      std::string path = r["path"];
      if (r["httpMethod"] == "GET" && path.find("/activities/") != std::string::npos) out.push_back(path);
    }
    return out;
  }
  // The server back, the player logged in an hour on, and a new start that lists the server's pass.
  void BackOnlineUntilThePassIsListed() {
    ASSERT_TRUE(res.game.Start()) << res.game.error();
    res.game.Op({{"op", "clock"}, {"ms", kStart}});
    res.game.ResFolder(res.folder);
    LogIn();
    clock->AdvanceMs(kHour);
    Restart();
    ASSERT_TRUE(FramesUntil([&] { return !Seen("CGetResActivities").empty() && Registry()->CheckDatas().count(kPass); }));
  }
  static Activity::Model* Registry() { return Activity::Model::Instance(); }
  engine::testing::ResServer res;
};

TEST_F(ActivityServerTest, TheFixtureListIsAppliedAndItsResourcesFetchedAndChecked) {
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] {
    return Registry()->AreResourcesDownloadedFor("tm pass+1") && Registry()->AreResourcesDownloadedFor("streak-b");
  }));

  auto asked = Seen("CGetResActivities");
  ASSERT_EQ(asked.size(), 1u);
  const json& request = asked[0]["request"];
  EXPECT_EQ(request["platform"], "PLATFORM_GOOGLE");
  EXPECT_EQ(request["version"], "1");
  EXPECT_EQ(request["advance_days"], 1);
  EXPECT_EQ(request["activity_types"], (json{{kHome, "101"}}));

  const auto& applied = Registry()->CheckDatas();
  ASSERT_TRUE(applied.count(kPass));
  EXPECT_EQ(applied.at(kPass).ActivityId, "tm pass+1");
  // The client-defined element: reported by the server for the user data the client sent, applied under it.
  ASSERT_TRUE(applied.count(kHome));
  EXPECT_EQ(applied.at(kHome).UserData, "101");
  EXPECT_EQ(applied.at(kHome).ActivityId, "hv-custom");
  EXPECT_FALSE(LogContains(std::string(kHome) + " entity is null"));
  // The later test element of a type wins.
  EXPECT_TRUE(Registry()->CheckActivityIsTest(kStreak, "streak-b"));
  EXPECT_FALSE(Registry()->CheckActivityIsTest(kStreak, "streak-a"));
  // Not yet started: never applied.
  if (applied.count(kGift)) { EXPECT_NE(applied.at(kGift).ActivityId, "gift-next"); }

  // The id is escaped as one path segment; the ended run's file is never asked for.
  auto fetched = Fetched();
  EXPECT_NE(std::find(fetched.begin(), fetched.end(), std::string("/res/android/activities/tm%20pass%2B1/") + kBanner),
            fetched.end());
  for (const auto& path : fetched) EXPECT_EQ(path.find("gift"), std::string::npos) << path;
  const std::string root = QuenlowSDK::Asset::FilePathTools::persistentDataPath_Platform();
  EXPECT_EQ(FileText(root + "/tmpass/banner.ab"), "the triple-match pass banner, season 1\n");
  EXPECT_TRUE(fs::exists(root + "/tmpass/banner.ab.P1"));
  EXPECT_TRUE(fs::exists(root + "/tmpass/rewards.ab.P1"));
  EXPECT_TRUE(fs::exists(root + "/streak/board.ab.S2"));
  EXPECT_FALSE(fs::exists(root + "/gift/pack.ab"));
}

TEST_F(ActivityServerTest, AResourceVersionCodeThatIsNoNumberIsSentAsZeroWithAWarning) {
  struct Case {
    const char* versionCode;
    const char* sent;
    bool warned;
  };
  for (const Case& c : {Case{"12", "12", false}, Case{"v1", "0", true}}) {
    json config = json::parse(FileText(assets + "/Settings/AssetConfigController.json"));
    config["VersionCode"] = c.versionCode;
    std::ofstream(assets + "/Settings/AssetConfigController.json") << config.dump();
    engine::Resources::ClearCache();
    QuenlowSDK::Asset::AssetConfigController::Drop();
    res.game.Op({{"op", "clearRequests"}});
    log.clear();
    // A list the previous case got outlives the release and stays fresh for the fetch cool-down (300 s):
    // past it, the next start asks the server again however far that answer had come.
    clock->AdvanceMs(301 * 1000);
    StartProxy();
    ASSERT_TRUE(FramesUntil([&] { return !Seen("CGetResActivities").empty(); })) << c.versionCode;
    json request = Seen("CGetResActivities")[0]["request"];
    EXPECT_EQ(request.value("version", std::string("0")), c.sent) << c.versionCode;
    EXPECT_EQ(LogContains("version is not in proper format"), c.warned) << c.versionCode;
  }
}

TEST_F(ActivityServerTest, ResourceNamesThatCannotBeFilesOfTheFolderAreRefusedOnceAndNeverFetched) {
  StartProxy();
  // Every fetch of the fixture list has ended before counting, the other element's too.
  ASSERT_TRUE(FramesUntil([&] {
    return Registry()->AreResourcesDownloadedFor("tm pass+1") && Registry()->AreResourcesDownloadedFor("streak-b");
  }));
  const int32_t open = engine::http::WebRequest::InFlight();
  const size_t before = Fetched().size();
  QuenlowSDK::Network::API::Protocol::SGetResActivities list;
  auto* entry = list.add_activities();
  entry->set_activity_id("tm pass+1");
  entry->set_activity_type(kPass);
  entry->set_start_time(static_cast<uint64_t>(kStart - kHour));
  entry->set_end_time(static_cast<uint64_t>(kStart + kDay));
  entry->set_reward_end_time(static_cast<uint64_t>(kStart + 2 * kDay));
  entry->set_config("{}");
  const std::string bad[] = {"../../escape_X_0123456789abcdef0123456789abcdef.ab",
                             "/etc/passwd_X_0123456789abcdef0123456789abcdef.ab",
                             "tmpass\\banner_X_0123456789abcdef0123456789abcdef.ab",
                             std::string("tmpass_nul\0_X_0123456789abcdef0123456789abcdef.ab", 50)};
  for (const auto& name : bad) entry->add_resource_path(name);
  entry->add_resource_path(kBanner);
  log.clear();
  Registry()->ParseForTest(list);
  for (int i = 0; i < 4; ++i) {
    size_t lines = 0;
    for (const auto& line : log)
      lines += line.text.find("activity tm%20pass%2B1: refused resource name " + std::to_string(i) + " ") !=
               std::string::npos;
    EXPECT_EQ(lines, 1u) << i;
  }
  // A fetch it started would have reached the server once no more are open than before.
  RunFrames(5);
  ASSERT_TRUE(FramesUntil([&] { return engine::http::WebRequest::InFlight() <= open; }));
  EXPECT_EQ(Fetched().size(), before);
  EXPECT_FALSE(fs::exists(QuenlowSDK::Asset::FilePathTools::persistentDataPath_Platform() + "/../escape.ab"));
}

// Bought online, the pass is the same run offline: the ticket stays bought, a claimed reward stays claimed,
// and points won offline are the online run's when the server is back.
TEST_F(ActivityServerTest, OfflineThePassIsTheServersLastRunWithItsRecord) {
  fs::create_directories(assets + "/ActivityConfig");
  fs::copy_file(std::string(HALVORY_ASSETS_DIR) + "/ActivityConfig/offlineactivities.json",
                assets + "/ActivityConfig/offlineactivities.json");
  auto* pass = ::TMBattlePass::Model::Instance();
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return Registry()->AreResourcesDownloadedFor("tm pass+1"); }));
  ASSERT_EQ(Registry()->CheckDatas().at(kPass).ActivityId, "tm pass+1");
  auto online = pass->GetData();
  ASSERT_NE(online, nullptr);
  pass->OnPurchase(nullptr);  // the golden pass bought
  online->FreeRecord().Add(0);
  online->SetCollectPoint(20);

  GoOffline();
  clock->AdvanceMs(kHour);
  Restart();
  ASSERT_TRUE(Registry()->CheckDatas().count(kPass));
  EXPECT_EQ(Registry()->CheckDatas().at(kPass).ActivityId, "tm pass+1") << "the packaged run stood in";
  EXPECT_TRUE(Activity::TMBattlePass::Model::Instance()->IsActivityOpened(true)) << "with the resources fetched online";
  auto offline = pass->GetData();
  ASSERT_NE(offline, nullptr);
  EXPECT_TRUE(pass->IsBuy());
  EXPECT_TRUE(offline->PayRecord().Contains(0));
  EXPECT_TRUE(offline->FreeRecord().Contains(0)) << "level 0's reward would be paid again";
  offline->SetCollectPoint(offline->CollectPoint() + 35);  // a won level's points

  // Back online: the server's run holds what was won offline.
  ASSERT_NO_FATAL_FAILURE(BackOnlineUntilThePassIsListed());
  EXPECT_EQ(Registry()->CheckDatas().at(kPass).ActivityId, "tm pass+1");
  auto back = pass->GetData();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->CollectPoint(), 55);
  EXPECT_TRUE(back->IsBuy());
  EXPECT_TRUE(back->FreeRecord().Contains(0));

  // A run the server gave is not brought back offline once it has ended.
  GoOffline();
  clock->AdvanceMs(8 * kDay + kHour);
  Restart();
  const auto& applied = Registry()->CheckDatas();
  EXPECT_TRUE(!applied.count(kPass) || applied.at(kPass).ActivityId != "tm pass+1");
}

// Played offline first, the packaged pass's points and claims join the server's run when it comes, once.
TEST_F(ActivityServerTest, WhatThePackagedPassEarnedOfflineJoinsTheServersRunOnce) {
  fs::create_directories(assets + "/ActivityConfig");
  fs::copy_file(std::string(HALVORY_ASSETS_DIR) + "/ActivityConfig/offlineactivities.json",
                assets + "/ActivityConfig/offlineactivities.json");
  auto* pass = ::TMBattlePass::Model::Instance();
  GoOffline();
  Restart();
  ASSERT_EQ(Registry()->CheckDatas().at(kPass).ActivityId, "tm-battle-pass-offline");
  auto packaged = pass->GetData();
  ASSERT_NE(packaged, nullptr);
  packaged->SetCollectPoint(35);
  packaged->FreeRecord().Add(0);
  packaged->SetIsJoinGame(true);

  ASSERT_NO_FATAL_FAILURE(BackOnlineUntilThePassIsListed());
  ASSERT_EQ(Registry()->CheckDatas().at(kPass).ActivityId, "tm pass+1");
  auto online = pass->GetData();
  ASSERT_NE(online, nullptr);
  EXPECT_EQ(online->CollectPoint(), 35);
  EXPECT_TRUE(online->FreeRecord().Contains(0)) << "level 0's reward would be paid again";
  EXPECT_TRUE(pass->HasJoined());
  auto* records = &QuenlowSDK::Storage::StorageManager::Instance()
                       ->GetStorage<QuenlowSDK::Storage::StorageActivity>()
                       ->ActivityTMBattlePass();
  EXPECT_FALSE(records->ContainsKey("Activity_tm-battle-pass-offline"));

  // A second list from the server adds nothing more.
  clock->AdvanceMs(301 * 1000);
  res.game.Op({{"op", "clearRequests"}});
  Registry()->RequestActivityInfosFromServer();
  ASSERT_TRUE(FramesUntil([&] { return !Seen("CGetResActivities").empty(); }));
  RunFrames(2);
  EXPECT_EQ(pass->GetData()->CollectPoint(), 35);
}

}  // namespace
