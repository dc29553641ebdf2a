// The ad table kept up to date from the game test server: "ad/data" fetched through the API client and saved
// whole as "refreshed_ad.txt", read back at the next start; a reply that does not read or an error reply
// leaves the table in force and the saved copy as it was.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"
#include "tests/monetisation/AdTableTesting.h"

using engine::testing::GameServer;
using nlohmann::json;

namespace {

json Table(int version, const std::string& place) {
  return {{"version", {{{"adVersion", version}}}},
          {"rvad", {{{"id", 1}, {"placeId", place}}}},
          {"bonus", json::array()},
          {"rvshoplist", json::array()},
          {"rvshopchain", json::array()},
          {"global", {json::object()}},
          {"control", json::array()},
          {"activitycontrol", json::array()}};
}

class AdTableRefreshServerTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    std::string authority;
    engine::testing::ConnectApiTo(server->Url(), server->secret(), authority);
    auto pair = server->AddPlayer("p1");
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"],
                                                                   pair["tokenExpire"].get<uint64_t>());
    Quenlow::AdDataConfigManager::Instance()->InitConfigsByText(Table(0, "BUILT_IN").dump());
  }
  void TearDown() override {
    server.reset();
    NetTest::TearDown();
  }
  static std::string Path() { return engine::Application::persistentDataPath() + "/" + AdSubSystem::kRefreshedFile; }
  static std::string Saved() {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Place() {
    auto row = Quenlow::AdDataConfigManager::Instance()->GetRVData(1);
    return row ? row->placeId : "";
  }
  bool Logged(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Asks the server for the table and runs frames until its answer has been handled.
  void Refresh() {
    lines.clear();
    AdSubSystem::Instance()->RequestConfigRefresh();
    ASSERT_TRUE(FramesUntil([this] { return Logged("Get ad data refresh from server") || Logged("fetch error"); }));
  }
  std::unique_ptr<GameServer> server;
  std::vector<std::string> lines;
};

TEST_F(AdTableRefreshServerTest, TheServersTableIsTakenSavedWholeAndReadAtTheNextStart) {
  const std::string text = Table(4, "FROM_SERVER").dump();
  server->Op({{"op", "config"}, {"route", "ad/data"}, {"json", text}});
  EXPECT_FALSE(std::filesystem::exists(Path()));
  AdSubSystem::Instance()->LoadLocalRefreshedAdConfig();  // no saved copy yet: straight to the server
  ASSERT_TRUE(FramesUntil([] { return std::filesystem::exists(Path()); }));
  EXPECT_EQ(Place(), "FROM_SERVER");
  EXPECT_EQ(Saved(), text + "\n");
  EXPECT_TRUE(Logged("write freshed adconfig"));
  EXPECT_FALSE(std::filesystem::exists(Path() + ".temp")) << "written beside and renamed";
  EXPECT_EQ(server->Requests().back()["name"], "CGetConfig");

  // Bad replies: the table in force and its saved copy stay, and one line says why.
  server->Op({{"op", "config"}, {"route", "ad/data"}, {"json", "{\"version\": [{\"adVersion\": 4}], \"rvad\": 7}"}});
  Refresh();
  EXPECT_EQ(Place(), "FROM_SERVER");
  EXPECT_EQ(Saved(), text + "\n");
  EXPECT_TRUE(Logged("ad/data: ad table refused"));
  server->Script("CGetConfig", {{"errno", 5}, {"errmsg", "busy"}});
  Refresh();
  EXPECT_TRUE(Logged("Get ad data fetch error. err = "));
  EXPECT_EQ(Place(), "FROM_SERVER");

  // The next start reads the saved copy before the server answers.
  ad_testing::UseAdTable({{"rvad", {{{"id", 1}, {"placeId", "BUILT_IN"}}}}});
  server->Script("CGetConfig", {{"errno", 5}, {"errmsg", "busy"}});
  lines.clear();
  AdSubSystem::Instance()->LoadLocalRefreshedAdConfig();
  RunFrames(1);  // the saved copy is read in a later frame
  EXPECT_EQ(Place(), "FROM_SERVER");
  ASSERT_TRUE(FramesUntil([this] { return Logged("fetch error"); }));
}

}  // namespace

namespace {

TEST_F(AdTableRefreshServerTest, TheCampaignMapIsReadAndAskedForOncePerRun) {
  server->Op({{"op", "config"}, {"route", "campaigns_map"}, {"json", R"({"spring": 3, "summer": 5})"}});
  auto* ads = AdSubSystem::Instance();
  ads->RequestServerCampaignUserGroup();
  ASSERT_TRUE(FramesUntil([&] { return !ads->CampaignToUserGroup().empty(); }));
  EXPECT_EQ(ads->CampaignToUserGroup(), (std::map<std::string, int32_t>{{"spring", 3}, {"summer", 5}}));
  EXPECT_TRUE(Logged("campaigns_map summer : 5"));
  const size_t sent = server->Requests().size();
  ads->RequestServerCampaignUserGroup();
  RunFrames(30);
  EXPECT_EQ(server->Requests().size(), sent) << "once per run";
}

}  // namespace
