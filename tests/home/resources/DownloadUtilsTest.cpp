// The list-download routines against a loopback resource server: the listener's reports in order, a failed
// version file, a failed file, files already in place, and a run joining downloads already running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/routines/Routine.h"
#include "home/resources/DownloadUtils.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "tests/sdk/asset/DownloadTestSupport.h"
#include "tests/support/ResServer.h"
#include "tests/support/NetTest.h"
#include "tests/support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
namespace fs = std::filesystem;

namespace {

using Listener = download_testing::RecordingListener;

class DownloadUtilsTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    res.Install();
    VersionManager::OfflineMode = false;
    // Every file the tests ask for is a bundle of the remote version.
    nlohmann::json ui = nlohmann::json::object(), tmatch = nlohmann::json::object();
    for (const char* f : {"a/1.ab", "a/2.ab", "a/missing.ab", "j/1.ab", "v/1.ab"}) ui[f] = "m";
    for (const char* f : {"f/in.ab", "f/bad.ab"}) tmatch[f] = "m";
    res.PutVersion({{"UI", {{"files", ui}}}, {"TMatch", {{"files", tmatch}}}});
  }
  void TearDown() override {
    FilePathTools::SetResServerUrl("");
    NetTest::TearDown();
  }
  std::string Md5(const std::string& text) { return download_testing::Md5Text(text, dataDir + "/scratch"); }
  bool Run(engine::Routine routine, Listener& l) {
    engine::RoutineRunner::Start(std::move(routine));
    return FramesUntil([&] { return !l.finals.empty(); });
  }
  // A bundle answered after `delayMs`.
  void Serve(const std::string& name, const std::string& body, int delayMs = 0) {
    res.PutBundle(name, body);
    if (delayMs) res.BundleFault(name, {{"fault", "delay"}, {"ms", delayMs}, {"method", "GET"}});
  }
  engine::testing::ResServer res;
};

TEST_F(DownloadUtilsTest, TheGeneralRoutineReportsProgressThenOneFinalReport) {
  Serve("a/1.ab", "one", 100);
  Serve("a/2.ab", "two", 100);
  Listener ok;
  ASSERT_TRUE(Run(DownloadUtils::DownloadRes(&ok, {{"UI", "a/1.ab", Md5("one")}, {"UI", "a/2.ab", Md5("two")}}), ok));
  EXPECT_EQ(ok.finals, std::vector<std::string>{"finished"});
  EXPECT_GT(ok.downloading, 0);
  EXPECT_TRUE(fs::exists(FilePathTools::persistentDataPath_Platform() + "/a/2.ab"));

  Listener bad;
  ASSERT_TRUE(Run(DownloadUtils::DownloadRes(&bad, {{"UI", "a/missing.ab", "m"}}), bad));
  EXPECT_EQ(bad.finals, std::vector<std::string>{"failed"});

  Listener empty;
  ASSERT_TRUE(Run(DownloadUtils::DownloadRes(&empty, {}), empty));
  EXPECT_EQ(empty.finals, std::vector<std::string>{"finished"});
  EXPECT_EQ(empty.downloading, 0);
}

TEST_F(DownloadUtilsTest, AGeneralRunOverFilesAlreadyDownloadingFollowsThemToTheirEnd) {
  Serve("j/1.ab", "joined", 300);
  int otherAnswers = 0;
  DownloadManager::Instance()->DownloadInSeconds("j/1.ab", Md5("joined"), [&](const DownloadInfo&) { ++otherAnswers; });
  RunFrames(1);
  Listener l;
  ASSERT_TRUE(Run(DownloadUtils::DownloadRes(&l, {{"UI", "j/1.ab", Md5("joined")}}), l));
  EXPECT_EQ(l.finals, std::vector<std::string>{"finished"});
  EXPECT_EQ(otherAnswers, 1);
  EXPECT_EQ(res.Seen("GET").size(), 2u);  // the version file and one transfer
}

TEST_F(DownloadUtilsTest, TheFilteredRoutineSkipsFilesInPlaceAndCallsAnyFailureATimeOut) {
  std::vector<std::string> sdk;
  engine::testing::CaptureSdkLog(sdk);
  fs::create_directories(FilePathTools::persistentDataPath_Platform() + "/f");
  std::ofstream(FilePathTools::persistentDataPath_Platform() + "/f/in.ab", std::ios::binary) << "here";
  Listener inPlace;
  ASSERT_EQ(VersionManager::GetRemoteVersion(), nullptr);
  engine::RoutineRunner::Start(DownloadUtils::DownloadRes_TMatch(&inPlace, {{"TMatch", "f/in.ab", Md5("here")}}));
  int answered = -1, frame = 0;
  ASSERT_TRUE(FramesUntil([&] {
    ++frame;
    if (answered < 0 && VersionManager::GetRemoteVersion()) answered = frame;
    return !inPlace.finals.empty();
  }));
  EXPECT_EQ(inPlace.finals, std::vector<std::string>{"finished"});
  EXPECT_LE(frame - answered, 1) << "finished in the step that sees the version files' answer";
  auto has = [&](const std::string& text) {
    for (auto& line : sdk)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("--->DownloadRes,needDownloadFiles.Count=0"));
  EXPECT_TRUE(has("--->DownloadRes,no files need download"));

  Serve("f/bad.ab", "wrong");
  Listener bad;
  ASSERT_TRUE(Run(DownloadUtils::DownloadRes_Pendrow(&bad, {{"TMatch", "f/bad.ab", Md5("right")}}), bad));
  EXPECT_EQ(bad.finals, std::vector<std::string>{"failed"});
  EXPECT_TRUE(has("downloadinfo=Md5Error"));
  EXPECT_TRUE(has("--->DownloadRes time out,resourceDownloaded=True"));
}

TEST_F(DownloadUtilsTest, AVersionFileThatDoesNotLoadEndsTheRunBeforeAnythingIsQueued) {
  res.Fault("Version.1.txt", {{"fault", "404"}});
  Listener l;
  ASSERT_TRUE(Run(DownloadUtils::DownloadRes_Velmure(&l, {{"UI", "v/1.ab", "m"}}), l));
  EXPECT_EQ(l.finals, std::vector<std::string>{"version"});
  EXPECT_EQ(res.Seen().size(), 1u);
}

}  // namespace
