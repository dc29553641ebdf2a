// The download queue against the game test server's resource folder: the parallel limit, the HEAD probe, the
// resumable ranged transfer, md5 checks, retries, joins, aborts and refused names; a kill during a transfer.
#include <gtest/gtest.h>

#include "support/ChildTest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "sdk/asset/BreakPointDownloader.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "tests/support/NetTest.h"
#include "tests/support/ResServer.h"
#include "tests/support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
using engine::testing::ResServer;
namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string, so comparing the result with expected
// non-empty content fails the test instead of throwing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fixture for tests that share process-wide downloader settings. SetUp sets the limit, the timeout
// and the analytics hook to known values, and TearDown puts them back, so a test may change them
// freely without affecting the next one.
class DownloadManagerTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // Saved before the server check, because gtest runs TearDown even when SetUp ends early, and
    // TearDown assigns this value back. Saving it later could leave the hook empty for the tests
    // that follow.
    wiredAnalytics = DownloadManager::Analytics;
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    engine::testing::CaptureSdkLog(log);
    res.Install();
    VersionManager::OfflineMode = false;
    DownloadManager::SetMaxDownloadsCount(4);
    BreakPointDownloader::TotalTimeout = 20.0f;
    // Records go into the fixture instead of the wired hook. The lambda holds this, so TearDown
    // has to replace it before the fixture is destroyed.
    DownloadManager::Analytics = [this](int32_t type, std::vector<std::string> params) {
      tracked.push_back({type, std::move(params)});
    };
  }
  void TearDown() override {
    FilePathTools::SetResServerUrl("");
    BreakPointDownloader::TotalTimeout = 20.0f;
    DownloadManager::Analytics = wiredAnalytics;
    DownloadManager::SetMaxDownloadsCount(4);
    NetTest::TearDown();
  }
  // A file of the version folder, fetched by the folder form.
  std::shared_ptr<DownloadInfo> Fetch(const std::string& name, const std::string& md5, DownloadCallback done) {
    return DownloadManager::Instance()->DownloadInSeconds(res.version, name, md5, std::move(done));
  }
  static std::string Saved(const std::string& name) { return FilePathTools::persistentDataPath_Platform() + "/" + name; }
  // The Range headers of the GET requests the server saw. There is one entry per transfer attempt,
  // so comparing the whole list checks the number of attempts as well as the offset each one
  // started from.
  std::vector<std::string> Ranges() {
    std::vector<std::string> out;
    for (auto& r : res.Seen("GET")) out.push_back(ResServer::Header(r, "Range"));
    return out;
  }
  // Counts the records of one type. An empty last accepts any parameters; otherwise the final
  // parameter has to equal it, so Tracked(16, "Md5Error") skips type 16 records that end in
  // another reason.
  int Tracked(int32_t type, const std::string& last = "") const {
    int n = 0;
    for (auto& [t, p] : tracked) n += t == type && (last.empty() || (!p.empty() && p.back() == last));
    return n;
  }

  ResServer res;
  std::vector<std::pair<int32_t, std::vector<std::string>>> tracked;
  std::function<void(int32_t, std::vector<std::string>)> wiredAnalytics;
};

TEST_F(DownloadManagerTest, ThreeFilesRunUnderTheLimitOfOneOrFour) {
  for (int limit : {1, 4}) {
    SCOPED_TRACE(limit);
    DownloadManager::SetMaxDownloadsCount(limit);
    auto* dm = DownloadManager::Instance();
    std::vector<std::string> order;
    size_t most = 0;
    for (int i = 0; i < 3; ++i) {
      // The limit is part of the name, so the second round can't be satisfied by files the first
      // round saved.
      std::string name = "l" + std::to_string(limit) + "/" + std::to_string(i) + ".ab";
      res.PutBundle(name, "bundle " + name);
      // The delay holds each transfer open long enough to overlap the others. Without it a small
      // file could finish between two polls and the peak count would be missed.
      res.BundleFault(name, {{"fault", "delay"}, {"ms", 150}, {"method", "GET"}});
      Fetch(name, ResServer::Md5("bundle " + name), [&](const DownloadInfo& d) {
        EXPECT_EQ(d.result, DownloadResult::Success);
        order.push_back(d.fileName);
      });
    }
    ASSERT_TRUE(FramesUntil([&] {
      most = std::max(most, dm->RunningCount());
      return order.size() == 3;
    }));
    // With three files the peak is 1 for a limit of 1, and 3 for a limit of 4. Equality checks
    // both that the limit is kept and that the free slots are really used.
    EXPECT_EQ(most, static_cast<size_t>(std::min(limit, 3)));
    // The finishing order is only fixed when one request runs at a time; then it is the order of
    // the calls. With parallel transfers any order is accepted.
    if (limit == 1) { EXPECT_EQ(order, (std::vector<std::string>{"l1/0.ab", "l1/1.ab", "l1/2.ab"})); }
    for (auto& name : order) {
      EXPECT_EQ(ReadFile(Saved(name)), "bundle " + name);
      EXPECT_FALSE(fs::exists(Saved(name) + ".temp"));
    }
    EXPECT_EQ(dm->downloadThreads, 0);
  }
}

TEST_F(DownloadManagerTest, ACutBodyResumesWithTheRangeFromTheBytesOnDisk) {
  const std::string body(50000, 'c');
  res.PutBundle("cut.ab", body);
  // The fault hits the first GET only, as the second attempt below succeeds.
  res.BundleFault("cut.ab", {{"fault", "cut"}, {"bytes", 20000}, {"method", "GET"}});
  DownloadResult result = DownloadResult::Unknown;
  std::vector<std::pair<int32_t, int32_t>> progress;
  auto info = DownloadManager::Instance()->DownloadInSeconds(
      res.version, "cut.ab", ResServer::Md5(body), [&](const DownloadInfo& d) { result = d.result; },
      [&](int32_t got, int32_t total) { progress.push_back({got, total}); });
  ASSERT_TRUE(FramesUntil([&] { return result != DownloadResult::Unknown; }));
  EXPECT_EQ(result, DownloadResult::Success);
  // The end of the range is the file's length, not its last index; a server limits it to the last
  // byte there is. The second start, 20000, is the size of the part left by the cut.
  EXPECT_EQ(Ranges(), (std::vector<std::string>{"bytes=0-50000", "bytes=20000-50000"}));
  // The counter starts at 3 and drops by one for each further attempt, so a single resume leaves
  // 2.
  EXPECT_EQ(info->retry, 2);
  EXPECT_EQ(info->currProgress, 1.0f);
  ASSERT_FALSE(progress.empty());
  // Progress counts from the start of the file, not of the attempt: the second attempt carries
  // only 30000 bytes, yet the last report is 50000 of 50000.
  EXPECT_EQ(progress.back(), (std::pair<int32_t, int32_t>{50000, 50000}));
  EXPECT_EQ(ReadFile(Saved("cut.ab")), body);
}

TEST_F(DownloadManagerTest, AMismatchDeletesThePartAndTheNextAttemptStartsAtZero) {
  const std::string body = "the bundle's real bytes";
  res.PutBundle("m.ab", body);
  res.BundleFault("m.ab", {{"fault", "wrongBytes"}, {"method", "GET"}});
  std::vector<std::string> stages;
  auto handler = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::DownloadFileEvent>(
      [&](QuenlowSDK::SDKEvents::DownloadFileEvent& e) { stages.push_back(e.stage + ":" + e.name); });
  DownloadResult result = DownloadResult::Unknown;
  int told = 0;
  Fetch("m.ab", ResServer::Md5(body), [&](const DownloadInfo& d) {
    result = d.result;
    ++told;
    // Told after the verified file is in place, before the "finish" event.
    EXPECT_TRUE(stages.empty());
    EXPECT_EQ(ReadFile(d.savePath), body);
  });
  ASSERT_TRUE(FramesUntil([&] { return told > 0; }));
  // Extra frames after the first answer, so that a second callback would show up in told.
  RunFrames(3);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(result, DownloadResult::Success);
  // The body is 23 bytes long. A second start at 0 proves the bad part was deleted; had it been
  // kept, the next request would have started at 23.
  EXPECT_EQ(Ranges(), (std::vector<std::string>{"bytes=0-23", "bytes=0-23"}));
  EXPECT_EQ(stages, (std::vector<std::string>{"finish:m.ab"}));  // only after the verified move
  // The failed attempt leaves one type 16 record with its reason as the last parameter, while type
  // 15 is recorded once although two attempts were made.
  EXPECT_EQ(Tracked(16, "Md5Error"), 1);
  EXPECT_EQ(Tracked(15), 1);
  EXPECT_TRUE(LogContains("md5 error, retry download:"));
  QuenlowSDK::EventManager::Instance()->Unsubscribe<QuenlowSDK::SDKEvents::DownloadFileEvent>(handler);
}

TEST_F(DownloadManagerTest, AFullDiskIsTheDiskFullStageAndAnotherWriteFailureIsAnIOException) {
  struct Case {
    const char* name;
    std::string part;  // what the part file turns into once the download has started
    const char* stage;
  };
  fs::create_directories(Saved("a-folder"));
  // On Linux, each write to /dev/full fails with "no space left on device". A link to a folder
  // can't be opened for writing at all, which gives a file error that has nothing to do with
  // space.
  const std::vector<Case> cases = {{"full.ab", "/dev/full", "DiskFullException"},
                                   {"dir.ab", Saved("a-folder"), "IOException"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    res.PutBundle(c.name, std::string(100000, 'b'));
    // Far longer than the two file calls the test makes once the transfer has been sent.
    res.BundleFault(c.name, {{"fault", "delay"}, {"ms", 1500}, {"method", "GET"}});
    std::vector<std::string> stages;
    auto handler = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::DownloadFileEvent>(
        [&](QuenlowSDK::SDKEvents::DownloadFileEvent& e) { stages.push_back(e.stage); });
    DownloadResult result = DownloadResult::Unknown;
    int told = 0;
    // The records pile up across both cases, so the wait below compares with the count at this
    // point rather than with zero.
    const int started = Tracked(14);
    auto info = Fetch(c.name, ResServer::Md5(std::string(100000, 'b')), [&](const DownloadInfo& d) {
      result = d.result;
      ++told;
    });
    // The part file was made before the probe; the transfer, once sent, writes through what replaces it.
    ASSERT_TRUE(FramesUntil([&] { return Tracked(14) > started; }));
    std::error_code ec;
    fs::remove(info->tempPath, ec);
    // create_symlink fails if the path exists, hence the remove first. From here on, opening the
    // part path for writing leads to the link's target.
    fs::create_symlink(c.part, info->tempPath, ec);
    ASSERT_FALSE(ec) << ec.message();
    // EXPECT and not ASSERT, so that after a time-out the handler is still unsubscribed and the
    // link still removed.
    EXPECT_TRUE(FramesUntil([&] { return told > 0; }));
    QuenlowSDK::EventManager::Instance()->Unsubscribe<QuenlowSDK::SDKEvents::DownloadFileEvent>(handler);
    // Removes the link itself, not the device or folder it points to.
    fs::remove(info->tempPath, ec);
    EXPECT_EQ(result, DownloadResult::Failed);
    ASSERT_FALSE(stages.empty());
    for (const auto& stage : stages) EXPECT_EQ(stage, c.stage);
    // The number of attempts isn't fixed here; what counts is that each event has a matching type
    // 16 record with the same reason.
    EXPECT_EQ(Tracked(16, c.stage), static_cast<int>(stages.size()));
  }
}

TEST_F(DownloadManagerTest, FourAttemptsAtMostAndAGoodFileIsNeverReplacedByABadOne) {
  struct Case {
    std::string fault, method;
    DownloadResult want;
    size_t heads;  // each attempt probes again, a file the server does not have too
  };
  // The faults cover both steps of an attempt, the HEAD probe and the GET transfer. Only wrong
  // content ends as Md5Error; a missing file, a missing length and a server error all end as
  // Failed.
  const std::vector<Case> cases = {{"404", "HEAD", DownloadResult::Failed, 4},
                                   {"wrongBytes", "GET", DownloadResult::Md5Error, 4},
                                   {"noLength", "HEAD", DownloadResult::Failed, 4},
                                   {"404", "GET", DownloadResult::Failed, 4},
                                   {"500", "HEAD", DownloadResult::Failed, 4}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.fault + " " + c.method);
    const std::string name = "f" + std::to_string(i) + ".ab";
    res.PutBundle(name, "new bytes");
    // With times at 0 the fault doesn't wear off after one request, so all four attempts meet it.
    res.BundleFault(name, {{"fault", c.fault}, {"method", c.method}, {"times", 0}});
    fs::create_directories(FilePathTools::persistentDataPath_Platform());
    // An existing file at the target doesn't stop the request. It must survive untouched, because
    // the target is only replaced after a part has passed its md5 check.
    std::ofstream(Saved(name), std::ios::binary) << "good old bundle";
    // The server's list covers the whole test, so it is emptied for the HEAD count to belong to
    // this case alone.
    res.ClearSeen();
    int told = 0;
    auto info = Fetch(name, ResServer::Md5("new bytes"), [&](const DownloadInfo&) { ++told; });
    ASSERT_TRUE(FramesUntil([&] { return told > 0; }));
    RunFrames(3);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(info->result, c.want);
    // Three retries after the first attempt, 3 to 0, make the four attempts counted in heads.
    EXPECT_EQ(info->retry, 0);
    EXPECT_TRUE(info->isFinished);
    EXPECT_EQ(res.Seen("HEAD").size(), c.heads);
    EXPECT_EQ(ReadFile(Saved(name)), "good old bundle");
    EXPECT_FALSE(fs::exists(Saved(name) + ".temp")) << "no empty part file is left";
  }
}

TEST_F(DownloadManagerTest, A200ThatIgnoresTheRangeStartsThePartOver) {
  const std::string body(3000, 'r');
  res.PutBundle("r.ab", body);
  res.BundleFault("r.ab", {{"fault", "ignoreRange"}, {"method", "GET"}});
  fs::create_directories(FilePathTools::persistentDataPath_Platform());
  // A part left by an earlier run: 1000 of the 3000 bytes. Appending the full 200 body to it would
  // give 4000 bytes and an md5 mismatch.
  std::ofstream(Saved("r.ab") + ".temp", std::ios::binary) << std::string(1000, 'r');
  DownloadResult result = DownloadResult::Unknown;
  Fetch("r.ab", ResServer::Md5(body), [&](const DownloadInfo& d) { result = d.result; });
  ASSERT_TRUE(FramesUntil([&] { return result != DownloadResult::Unknown; }));
  EXPECT_EQ(result, DownloadResult::Success);
  EXPECT_EQ(Ranges(), (std::vector<std::string>{"bytes=1000-3000"}));  // one attempt: the part was truncated
  EXPECT_EQ(ReadFile(Saved("r.ab")), body);
}

TEST_F(DownloadManagerTest, APartHoldingTheWholeFileIsAnswered416AndStartsOver) {
  const std::string body = "complete already";
  res.PutBundle("w.ab", body);
  fs::create_directories(FilePathTools::persistentDataPath_Platform());
  std::ofstream(Saved("w.ab") + ".temp", std::ios::binary) << body;
  DownloadResult result = DownloadResult::Unknown;
  auto info = Fetch("w.ab", ResServer::Md5(body), [&](const DownloadInfo& d) { result = d.result; });
  ASSERT_TRUE(FramesUntil([&] { return result != DownloadResult::Unknown; }));
  EXPECT_EQ(result, DownloadResult::Success);
  // The part holds all 16 bytes, so the first request starts at 16, one past the last index, which
  // no server can satisfy. The 416 costs one attempt and the next starts at 0; the full part is
  // not accepted without a new transfer.
  EXPECT_EQ(Ranges(), (std::vector<std::string>{"bytes=16-16", "bytes=0-16"}));
  EXPECT_EQ(info->retry, 2);
}

TEST_F(DownloadManagerTest, AStallEndsAtTheTimeOutAndKeepsItsBytesForTheNextAttempt) {
  const std::string body(40000, 's');
  res.PutBundle("s.ab", body);
  res.BundleFault("s.ab", {{"fault", "stall"}, {"bytes", 10000}, {"method", "GET"}});
  // Shortened so the stall ends quickly; TearDown restores the longer value.
  BreakPointDownloader::TotalTimeout = 1.0f;
  DownloadResult result = DownloadResult::Unknown;
  auto info = Fetch("s.ab", ResServer::Md5(body), [&](const DownloadInfo& d) { result = d.result; });
  // Set before any frame has run, so the first failure is final. With retries left, the request
  // would resume by itself and the time-out result would not be seen.
  info->retry = 0;
  ASSERT_TRUE(FramesUntil([&] { return result != DownloadResult::Unknown; }));
  EXPECT_EQ(result, DownloadResult::ServerUnreachable);
  // The part stays after the failure, with exactly the bytes sent before the stall. The second
  // request below is a new one and picks up from this file.
  EXPECT_EQ(fs::file_size(Saved("s.ab") + ".temp"), 10000u);
  EXPECT_FALSE(fs::exists(Saved("s.ab")));
  // Reset because the wait below ends as soon as the result differs from Unknown.
  result = DownloadResult::Unknown;
  Fetch("s.ab", ResServer::Md5(body), [&](const DownloadInfo& d) { result = d.result; });
  ASSERT_TRUE(FramesUntil([&] { return result != DownloadResult::Unknown; }));
  EXPECT_EQ(result, DownloadResult::Success);
  EXPECT_EQ(Ranges().back(), "bytes=10000-40000");
}

TEST_F(DownloadManagerTest, ADuplicateJoinsTheRunningRequestAndEveryRequestEndsOnce) {
  res.PutBundle("j.ab", "joined");
  // Keeps the first request running while the second one is made two frames later.
  res.BundleFault("j.ab", {{"fault", "delay"}, {"ms", 200}, {"method", "GET"}});
  std::vector<DownloadResult> answers;
  auto first = Fetch("j.ab", ResServer::Md5("joined"), [&](const DownloadInfo& d) { answers.push_back(d.result); });
  RunFrames(2);
  auto second = Fetch("j.ab", ResServer::Md5("joined"), [&](const DownloadInfo& d) { answers.push_back(d.result); });
  ASSERT_TRUE(FramesUntil([&] { return answers.size() == 2; }));
  RunFrames(3);
  EXPECT_EQ(answers, std::vector<DownloadResult>(2, DownloadResult::Success));
  // The joined request has its own info, which must be marked finished too, although only one GET
  // was sent for both.
  EXPECT_TRUE(second->isFinished);
  EXPECT_EQ(res.Seen("GET").size(), 1u);
}

TEST_F(DownloadManagerTest, AbortAllEndsQueuedProbingAndTransferringRequestsOnceAsForceAbort) {
  DownloadManager::SetMaxDownloadsCount(2);
  res.PutBundle("a0.ab", "a0");
  res.PutBundle("a1.ab", std::string(30000, 'a'));
  // With two slots, a0 is held in its HEAD probe and a1 stalls in its transfer, which leaves a2
  // and a3 queued. Those two need no file on the server, since the abort comes before they start.
  res.BundleFault("a0.ab", {{"fault", "delay"}, {"ms", 3000}, {"method", "HEAD"}});
  res.BundleFault("a1.ab", {{"fault", "stall"}, {"bytes", 100}, {"method", "GET"}});
  std::map<std::string, std::vector<DownloadResult>> answers;
  for (std::string name : {"a0.ab", "a1.ab", "a2.ab", "a3.ab"})
    Fetch(name, "m", [&](const DownloadInfo& d) { answers[d.fileName].push_back(d.result); });
  auto* dm = DownloadManager::Instance();
  // A task is listed from its probe on; a set Downloader shows the transfer has begun. The count
  // comes first because operator[] would insert an empty entry for a missing name.
  ASSERT_TRUE(FramesUntil([&] { return dm->m_DownloadingTasks.count("a1.ab") && dm->m_DownloadingTasks["a1.ab"]->Downloader; }));
  dm->AbortAllDownloadTask();
  EXPECT_EQ(dm->downloadThreads, 0);
  // Gives late completions of the aborted requests time to arrive. They must neither answer a
  // second time nor change the thread count, which is checked again below.
  RunFrames(5);
  EXPECT_EQ(answers.size(), 4u);
  for (auto& [name, got] : answers) EXPECT_EQ(got, std::vector<DownloadResult>{DownloadResult::ForceAbort}) << name;
  EXPECT_EQ(dm->downloadThreads, 0);
  EXPECT_TRUE(dm->m_DownloadingTasks.empty());
}

TEST_F(DownloadManagerTest, AnAbortedProbeEndsItsRequestAsServerUnreachable) {
  res.PutBundle("p.ab", "p");
  res.BundleFault("p.ab", {{"fault", "delay"}, {"ms", 3000}, {"method", "HEAD"}});
  std::vector<DownloadResult> got;
  Fetch("p.ab", "m", [&](const DownloadInfo& d) { got.push_back(d.result); });
  auto* dm = DownloadManager::Instance();
  ASSERT_TRUE(FramesUntil([&] { return dm->m_DownloadingTasks.count("p.ab") > 0; }));
  // Aborting a single task ends it as ServerUnreachable, unlike AbortAllDownloadTask, which
  // reports ForceAbort.
  dm->AbortDownloadTask("p.ab");
  ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
  RunFrames(3);
  EXPECT_EQ(got, std::vector<DownloadResult>{DownloadResult::ServerUnreachable});
}

// The copies run side by side: a failed one says so and the others still land; the end comes one frame
// after the last copy, and only when every copy succeeded.
TEST_F(DownloadManagerTest, CopiesRunSideBySideAndOneFailureLeavesTheOthersCopied) {
  const fs::path from = fs::path(FilePathTools::persistentDataPath_Platform()) / "pack";
  const fs::path to = fs::path(FilePathTools::persistentDataPath_Platform()) / "out";
  fs::create_directories(from);
  for (const char* name : {"a", "c"}) std::ofstream(from / (std::string(name) + ".ab"), std::ios::binary) << name;
  auto* dm = DownloadManager::Instance();
  int completes = 0;
  std::vector<std::string> errors;
  auto copy = [&](const std::vector<std::string>& names) {
    dm->CopyBundleToDownloadFolder(from.string(), to.string(), names, [&] { ++completes; },
                                   [&](const std::exception& e) { errors.push_back(e.what()); }, false);
  };
  // The missing file stands in the middle, so c.ab shows that the copies after a failure still
  // run.
  copy({"a", "missing", "c"});
  RunFrames(3);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(ReadFile((to / "a.ab").string()), "a");
  EXPECT_EQ(ReadFile((to / "c.ab").string()), "c") << "the copy after the failed one went on";
  EXPECT_TRUE(LogContains((from / "missing.ab").string() + " copy error:"));

  // Clears the first round's output before the second copy.
  fs::remove_all(to);
  copy({"a", "c"});
  EXPECT_EQ(completes, 0) << "not in the same frame";
  RunFrames(2);
  EXPECT_EQ(completes, 1);
  copy({});
  EXPECT_EQ(completes, 2) << "nothing to copy ends at once";
}

TEST_F(DownloadManagerTest, UnsafeNamesNoAddressAndBadActivityNamesEndFailedWithALine) {
  auto* dm = DownloadManager::Instance();
  int failed = 0;
  auto count = [&](const DownloadInfo& i) { failed += i.result == DownloadResult::Failed; };
  // The explicit length keeps the zero byte inside the name; built from the plain literal, the
  // string would end at "a" and test nothing special.
  for (std::string bad : std::vector<std::string>{"../x.ab", "/etc/x.ab", "a/../b.ab", std::string("a\0b.ab", 6), ""})
    Fetch(bad, "m", count);
  dm->DownloadInSeconds("not/in/the/remote/file.ab", "m", count);  // form 1 without a remote record: no address
  // None of these splits into usable parts: too few of them, a dot segment, or an empty one
  // between two underscores.
  for (std::string bad : {"ab_M.ab", "x", "../x_T_M.ab", "a__T_M.ab"})
    dm->DownloadInSeconds("act1", bad, ActivityResType::Activity, count);
  dm->DownloadInSeconds("act1", "ab_cd_T_M.ab", ActivityResType::Non, count);
  dm->DownloadInSeconds("..", "ab_cd_T_M.ab", ActivityResType::Bundle, count);  // a dot segment
  RunFrames(2);
  // Five unsafe names, one without an address, four bad activity names, one with type Non and one
  // with a bad folder: 12 requests, each answered once.
  EXPECT_EQ(failed, 12);
  // All were refused before any network use; not even a HEAD was sent.
  EXPECT_TRUE(res.Seen().empty());
  EXPECT_TRUE(LogContains("DownloadInfo Error:Non"));
  EXPECT_TRUE(LogContains("no address for not/in/the/remote/file.ab"));
}

TEST_F(DownloadManagerTest, AnActivityResourceComesFromItsFolderUnderTheNameItsPartsGive) {
  const std::string body = "activity bundle";
  // The parts before the T become the local path, so ui_main_T_<md5>.ab is saved as ui/main.ab.
  // The part after it is the md5 of the content.
  const std::string file = "ui_main_T_" + ResServer::Md5(body) + ".ab";
  res.Put("activities/act7/" + file, body);
  res.Put("bundles/b7/" + file, body);
  std::vector<DownloadResult> results;
  auto* dm = DownloadManager::Instance();
  dm->DownloadInSeconds("act7", file, ActivityResType::Activity, [&](const DownloadInfo& i) { results.push_back(i.result); });
  ASSERT_TRUE(FramesUntil([&] { return results.size() == 1; }));
  // Removed so that the final read can only see the file fetched from the bundles folder.
  fs::remove(Saved("ui/main.ab"));
  dm->DownloadInSeconds("b7", file, ActivityResType::Bundle, [&](const DownloadInfo& i) { results.push_back(i.result); });
  ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(results, std::vector<DownloadResult>(2, DownloadResult::Success));
  EXPECT_EQ(ReadFile(Saved("ui/main.ab")), body);
}

TEST_F(DownloadManagerTest, TheFilterKeepsMissingAndChangedFilesAndNeverMatchesAnUpperCaseMd5) {
  fs::create_directories(FilePathTools::persistentDataPath_Platform());
  std::ofstream(Saved("same.ab"), std::ios::binary) << "same";
  std::ofstream(Saved("upper.ab"), std::ios::binary) << "upper";
  std::string upper = ResServer::Md5("upper");
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The spaces around the first md5 are ignored, so same.ab counts as unchanged. upper.ab has the
  // right content but is kept, because the comparison is case-sensitive. The result follows the
  // order of the input.
  FileSet in = {{"same.ab", " " + ResServer::Md5("same") + "\n"}, {"upper.ab", upper}, {"gone.ab", ResServer::Md5("x")}};
  auto out = DownloadManager::FiterUpdateFiles(in);
  std::vector<std::string> kept;
  for (auto& [name, md5] : out) kept.push_back(name);
  EXPECT_EQ(kept, (std::vector<std::string>{"upper.ab", "gone.ab"}));
}

// A kill -9 during a transfer leaves the old bundle in place and the next run resumes from the bytes on disk.
// The transfer runs in a child process (this test program, started on the child test below).
TEST_F(DownloadManagerTest, AKillDuringATransferKeepsTheOldBundleAndTheNextRunResumes) {
  const std::string body(60000, 'k');
  res.PutBundle("k.ab", body);
  res.BundleFault("k.ab", {{"fault", "stall"}, {"bytes", 25000}, {"method", "GET"}});
  fs::create_directories(FilePathTools::persistentDataPath_Platform());
  std::ofstream(Saved("k.ab"), std::ios::binary) << "old bundle";
  const std::string md5 = ResServer::Md5(body);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The environment survives the exec while the memory of this process doesn't, so all the child
    // needs goes through it. Sharing the data path makes the child's part file the one polled
    // below.
    setenv("HALVORY_KILL_RES_URL", res.Base().c_str(), 1);
    setenv("HALVORY_KILL_DATA", engine::Application::persistentDataPath().c_str(), 1);
    setenv("HALVORY_KILL_MD5", md5.c_str(), 1);
    setenv("HALVORY_KILL_VERSION", res.version.c_str(), 1);
    int quiet = open("/dev/null", O_WRONLY);
    if (!std::getenv("HALVORY_KILL_VERBOSE")) dup2(quiet, 1);
    dup2(quiet, 2);
    engine::testing::ExecThisTest("game_tests", "DownloadKillChild.DISABLED_Transfer");
    // Reached only if the exec failed. _exit ends the child without running the parent's exit
    // handlers, and the WIFSIGNALED check then fails the test.
    _exit(5);
  }
  bool partial = engine::testing::RunUntil(
      [&] {
        std::error_code ec;
        auto size = fs::file_size(Saved("k.ab") + ".temp", ec);
        // The server stalls at 25000 bytes, but the tail may still sit in the child's buffer, so
        // waiting for the full 25000 might never end.
        return !ec && size >= 16384u;  // what has left the write buffer
      },
      [] { usleep(2000); });
  // SIGKILL can't be caught, so the child gets no chance to flush, rename or clean up. It is
  // reaped before the assertions, so a failed one leaves no child behind.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(partial) << "the child's transfer never reached the stall";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadFile(Saved("k.ab")), "old bundle");
  // The size on disk depends on what was flushed, so the expected range is built from it. With
  // 16384 bytes kept, the next request would be bytes=16384-60000.
  const auto kept = fs::file_size(Saved("k.ab") + ".temp");
  ASSERT_LE(kept, 25000u);

  DownloadResult result = DownloadResult::Unknown;
  Fetch("k.ab", md5, [&](const DownloadInfo& d) { result = d.result; });
  ASSERT_TRUE(FramesUntil([&] { return result != DownloadResult::Unknown; }));
  EXPECT_EQ(result, DownloadResult::Success);
  EXPECT_EQ(Ranges().back(), "bytes=" + std::to_string(kept) + "-60000");
  EXPECT_EQ(ReadFile(Saved("k.ab")), body);
}

// The killed child of the test above: runs the transfer until it is killed.
class DownloadKillChild : public engine::testing::NetTest {};
// The DISABLED_ prefix keeps this out of normal runs. Started by hand without the environment, it
// skips itself.
TEST_F(DownloadKillChild, DISABLED_Transfer) {
  const char* url = std::getenv("HALVORY_KILL_RES_URL");
  if (!url) GTEST_SKIP() << "run by AKillDuringATransferKeepsTheOldBundleAndTheNextRunResumes";
  engine::Application::SetPersistentDataPath(std::getenv("HALVORY_KILL_DATA"));
  FilePathTools::SetResServerUrl(url);
  // The transfer should stall until the kill. If it ends in any way, the child exits with 3, and
  // the parent sees a normal exit instead of a signal.
  DownloadManager::Instance()->DownloadInSeconds(std::getenv("HALVORY_KILL_VERSION"), "k.ab", std::getenv("HALVORY_KILL_MD5"),
                                                 [](const DownloadInfo&) { _exit(3); });
  // No limit here: the parent's kill is what ends the loop, and the parent's own wait is bounded
  // by RunUntil.
  for (;;) {
    RunFrames(1);
    usleep(1000);
  }
}

}  // namespace
