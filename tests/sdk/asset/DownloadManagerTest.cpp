// Bundle downloads against a loopback resource server: each fault ends in its result with nothing left where
// the finished file belongs, joined requests are all answered, at most four run at once, unsafe names never
// reach the disk or the server; the version files decide what needs fetching; offline is said once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "tests/sdk/asset/DownloadTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NetTest.h"
#include "tests/support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
using engine::testing::HttpReply;
using engine::testing::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

class DownloadManagerTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    FilePathTools::SetResServerUrl(server.Url("/"));
    VersionManager::OfflineMode = false;
    DownloadManager::DefaultTimeout = 20.0f;
    DownloadManager::MaxFileBytes = 256LL * 1024 * 1024;
    DownloadManager::SetMaxDownloadsCount(4);
  }
  void TearDown() override {
    FilePathTools::SetResServerUrl("");
    DownloadManager::DefaultTimeout = 20.0f;
    DownloadManager::MaxFileBytes = 256LL * 1024 * 1024;
    NetTest::TearDown();
  }
  std::string Md5(const std::string& text) { return download_testing::Md5Text(text, dataDir + "/scratch"); }
  static std::string Saved(const std::string& path) { return FilePathTools::DownloadFolder() + "/" + path; }
  static bool Exists(const std::string& path) { return fs::exists(path); }

  LoopbackHttpServer server;
};

TEST_F(DownloadManagerTest, EachFaultEndsInItsResultWithNothingLeftWhereTheFileBelongs) {
  const std::string body(50000, 'x');
  server.Route("/android/good/a.ab", HttpReply{200, {}, body});
  server.Route("/android/cut/a.ab", HttpReply{200, {}, body, 0, HttpReply::Fault::CutBody});
  server.Route("/android/md5/a.ab", HttpReply{200, {}, body});
  server.Route("/android/silent/a.ab", HttpReply{200, {}, "", 0, HttpReply::Fault::NeverAnswer});
  server.Route("/android/drop/a.ab", HttpReply{200, {}, body, 0, HttpReply::Fault::Drop});
  server.Route("/android/huge/a.ab", HttpReply{200, {}, std::string(200000, 'h')});
  struct Case {
    std::string path, md5;
    DownloadResult want;
  };
  const std::vector<Case> cases = {
      {"good/a.ab", Md5(body), DownloadResult::Success},
      {"missing/a.ab", Md5(body), DownloadResult::Failed},  // 404
      {"cut/a.ab", Md5(body), DownloadResult::Failed},
      {"md5/a.ab", Md5("another body"), DownloadResult::Md5Error},
      {"silent/a.ab", Md5(body), DownloadResult::TimeOut},
      {"drop/a.ab", Md5(body), DownloadResult::ServerUnreachable},
      {"huge/a.ab", Md5(std::string(200000, 'h')), DownloadResult::Failed},  // larger than the limit
  };
  DownloadManager::DefaultTimeout = 1.0f;
  DownloadManager::MaxFileBytes = 100000;
  auto* dm = DownloadManager::Instance();
  std::map<std::string, int> told;
  std::vector<std::shared_ptr<DownloadInfo>> infos;
  for (const auto& c : cases) {
    infos.push_back(dm->DownloadInSeconds(c.path, c.md5, [&](const DownloadInfo& i) { ++told[i.fileName]; }));
    infos.back()->retry = 0;
  }
  ASSERT_TRUE(FramesUntil([&] { return told.size() == cases.size(); }, 10));
  RunFrames(3);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(told[cases[i].path], 1);
    EXPECT_STREQ(DownloadResultName(infos[i]->result), DownloadResultName(cases[i].want));
    EXPECT_EQ(Exists(Saved(cases[i].path)), cases[i].want == DownloadResult::Success);
    EXPECT_FALSE(Exists(Saved(cases[i].path) + ".temp"));
    EXPECT_FALSE(Exists(Saved(cases[i].path) + ".temp.temp"));
  }
  EXPECT_TRUE(dm->m_DownloadingTasks.empty());
}

TEST_F(DownloadManagerTest, AHostileServerNeverHangsAFrameNorFillsTheDiskPastTheLimit) {
  const std::string body(2000, 'd');
  server.Route("/android/endless/a.ab", HttpReply{200, {}, "", 0, HttpReply::Fault::Endless});
  server.Route("/android/drip/a.ab", HttpReply{200, {}, body, 0, HttpReply::Fault::Drip});
  server.Route("/android/length/a.ab", HttpReply{200, {{"Content-Length", "10"}}, body});
  DownloadManager::DefaultTimeout = 1.0f;
  DownloadManager::MaxFileBytes = 300000;
  auto* dm = DownloadManager::Instance();
  std::map<std::string, DownloadResult> results;
  for (std::string path : {"endless/a.ab", "drip/a.ab", "length/a.ab"}) {
    auto info = dm->DownloadInSeconds(path, Md5(body), [&](const DownloadInfo& i) { results[i.fileName] = i.result; });
    info->retry = 0;
  }
  int64_t largest = 0;
  double slowest = 0;
  ASSERT_TRUE(FramesUntil([&] {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(FilePathTools::DownloadFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
      auto size = it->file_size(ec);
      if (!ec) largest = std::max<int64_t>(largest, static_cast<int64_t>(size));
      ec.clear();
    }
    auto start = std::chrono::steady_clock::now();
    RunFrames(1);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return results.size() == 3;
  }, 10));
  EXPECT_EQ(results["endless/a.ab"], DownloadResult::Failed);
  EXPECT_EQ(results["drip/a.ab"], DownloadResult::TimeOut);
  EXPECT_EQ(results["length/a.ab"], DownloadResult::Md5Error);
  EXPECT_LE(largest, 300000 + 64 * 1024);  // at most one piece past the limit before the transfer is refused
  EXPECT_LT(slowest, 0.5);  // a frame never waits for the network
  for (std::string path : {"endless/a.ab", "drip/a.ab", "length/a.ab"}) {
    EXPECT_FALSE(Exists(Saved(path)));
    EXPECT_FALSE(Exists(Saved(path) + ".temp"));
    EXPECT_FALSE(Exists(Saved(path) + ".temp.temp"));
  }
}

TEST_F(DownloadManagerTest, AFailureIsRetriedThreeTimesThenAnsweredOnceAndAGoodFileIsNotReplacedByABadOne) {
  const std::string good = "good bundle";
  fs::create_directories(FilePathTools::DownloadFolder() + "/r");
  std::ofstream(Saved("r/a.ab"), std::ios::binary) << good;
  server.Route("/android/r/a.ab", HttpReply{200, {}, "tampered"});
  int told = 0;
  DownloadResult result = DownloadResult::Unknown;
  DownloadManager::Instance()->DownloadInSeconds("R/a.ab", Md5("new bundle"), [&](const DownloadInfo& i) {
    ++told;
    result = i.result;
  });
  ASSERT_TRUE(FramesUntil([&] { return told > 0; }, 10));
  RunFrames(5);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(result, DownloadResult::Md5Error);
  EXPECT_EQ(server.Seen().size(), 4u);  // the first try and three retries
  std::ifstream in(Saved("r/a.ab"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), good);
}

TEST_F(DownloadManagerTest, ARequestForAFileAlreadyDownloadingJoinsItAndEveryRequesterIsAnswered) {
  const std::string body = "shared";
  server.Route("/android/s/a.ab", HttpReply{200, {}, body, 200});
  auto* dm = DownloadManager::Instance();
  std::vector<DownloadResult> answers;
  auto first = dm->DownloadInSeconds("s/a.ab", Md5(body), [&](const DownloadInfo& i) { answers.push_back(i.result); });
  RunFrames(2);  // running now
  auto second = dm->DownloadInSeconds("s/a.ab", Md5(body), [&](const DownloadInfo& i) { answers.push_back(i.result); });
  EXPECT_EQ(first, second);
  ASSERT_TRUE(FramesUntil([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers, (std::vector<DownloadResult>{DownloadResult::Success, DownloadResult::Success}));
  EXPECT_EQ(server.Seen().size(), 1u);
}

TEST_F(DownloadManagerTest, AtMostFourRunAtOnceAndAbortAnswersEveryDownloadAsForceAbort) {
  for (int i = 0; i < 6; ++i) server.Route("/android/p/" + std::to_string(i) + ".ab", HttpReply{200, {}, "b", 400});
  auto* dm = DownloadManager::Instance();
  int done = 0;
  size_t most = 0;
  for (int i = 0; i < 6; ++i)
    dm->DownloadInSeconds("p/" + std::to_string(i) + ".ab", Md5("b"), [&](const DownloadInfo&) { ++done; });
  ASSERT_TRUE(FramesUntil([&] {
    most = std::max(most, dm->RunningCount());
    return done == 6;
  }));
  EXPECT_EQ(most, 4u);

  std::vector<DownloadResult> aborted;
  for (int i = 0; i < 6; ++i)
    dm->DownloadInSeconds("q/" + std::to_string(i) + ".ab", "m", [&](const DownloadInfo& d) { aborted.push_back(d.result); });
  RunFrames(1);
  dm->AbortAllDownloadTask();
  RunFrames(1);
  EXPECT_EQ(aborted, std::vector<DownloadResult>(6, DownloadResult::ForceAbort));
  EXPECT_TRUE(dm->m_DownloadingTasks.empty());
}

TEST_F(DownloadManagerTest, UnsafeNamesAreRefusedBeforeTheyBecomePathsOrUrls) {
  auto* dm = DownloadManager::Instance();
  int failed = 0;
  for (std::string bad : {"../x.ab", "/etc/x.ab", "a\\..\\b.ab", "a/./b.ab", "a b.ab", "a/%2e%2e/b.ab", ""})
    dm->DownloadInSeconds(bad, "m", [&](const DownloadInfo& i) { failed += i.result == DownloadResult::Failed; });
  for (std::string bad : {"ab_M.ab", "../x_T_M.ab", "a__T_M.ab", "a_T_.ab", "a/b_T_M.ab", "x"})
    dm->DownloadInSeconds("act1", bad, ActivityResType::Activity,
                          [&](const DownloadInfo& i) { failed += i.result == DownloadResult::Failed; });
  dm->DownloadInSeconds("../up", "ab_cd_T_M.ab", ActivityResType::Activity,
                        [&](const DownloadInfo& i) { failed += i.result == DownloadResult::Failed; });
  RunFrames(2);
  EXPECT_EQ(failed, 14);
  EXPECT_TRUE(server.Seen().empty());
  EXPECT_FALSE(fs::exists(dataDir + "/x.ab"));
}

TEST_F(DownloadManagerTest, AnActivityResourceIsReadFromItsNameAndFetchedFromItsFolder) {
  auto name = AssetUtils::ReadActivityResName("ab_cd_T_M.ab");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->bundlePath, "ab/cd.ab");
  EXPECT_EQ(name->marker, "T");
  EXPECT_EQ(name->md5, "M");

  const std::string body = "activity bundle";
  const std::string file = "ui_main_T_" + Md5(body) + ".ab";
  server.Route("/android/activities/act7/" + file, HttpReply{200, {}, body});
  DownloadResult result = DownloadResult::Unknown;
  DownloadManager::Instance()->DownloadInSeconds("act7", file, ActivityResType::Activity,
                                                 [&](const DownloadInfo& i) { result = i.result; });
  ASSERT_TRUE(FramesUntil([&] { return result != DownloadResult::Unknown; }));
  EXPECT_EQ(result, DownloadResult::Success);
  EXPECT_TRUE(fs::exists(Saved("ui/main.ab")));
}

TEST_F(DownloadManagerTest, TheVersionFilesDecideWhatIsFetchedAndAFetchedFileBecomesLocal) {
  server.Route("/android/version.json",
               HttpReply{200, {}, R"({"version":"2","groups":{
                 "UI":{"whole":true,"files":{"ui/a.ab":"m1","ui/b.ab":"m2"}},
                 "Scene":{"whole":false,"files":{"roomres/prefabs/room/room1001.ab":"m3","roomres/x.ab":"m4"}}}})"});
  bool ok = false;
  VersionManager::LoadVersionFile([&](bool r) { ok = r; });
  ASSERT_TRUE(FramesUntil([&] { return VersionManager::IsRemoteLoaded(); }));
  EXPECT_TRUE(ok);
  auto ui = VersionManager::GetUpdateFilesDict("UI");
  EXPECT_EQ(ui.size(), 2u);
  EXPECT_TRUE(VersionManager::GetUpdateFilesDict("Scene").empty());  // not whole: only a named bundle
  auto one = VersionManager::GetUpdateFilesDict("Scene", "roomres/prefabs/room/room1001.ab");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one.begin()->second, "m3");
  EXPECT_TRUE(VersionManager::GetUpdateFilesDict("Nothing").empty());
  EXPECT_TRUE(LogContains("远端和本地的version文件都不包含:Nothing"));

  fs::create_directories(FilePathTools::DownloadFolder() + "/ui");
  std::ofstream(Saved("ui/a.ab")) << "a";
  VersionManager::RefreshRemoteToLocal({"ui/a.ab"});
  auto left = VersionManager::GetUpdateFilesDict("UI");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.begin()->first, "ui/b.ab");
  EXPECT_TRUE(fs::exists(Saved("version.json")));
  // A second load within the day answers at once without asking again.
  int asked = static_cast<int>(server.Seen().size());
  bool again = false;
  VersionManager::LoadVersionFile([&](bool r) { again = r; });
  EXPECT_TRUE(again);
  EXPECT_EQ(static_cast<int>(server.Seen().size()), asked);
}

TEST_F(DownloadManagerTest, WithoutAServerAddressTheGamePlaysOfflineAndSaysSoOnce) {
  std::vector<engine::testing::LogLine> sdk;
  engine::testing::CaptureSdkLog(sdk);
  FilePathTools::SetResServerUrl("");
  int yes = 0;
  VersionManager::LoadVersionFile([&](bool r) { yes += r; });
  VersionManager::LoadVersionFile([&](bool r) { yes += r; });
  EXPECT_EQ(yes, 2);
  EXPECT_TRUE(VersionManager::OfflineMode);
  int said = 0;
  for (auto& l : sdk) said += l.text.find("playing offline") != std::string::npos;
  EXPECT_EQ(said, 1);
  VersionManager::OfflineMode = false;
}

TEST_F(DownloadManagerTest, OnlyAnHttpAddressBecomesTheResourceServer) {
  std::vector<engine::testing::LogLine> sdk;
  engine::testing::CaptureSdkLog(sdk);
  struct Case {
    std::string given, kept;
  };
  const std::vector<Case> cases = {{"https://res.example/game", "https://res.example/game/"},
                                   {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
                                   {"", ""},
                                   {"file:///etc/", ""},
                                   {"res.example/game", ""},
                                   {"https://res.example/?v=1", ""},
                                   {"https://res.example/a b", ""}};
  size_t refused = 0;
  for (const auto& c : cases) {
    FilePathTools::SetResServerUrl(c.given);
    EXPECT_EQ(FilePathTools::ResServerUrl(), c.kept) << c.given;
    refused += !c.given.empty() && c.kept.empty();
  }
  size_t lines = 0;
  for (auto& l : sdk) lines += l.text.find("is not an http(s) address") != std::string::npos;
  EXPECT_EQ(lines, refused);
  FilePathTools::SetResServerUrl("");
}

}  // namespace
