// The analytics queue: limits, batching every 16 s, retries and offline waits, the backup across a kill,
// sessions, and a damaged backup or session state.
#include <gtest/gtest.h>

#include <algorithm>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "analytics/BIManager.h"
#include "engine/core/Time.h"
#include "sdk/util/DamagedSetting.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageTestSupport.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK::Network::BI;
using engine::Prefs;
using QuenlowSDK::Storage::StorageCommon;

namespace {

class AnalyticsQueueTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
    // A session seen just now, so that the first check is not a first run (which reports an empty session).
    const uint64_t now = static_cast<uint64_t>(clock->NowUtcMs());
    Prefs::SetString(BIManager::SESSION_STATE_KEY,
                     nlohmann::json({{"lastTickTime", now}, {"sessionStartTime", now}}).dump());
  }
  // For a queue that runs without Start: the session check reads what the store says.
  void LoadSessionState() { BI()->sessionState().Load(); }
  BIManager* BI() { return BIManager::Instance(); }
  void Queue(int n) {
    for (int i = 0; i < n; ++i) BI()->SendCommonGameEvent(CommonGameEventType::LoginStart, {std::to_string(i)});
  }
  static std::string Arg0(const BiEvent& e) {
    BiEventCommon c;
    c.ParseFromString(e.payload());
    return c.common_game_event().params(0);
  }
  int BatchSize(const storage_testing::ScriptedTransport::Request& r) {
    CSendEvents batch;
    EXPECT_TRUE(batch.ParseFromString(r.body));
    return batch.bi_events_size();
  }
  size_t CountSdk(const std::string& text) const {
    size_t n = 0;
    for (auto& l : sdkLog) n += l.find(text) != std::string::npos;
    return n;
  }
  // Analytics batches waiting for an answer (the save data sends its own requests beside them).
  size_t Batches() const {
    size_t n = 0;
    for (auto& r : transport->pending) n += r.name == "CSendEvents";
    return n;
  }
  storage_testing::ScriptedTransport::Request TakeBatch() {
    for (auto it = transport->pending.begin(); it != transport->pending.end(); ++it)
      if (it->name == "CSendEvents") {
        auto r = std::move(*it);
        transport->pending.erase(it);
        return r;
      }
    ADD_FAILURE() << "no batch";
    return {};
  }
  size_t SentBatches() const { return std::count(transport->sent.begin(), transport->sent.end(), "CSendEvents"); }
  std::vector<std::string> sdkLog;
};

TEST_F(AnalyticsQueueTest, FullQueueDropsExactlyTheOldestWithOneWarningEach) {
  Queue(4097);
  EXPECT_EQ(BI()->QueueCount(), 4096u);
  EXPECT_EQ(CountSdk("local bi queue full, removing old events"), 1u);
  EXPECT_EQ(Arg0(BI()->QueueSnapshot().front()), "1");
  EXPECT_EQ(Arg0(BI()->QueueSnapshot().back()), "4096");
}

TEST_F(AnalyticsQueueTest, SendsBatchesOfAtMost128Every16SecondsWithCommonBlocks) {
  InitManager();
  LoadSessionState();
  Get<StorageCommon>()->SetPlayerId(77);
  Queue(300);
  std::vector<int> sizes;
  std::vector<double> at;
  for (int turn = 0; turn < 3; ++turn) {
    for (int i = 0; i < 400 && Batches() == 0; ++i) RunFrames(1, 0.1f);
    ASSERT_EQ(Batches(), 1u) << turn;
    at.push_back(engine::Time::time());
    auto r = TakeBatch();
    sizes.push_back(BatchSize(r));
    CSendEvents batch;
    batch.ParseFromString(r.body);
    EXPECT_EQ(batch.bi_events(0).common().player_id(), 77u);
    EXPECT_EQ(batch.bi_events(0).common().sequence(), static_cast<uint64_t>(turn * 128));
    EXPECT_GT(batch.sent_at(), 0u);
    r.done(0, "", SSendEvents().SerializeAsString());
  }
  EXPECT_NEAR(at[0], 16.0, 0.15);
  EXPECT_NEAR(at[1] - at[0], 16.0, 0.15);
  EXPECT_NEAR(at[2] - at[1], 16.0, 0.15);
  EXPECT_EQ(sizes, (std::vector<int>{128, 128, 44}));
  RunFrames(2);
  EXPECT_EQ(BI()->InFlightCount(), 0u);
  EXPECT_FALSE(Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));  // all answered: nothing left to keep
}

TEST_F(AnalyticsQueueTest, AFailingBatchIsTriedSixTimesAndOfflineWaitsAreNotCounted) {
  InitManager();
  LoadSessionState();
  Queue(5);
  RunSeconds(16.2f, 0.1f);
  // Runs until the next attempt reaches the server; the seconds it took.
  auto nextAttempt = [&] {
    double from = engine::Time::time();
    for (int i = 0; i < 1000 && Batches() == 0; ++i) RunFrames(1, 0.1f);
    return engine::Time::time() - from;
  };
  std::vector<double> waits;
  for (int attempt = 0; attempt < 6; ++attempt) {
    ASSERT_EQ(Batches(), 1u) << attempt;
    TakeBatch().done(6, "http", "");
    if (attempt == 1) {
      // Offline for a minute before the second retry: re-checked, never counted as a try.
      transport->SetNetwork(false);
      RunSeconds(60.0f, 0.1f);
      EXPECT_EQ(Batches(), 0u);
      EXPECT_EQ(BI()->InFlightCount(), 1u);
      transport->SetNetwork(true);
    }
    if (attempt < 5) waits.push_back(nextAttempt());
  }
  RunSeconds(70.0f, 0.5f);
  EXPECT_EQ(Batches(), 0u);
  EXPECT_EQ(BI()->InFlightCount(), 0u);  // dropped after the sixth try
  EXPECT_EQ(SentBatches(), 6u);
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_NEAR(waits[0], 2.0, 0.25);
  EXPECT_NEAR(waits[2], 8.0, 0.25);
  EXPECT_NEAR(waits[3], 16.0, 0.25);
  EXPECT_NEAR(waits[4], 32.0, 0.25);
}

TEST_F(AnalyticsQueueTest, BatchInFlightSurvivesAKillThroughTheBackup) {
  Prefs::Close();  // no store connection crosses the fork
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    engine::Application::ResetForTests();
    InitManager();
    auto t = storage_testing::ScriptedTransport::Install();
    Queue(200);
    engine::testing::Tick(165, 0.1f, clock.get());  // one batch of 128 taken, never answered; backup written
    if (std::count(t->sent.begin(), t->sent.end(), "CSendEvents") != 1 || BIManager::Instance()->InFlightCount() != 1) _exit(3);
    Prefs::Save();  // waits for the backup's commit on the store's writer
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(4);
    for (;;) pause();
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  engine::Application::ResetForTests();
  BIManager::Instance()->Start();
  auto restored = BIManager::Instance()->QueueSnapshot();
  ASSERT_EQ(restored.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(Arg0(restored[i]), std::to_string(i));
  // Kept until the next backup replaces it: a crash before then loses nothing.
  EXPECT_TRUE(Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
}

TEST_F(AnalyticsQueueTest, TakingABatchLeavesTheBackupAloneUntilTheServerAnswers) {
  InitManager();
  Queue(5);
  RunSeconds(2.2f, 0.1f);
  ASSERT_TRUE(Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
  // A marker in place of the backup shows whether it is written again.
  Prefs::SetString(BIManager::LOCAL_BI_LOG_KEY, "marker");
  for (int i = 0; i < 400 && Batches() == 0; ++i) RunFrames(1, 0.1f);
  ASSERT_EQ(Batches(), 1u);
  RunSeconds(4.0f, 0.1f);
  EXPECT_EQ(Prefs::GetString(BIManager::LOCAL_BI_LOG_KEY), "marker");  // same events, nothing to write
  TakeBatch().done(0, "", SSendEvents().SerializeAsString());
  RunFrames(2);
  EXPECT_FALSE(Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
}

TEST_F(AnalyticsQueueTest, EmptyQueueRemovesTheBackupAndADamagedOneIsKeptAside) {
  Prefs::SetString(BIManager::LOCAL_BI_LOG_KEY, "%%% not base64");
  BI()->Start();
  EXPECT_EQ(BI()->QueueCount(), 0u);
  EXPECT_FALSE(Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
  EXPECT_EQ(Prefs::GetString("local_bi.damaged"), "%%% not base64");
  EXPECT_TRUE(LogContains("local_bi"));

  Queue(1);
  BI()->LocalBackupImmediately();
  EXPECT_TRUE(Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
  BI()->ClearQueue();
  BI()->LocalBackupImmediately();
  EXPECT_FALSE(Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
}

TEST_F(AnalyticsQueueTest, SessionRules) {
  auto sessions = [&] {
    std::vector<std::pair<uint64_t, uint64_t>> out;
    for (auto& e : BI()->QueueSnapshot()) {
      BiEventCommon c;
      c.ParseFromString(e.payload());
      if (c.has_session_event()) out.push_back({c.session_event().session_start_time(), c.session_event().session_end_time()});
    }
    return out;
  };
  Prefs::DeleteKey(BIManager::SESSION_STATE_KEY);  // nothing seen before
  uint64_t t0 = static_cast<uint64_t>(clock->NowUtcMs());
  BI()->Start();  // first run: the empty session 0..0 is reported and one opens now
  EXPECT_EQ(sessions(), (std::vector<std::pair<uint64_t, uint64_t>>{{0, 0}}));
  EXPECT_EQ(BI()->sessionState().sessionStartTime, t0);

  struct Case {
    int64_t advanceMs;
    bool reported;
  };
  // 30 min exactly is still the same session; 30 min and 1 ms is not.
  for (auto c : {Case{1800000, false}, Case{1800001, true}}) {
    BI()->ClearQueue();
    uint64_t last = BI()->sessionState().lastTickTime, start = BI()->sessionState().sessionStartTime;
    clock->AdvanceMs(c.advanceMs);
    BI()->sessionState().Tick();
    auto got = sessions();
    EXPECT_EQ(got.size(), c.reported ? 1u : 0u) << c.advanceMs;
    if (c.reported) {
      EXPECT_EQ(got[0], std::make_pair(start, last));
    }
  }
  // A clock set back makes the unsigned gap huge: a new session.
  BI()->ClearQueue();
  clock->AdvanceMs(-60000);
  BI()->sessionState().Tick();
  EXPECT_EQ(sessions().size(), 1u);
  // A session of checks every 30 s longer than 6 hours is reported once.
  BI()->ClearQueue();
  for (int i = 0; i < 722; ++i) {  // the 722nd check sees 6 h 0 min 30 s since the start
    clock->AdvanceMs(30000);
    BI()->sessionState().Tick();
  }
  EXPECT_EQ(sessions().size(), 1u);
  // The tracker survives a restart through the settings store.
  uint64_t last = BI()->sessionState().lastTickTime;
  // Stored as the JSON writer lays the object out.
  EXPECT_EQ(Prefs::GetString(BIManager::SESSION_STATE_KEY),
            nlohmann::json({{"sessionStartTime", BI()->sessionState().sessionStartTime}, {"lastTickTime", last}}).dump());
  engine::Application::ResetForTests();
  BIManager::SessionState fresh;
  fresh.Load();
  EXPECT_EQ(fresh.lastTickTime, last);
}

TEST_F(AnalyticsQueueTest, ADamagedSessionStateIsKeptAside) {
  const std::string damaged[] = {
      "{\"sessionStartTime\": 5",                                 // cut short
      "{\"sessionStartTime\": -5, \"lastTickTime\": 10}",          // not a time
      "{\"sessionStartTime\": 1.5, \"lastTickTime\": 10}",
      "{\"lastTickTime\": 10}",                                  // a field missing
      "[1, 2]",
  };
  uint64_t now = static_cast<uint64_t>(clock->NowUtcMs());
  int n = 0;
  for (const auto& text : damaged) {
    SCOPED_TRACE(text);
    size_t errors = CountLog(engine::LogType::Error);
    Prefs::SetString(BIManager::SESSION_STATE_KEY, text);
    BIManager::SessionState state;
    state.Init();
    // The newest copy; the earlier ones stay up to the bound.
    int slot = std::min(n++, QuenlowSDK::kDamagedCopiesKept - 1);
    std::string backup = std::string(BIManager::SESSION_STATE_KEY) + ".damaged" + (slot ? "." + std::to_string(slot) : "");
    EXPECT_EQ(Prefs::GetString(backup), text);
    EXPECT_EQ(CountLog(engine::LogType::Error), errors + 1);
    EXPECT_TRUE(LogContains("stored \"session_state\" cannot be read"));
    // Nothing was taken from the damaged text; the tracker opens a session and stores a sound state.
    EXPECT_EQ(state.sessionStartTime, now);
    BIManager::SessionState reread;
    reread.Load();
    EXPECT_EQ(reread.lastTickTime, now);
  }
  // Each damaged state reads as a first run, whose empty session is reported.
  EXPECT_EQ(BI()->QueueCount(), std::size(damaged));
}

TEST_F(AnalyticsQueueTest, ErrorRateLimitAndForwardingNames) {
  ErrorEvent e;
  e.set_errmsg("x");
  for (int i = 0; i < 15; ++i) BI()->SendErrorEvent(e);
  EXPECT_EQ(BI()->QueueCount(), 11u);
  clock->AdvanceMs(10000);
  BI()->SendErrorEvent(e);
  EXPECT_EQ(BI()->QueueCount(), 12u);

  BI()->AddThirdPartyTrackingConfig("GAME_EVENT_PASS_LV5", {"GAME_EVENT_PASS_LV5", true, true, false, "abc123"});
  EXPECT_NE(BI()->GetThirdPartyTrackingConfig("GameEventPassLv5"), nullptr);
  EXPECT_THROW(BI()->AddThirdPartyTrackingConfig("gameeventpasslv5", {}), std::invalid_argument);
}

}  // namespace
