// The built game run as a player would start it: what it prints about the data it finds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/platform/Prefs.h"
#include "support/RequestFailureLines.h"
#include "support/GameProcess.h"
#include "support/CommandRun.h"
#include "support/GameServer.h"

namespace {

namespace fs = std::filesystem;

using halvory::testing::GameRun;
using halvory::testing::RunCommand;

// A URL path with its %XX escapes read back.
std::string Unescaped(const std::string& path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size()) {
      out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

GameRun RunHalvory(const std::string& dataDir, int frames, const std::string& extra = "") {
  // Headless whatever the machine: a display would open a window.
  std::string command = std::string("'") + HALVORY_BINARY + "' --headless --data-dir '" + dataDir + "' --frames " +
                        std::to_string(frames) + extra + " 2>&1";
  return RunCommand(command);
}

class HalvoryRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = (fs::temp_directory_path() / ("halvory-run-" + std::to_string(::getpid())) / info->name()).string();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(fs::path(dataDir).parent_path(), ec);
  }
  std::string dataDir;
};

TEST_F(HalvoryRunTest, ADamagedSettingsStoreIsReportedWhereItWasMovedAside) {
  std::string store = (fs::path(dataDir) / engine::Prefs::kFileName).string();
  {
    std::ofstream out(store, std::ios::binary);
    out << std::string(8192, 'x');  // not a database
  }
  GameRun run = RunHalvory(dataDir, 5);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[Error] Prefs: cannot open the settings store " + store), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("moved it to " + store + ".broken-1 and started a fresh store"), std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::exists(store + ".broken-1"));

  // The fresh store opens cleanly the next time: nothing more is reported or moved.
  GameRun again = RunHalvory(dataDir, 5);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.output.find("Prefs:"), std::string::npos) << again.output;
  EXPECT_FALSE(fs::exists(store + ".broken-2"));
}

TEST_F(HalvoryRunTest, AFirstOfflineRunReportsNoErrorAndSaysOnceThatItIsOffline) {
  GameRun run = RunHalvory(dataDir, 200);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(halvory::testing::UnexpectedErrorLines(run.output), "") << run.output;
  size_t first = run.output.find("[Warning] no network");
  ASSERT_NE(first, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[Warning] no network", first + 1), std::string::npos) << run.output;
}

TEST_F(HalvoryRunTest, ANewPlayerWhoAgreesIsBootedHeadlessIntoTheFirstLevelPrintingEachMilestone) {
  // Frames enough for the new player's intro video before the level too.
  GameRun run = RunHalvory(dataDir, 700, " --accept-privacy");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(halvory::testing::UnexpectedErrorLines(run.output), "") << run.output;
  size_t at = 0;
  for (const char* line : {"scene: LoadingScene", "LoadingController: PATCH_VERSION_OVER 5",
                           "LoadingController: APP_VERSION_CHECK_OVER 10", "LoadingController: RES_DOWNLOAD_OVER 70",
                           "OnLoginResult False", "LoadingController: CONFIG_LOAD_OVER 85",
                           "LoadingController: NEXT_SCENE_LOAD_OVER 90", "LoadingController: RES_PRELOAD_OVER 100",
                           "LoadingController progress 100.0%", "scene: MatchScene"}) {
    size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << run.output;
    at = found;
  }
}

// Against the game test server: the first run hears that an update is suggested, logs in by device id, creates its profile, reads its
// configuration and beats; the second restores the saved token and sends no device-id login.
TEST_F(HalvoryRunTest, ARunAgainstTheServerLogsInOnceAndTheNextRunRestoresTheToken) {
  engine::testing::GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  std::string env = "HALVORY_API_SERVER_URL='" + server.Url() + "' HALVORY_API_SERVER_SECRET='" + server.secret() + "' ";
  auto count = [&](const std::string& name) {
    int n = 0;
    for (auto& r : server.Requests())
      if (r["name"] == name && r.value("errno", -1) == 0) ++n;
    return n;
  };
  auto run = [&] {
    std::string command = env + "'" + HALVORY_BINARY + "' --headless --data-dir '" + dataDir +
                          "' --frames 600 --accept-privacy 2>&1";
    return RunCommand(command);
  };
  // An update is suggested (the desktop build is version code 1): the game goes on as usual.
  server.Op({{"op", "appVersion"}, {"google", 2}});
  GameRun first = run();
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("OnVersionCheckOver Suggested"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("OnLoginResult True"), std::string::npos) << first.output;
  EXPECT_EQ(count("CLogin"), 1);
  EXPECT_EQ(count("CCreateProfile"), 1);
  int configs = 0;
  for (auto& r : server.Requests())
    if (r["name"].is_string() && r["name"].get<std::string>().find("Config") != std::string::npos) ++configs;
  EXPECT_GE(configs, 1) << "the configuration is read once logged in";
  EXPECT_GE(count("CHeartBeat"), 1);
  auto login = server.Requests();
  for (auto& r : login)
    if (r["name"] == "CLogin") { EXPECT_TRUE(r["request"].contains("checksum")); }
  server.Op({{"op", "clearRequests"}});

  GameRun second = run();
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("OnLoginResult True"), std::string::npos) << second.output;
  EXPECT_EQ(count("CLogin"), 0);
  EXPECT_EQ(count("CGetProfile"), 0) << "a restored login sends no profile exchange of its own";
  for (const std::string& out : {first.output, second.output})
    for (auto& r : login)
      if (r.contains("headers"))
        for (auto& h : r["headers"])
          if (h[0] == "x-token") { EXPECT_EQ(out.find(h[1].get<std::string>()), std::string::npos); }
}

// A new player's first minute against the game test server and its resource folder (the build's), then the
// same player's next start (logged in, known to the server): neither run prints an error line, and every
// resource asked for is one the folder holds.
TEST_F(HalvoryRunTest, ANewAndAReturningPlayersFirstMinuteAgainstTheServerPrintNoErrorLine) {
  engine::testing::GameServer::Options options;
  options.resDir = HALVORY_RES_DIR;
  engine::testing::GameServer server(options);
  HALVORY_REQUIRE_GAME_SERVER(server);
  std::string env = "HALVORY_API_SERVER_URL='" + server.Url() + "' HALVORY_API_SERVER_SECRET='" + server.secret() +
                    "' HALVORY_RES_SERVER_URL='" + server.Url() + "/res/' ";
  auto run = [&] {
    std::string command = env + "'" + HALVORY_BINARY + "' --headless --data-dir '" + dataDir +
                          "' --frames 3600 --accept-privacy 2>&1";
    return RunCommand(command);
  };
  for (const char* who : {"new", "returning"}) {
    SCOPED_TRACE(who);
    GameRun out = run();
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_NE(out.output.find("OnLoginResult True"), std::string::npos) << out.output;
    EXPECT_EQ(halvory::testing::UnexpectedErrorLines(out.output), "");
  }
  std::set<std::string> missing;
  size_t activities = 0;
  for (auto& r : server.Requests()) {
    const std::string path = r["path"].get<std::string>();
    if (path.rfind("/res/", 0) != 0 || r["httpMethod"] != "GET") continue;
    const std::string rel = Unescaped(path.substr(5, path.find('?') - 5));
    activities += rel.rfind("android/activities/", 0) == 0;
    if (!fs::is_regular_file(fs::path(HALVORY_RES_DIR) / rel)) missing.insert(rel);
  }
  EXPECT_GT(activities, 0u) << "the fixtures' activities fetch their resources";
  EXPECT_TRUE(missing.empty()) << *missing.begin();
}

// One start each for a new and a returning player, home visited, against the build's resource folder with one
// activity resource missing on the server: every file is asked for once (the atlas folder's bundle that rooms
// share included), the missing one by one request without retries, and it leaves no part file behind.
TEST_F(HalvoryRunTest, AStartAsksForEachResourceOnceAndForAMissingOneInEachAttempt) {
  engine::testing::GameServer::Options options;
  options.resDir = HALVORY_RES_DIR;
  engine::testing::GameServer server(options);
  HALVORY_REQUIRE_GAME_SERVER(server);
  const std::string missing = "android/activities/tm pass+1/tmpass_banner_P1_f02672204a7aee3ec2324b173c4740de.ab";
  ASSERT_TRUE(fs::is_regular_file(fs::path(HALVORY_RES_DIR) / missing));
  server.ResFault(missing, {{"fault", "404"}, {"times", 0}});
  const std::vector<std::string> env = {"HALVORY_API_SERVER_URL=" + server.Url(),
                                        "HALVORY_API_SERVER_SECRET=" + server.secret(),
                                        "HALVORY_RES_SERVER_URL=" + server.Url() + "/res/"};
  for (const char* who : {"new", "returning"}) {
    SCOPED_TRACE(who);
    server.Op({{"op", "clearRequests"}});
    {
      engine::testing::GameProcess game(HALVORY_BINARY, dataDir, {"--accept-privacy"}, env);
      ASSERT_EQ(game.error(), "");
      // Every transfer begun has ended: its file moved in place, or a refused attempt. A quit between a
      // transfer's last byte and its move leaves the whole file as a part, which the next start asks for again
      // (the range past its end is refused and the file fetched anew), so the run never quits in between.
      auto transfersEnded = [&] {
        size_t begun = 0, ended = 0;
        for (const std::string& l : game.Lines()) {
          begun += l.find("Start Download:") != std::string::npos;
          ended += l.find("GameEventDownloadFinish: ") != std::string::npos || l.find("statecode = ") != std::string::npos;
        }
        return begun == ended;
      };
      // Until home is shown, the missing file's answer is in and no transfer is under way.
      auto settled = [&] {
        return game.Printed("scene: DecorationStart") && game.Printed("can not download : ") && transfersEnded();
      };
      for (int i = 0; i < 3000 && !settled(); ++i) ASSERT_TRUE(game.Frames(10)) << game.error();
      ASSERT_TRUE(settled());
      ASSERT_TRUE(game.Frames(60));
      for (int i = 0; i < 3000 && !transfersEnded(); ++i) ASSERT_TRUE(game.Frames(10)) << game.error();
      ASSERT_TRUE(transfersEnded());
      EXPECT_EQ(game.Quit(), 0);
    }
    std::map<std::string, int> asked;
    for (auto& r : server.Requests()) {
      const std::string path = r["path"].get<std::string>();
      if (path.rfind("/res/", 0) == 0)
        ++asked[r["httpMethod"].get<std::string>() + " " + Unescaped(path.substr(5, path.find('?') - 5))];
    }
    EXPECT_EQ(asked["HEAD " + missing], 4) << "the missing one in each of its four attempts";
    EXPECT_EQ(asked.count("GET " + missing), 0u);
    // The atlas bundle the queued rooms share is fetched for each room that queued it.
    for (const auto& [request, times] : asked) {
      if (request == "HEAD " + missing) EXPECT_EQ(times, 4) << request;
      else EXPECT_LE(times, request.ends_with("/spriteatlas.ab") ? 2 : 1) << request;
    }
    EXPECT_FALSE(fs::exists(fs::path(dataDir) / "DownLoad/android/tmpass/banner.ab.temp"));
  }
}

}  // namespace
