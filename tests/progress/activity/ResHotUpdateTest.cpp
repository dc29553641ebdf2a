// Activity resource downloads against a loopback resource server: at most three activities at a time with a
// marker beside each fetched bundle, present markers start nothing, a failure is reported and can be retried,
// and a name that does not read safely is logged and skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "progress/activity/ResHotUpdate.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "tests/sdk/asset/DownloadTestSupport.h"
#include "tests/support/ResServer.h"
#include "tests/support/NetTest.h"

using namespace QuenlowSDK::Asset;
namespace fs = std::filesystem;

namespace {

using Listener = download_testing::RecordingListener;

// Each test queues records on a fresh component, then lets frames run until its listener holds a
// final report. What was fetched is checked on disk, and what was asked for is read from the
// server's list of requests.
class ResHotUpdateTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    res.Install();
    VersionManager::OfflineMode = false;
    // The version table and the served bundle must agree on the text "extra", since the digest
    // listed here is the one the tests hand out for ui/extra.ab.
    res.PutVersion({{"UI", {{"files", {{"ui/extra.ab", Md5("extra")}}}}}});
    res.PutBundle("ui/extra.ab", "extra");
    host = engine::GameObject::Create("ActivityModel")->AddComponent<Activity::ResHotUpdate>();
  }
  void TearDown() override {
    // The server address is a static setting that outlives the fixture, so it is emptied before
    // the next test.
    FilePathTools::SetResServerUrl("");
    NetTest::TearDown();
  }
  std::string Md5(const std::string& text) { return download_testing::Md5Text(text, dataDir + "/scratch"); }
  // One resource of an activity, served with a delay; its name carries the path, the marker and the md5.
  std::string Serve(const std::string& activity, const std::string& file, int delayMs = 0, int status = 200) {
    // For activity a0 and file f0 the body is "bundle of a0f0" and the name is act_f0_T_<md5 of
    // the body>.ab. On disk this becomes act/f0.ab with the marker act/f0.ab.T, neither of which
    // carries the digest.
    const std::string body = "bundle of " + activity + file;
    const std::string name = "act_" + file + "_T_" + Md5(body) + ".ab";
    res.Put("activities/" + activity + "/" + name, body);
    // Only the GET is held back; a HEAD for the same path is not slowed.
    if (delayMs) res.Fault("activities/" + activity + "/" + name, {{"fault", "delay"}, {"ms", delayMs}, {"method", "GET"}});
    if (status == 404) res.Fault("activities/" + activity + "/" + name, {{"fault", "404"}, {"times", 0}});
    return name;
  }
  // The record keeps just the listener's address, so the listener has to live as long as a report
  // can still arrive.
  std::shared_ptr<Activity::ActivityDownloadInfo> Record(const std::string& id, std::vector<std::string> names,
                                                         Listener& l) {
    auto info = std::make_shared<Activity::ActivityDownloadInfo>();
    info->ActivityId = id;
    info->Resources = std::move(names);
    info->ProgressListener = &l;
    return info;
  }
  engine::testing::ResServer res;
  engine::Ref<Activity::ResHotUpdate> host;
};

TEST_F(ResHotUpdateTest, AtMostThreeActivitiesDownloadAtATimeAndEachFetchedBundleGetsItsMarker) {
  Listener l[4];
  // No frame runs inside this loop, and the 300 ms delay keeps the first three busy, so the queue
  // sizes below show the split made by AddDownloadRes alone.
  for (int i = 0; i < 4; ++i) {
    std::string id = "a" + std::to_string(i);
    host->AddDownloadRes(id, Record(id, {Serve(id, "f" + std::to_string(i), 300)}, l[i]));
  }
  EXPECT_EQ(host->downQueues.size(), 3u);
  EXPECT_EQ(host->waitDownQueues.size(), 1u);
  size_t most = 0;
  // The queue is sampled before the listeners are looked at, on each pass, so the moment when the
  // fourth activity moves up from waiting is covered too. A fourth place in use at a sample would
  // raise the maximum to 4.
  ASSERT_TRUE(FramesUntil([&] {
    most = std::max(most, host->downQueues.size());
    for (auto& one : l)
      if (one.finals.empty()) return false;
    return true;
  }));
  EXPECT_EQ(most, 3u);
  for (int i = 0; i < 4; ++i) {
    std::string id = "a" + std::to_string(i);
    // Comparing the whole list also catches a second final report for the same activity.
    EXPECT_EQ(l[i].finals, std::vector<std::string>{"finished"});
    EXPECT_TRUE(host->AreResourcesDownloadedFor(id));
    EXPECT_TRUE(fs::exists(FilePathTools::persistentDataPath_Platform() + "/act/f" + std::to_string(i) + ".ab"));
    EXPECT_TRUE(fs::exists(FilePathTools::persistentDataPath_Platform() + "/act/f" + std::to_string(i) + ".ab.T"));
  }
  EXPECT_TRUE(host->downQueues.empty());
}

TEST_F(ResHotUpdateTest, PresentMarkersStartNothingAndAFailureIsReportedThenRetriedOnRequest) {
  Listener present;
  const std::string name = Serve("p", "here");
  fs::create_directories(FilePathTools::persistentDataPath_Platform() + "/act");
  // Only the empty marker is created, not act/here.ab itself: the marker decides whether a
  // resource counts as downloaded.
  std::ofstream(FilePathTools::persistentDataPath_Platform() + "/act/here.ab.T");
  host->AddDownloadRes("p", Record("p", {name}, present));
  EXPECT_TRUE(host->AreResourcesDownloadedFor("p"));
  EXPECT_TRUE(host->downQueues.empty());
  EXPECT_TRUE(res.Seen().empty());

  Listener failing;
  // The name is well formed, so it passes the name check and the failure comes from the server's
  // answer.
  const std::string missing = "act_gone_T_" + Md5("x") + ".ab";  // never served: 404
  host->AddDownloadRes("f", Record("f", {missing}, failing));
  ASSERT_TRUE(FramesUntil([&] { return !failing.finals.empty(); }));
  EXPECT_EQ(failing.finals, std::vector<std::string>{"failed"});
  EXPECT_TRUE(LogContains("can not download : "));
  EXPECT_FALSE(host->AreResourcesDownloadedFor("f"));
  EXPECT_FALSE(fs::exists(FilePathTools::persistentDataPath_Platform() + "/act/gone.ab.T"));
  // The server has no such file: asked for in each of the four attempts, and no empty part file is left.
  EXPECT_EQ(res.Seen("HEAD").size(), 4u);
  EXPECT_FALSE(fs::exists(FilePathTools::persistentDataPath_Platform() + "/act/gone.ab.temp"));
  // Only the id is passed, so the retry depends on the failed record still being known to the
  // component.
  host->AttemptResourceDownload(std::string("f"));
  EXPECT_EQ(host->downQueues.size(), 1u);
}

TEST_F(ResHotUpdateTest, AnUnreadableNameIsLoggedAndSkippedAndFurtherBundlesComeFromTheVersionFile) {
  Listener l;
  int asked = 0;
  // The first name climbs out of its folder and the second lacks the _T_ part with a digest. Both
  // are dropped, yet the record still ends as "finished" through the third.
  auto info = Record("x", {"../../evil_T_M.ab", "a_b.ab", Serve("x", "ok")}, l);
  // The list depends on the disk: once ui/extra.ab has arrived it comes back empty, which lets the
  // later check report the activity as downloaded.
  info->AdditionalResources = [&] {
    ++asked;
    std::vector<Framework::LevelResVisiter::FileInfo> more;
    if (!fs::exists(FilePathTools::persistentDataPath_Platform() + "/ui/extra.ab")) more.push_back({"UI", "ui/extra.ab", Md5("extra")});
    return more;
  };
  host->AddDownloadRes("x", info);
  ASSERT_TRUE(FramesUntil([&] { return !l.finals.empty(); }));
  EXPECT_EQ(l.finals, std::vector<std::string>{"finished"});
  EXPECT_TRUE(LogContains("refused the activity resource name"));
  EXPECT_TRUE(host->AreResourcesDownloadedFor("x"));
  EXPECT_TRUE(fs::exists(FilePathTools::persistentDataPath_Platform() + "/ui/extra.ab"));
  EXPECT_EQ(asked, 2);  // the routine once, and the check after it (the first check stops at a missing marker)
  // The refused name must not even reach the server as a request.
  for (const auto& seen : res.Seen()) EXPECT_EQ(seen["path"].get<std::string>().find(".."), std::string::npos) << seen["path"];
}

TEST_F(ResHotUpdateTest, ARecordWithNothingLeftToFetchWhenItsRoutineRunsEndsAtOnceAsDone) {
  Listener l;
  int asked = 0;
  auto info = Record("e", {}, l);
  // Missing when the record is queued, already there when its routine runs.
  info->AdditionalResources = [&] {
    // The first answer names a missing bundle, so the record takes a download place; later answers
    // are empty, so its routine finds no work and the final check passes.
    return ++asked == 1 ? std::vector<Framework::LevelResVisiter::FileInfo>{{"UI", "ui/extra.ab", Md5("extra")}}
                        : std::vector<Framework::LevelResVisiter::FileInfo>{};
  };
  host->AddDownloadRes("e", info);
  ASSERT_EQ(host->downQueues.size(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return !l.finals.empty(); }));
  EXPECT_EQ(l.finals, std::vector<std::string>{"finished"});
  EXPECT_TRUE(host->downQueues.empty()) << "the download place is given back";
  EXPECT_TRUE(host->AreResourcesDownloadedFor("e"));
}

}  // namespace
