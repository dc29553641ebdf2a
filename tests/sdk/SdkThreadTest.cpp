// The SDK's threaded services: the worker thread and its hand-back, events and delayed actions handed to
// the main thread from other threads, and the Facebook friends answers' hand-over queue. These also run under ThreadSanitizer (sdk_thread_tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "sdk/account/FacebookManager.h"
#include "sdk/core/AsyncTaskManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/TimerManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK;
using QuenlowSDK::AsyncTask::AsyncTaskManager;

namespace {

class ValueEvent : public Subject<ValueEvent> {
 public:
  int value = 0;
  std::thread::id raisedOn;
  ValueEvent& Data(int v) {
    value = v;
    raisedOn = std::this_thread::get_id();
    return *this;
  }
};

// What a task saw, read by the test on the main thread.
struct TaskLog {
  std::mutex lock;
  std::vector<std::string> executed;
  std::vector<std::string> finished;
  std::vector<int> finishedInFrame;
  std::thread::id executeThread;
};

class RecordingTask : public AsyncTask::Task {
 public:
  RecordingTask(std::string n, TaskLog& l, bool failExecute = false, bool failFinish = false)
      : name(std::move(n)), log(l), failExecute_(failExecute), failFinish_(failFinish) {}
  AsyncTask::Priority Priority() const override { return AsyncTask::Priority::Normal; }
  bool ThreadSafe() const override { return true; }
  void Execute() override {
    {
      std::lock_guard<std::mutex> guard(log.lock);
      log.executed.push_back(name);
      log.executeThread = std::this_thread::get_id();
    }
    if (failExecute_) throw std::runtime_error("disk gone");
  }
  void OnFinish() override {
    std::string what = name;
    if (exception) {
      try {
        std::rethrow_exception(exception);
      } catch (const std::exception& e) {
        what += std::string(" failed: ") + e.what();
      }
    }
    log.finished.push_back(what);
    log.finishedInFrame.push_back(engine::Time::frameCount());
    if (failFinish_) throw std::runtime_error("finish broke");
  }
  std::string name;
  TaskLog& log;

 private:
  bool failExecute_, failFinish_;
};

class SdkThreadTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
    mainThread = std::this_thread::get_id();
  }
  void TearDown() override {
    EngineTest::TearDown();
    EXPECT_EQ(AsyncTaskManager::LiveWorkerCount(), 0) << "a worker thread outlived its test";
  }
  // Frames until `done` holds, while the worker runs in real time; bounded by the wall clock.
  template <typename Pred>
  bool FramesUntil(Pred done, int maxMs = 60000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Real time until `done` holds, with no frames run.
  template <typename Pred>
  static bool WaitUntil(Pred done, int maxMs = 60000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(sdkLog.begin(), sdkLog.end(), line)); }

  std::vector<std::string> sdkLog;
  std::thread::id mainThread;
};

TEST_F(SdkThreadTest, HubDeliversOnTheRaisingThreadInSubscriptionOrder) {
  auto* hub = EventManager::Instance();
  std::vector<std::string> got;  // written by the raising thread only, read after it is joined
  std::thread::id deliveredOn;
  hub->Subscribe<ValueEvent>([&](ValueEvent& e) {
    got.push_back("a" + std::to_string(e.value));
    deliveredOn = std::this_thread::get_id();
  });
  hub->Subscribe<ValueEvent>([&](ValueEvent& e) { got.push_back("b" + std::to_string(e.value)); });
  std::thread::id raiser;
  std::thread other([&] {
    raiser = std::this_thread::get_id();
    hub->Trigger<ValueEvent>()->Data(4).Trigger();
  });
  other.join();
  EXPECT_EQ(got, (std::vector<std::string>{"a4", "b4"}));
  EXPECT_EQ(deliveredOn, raiser);
  EXPECT_NE(deliveredOn, mainThread);
}

// A listener on the main thread that waits for another thread's hand-over must not lock the drain.
TEST_F(SdkThreadTest, SpawnerDrainsOutsideItsLockInQueueOrder) {
  EventSpawner::Instance();  // made on the main thread first, as the SDK start-up does
  std::vector<std::pair<int, std::thread::id>> got;
  EventManager::Instance()->Subscribe<ValueEvent>([&](ValueEvent& e) {
    got.push_back({e.value, std::this_thread::get_id()});
    if (e.value == 1) {
      std::thread helper([] { EventManager::Instance()->Trigger<ValueEvent>()->Data(10).TriggerInMainThread(); });
      helper.join();  // deadlocks if the drain holds the queue's lock while it delivers
      EventManager::Instance()->Trigger<ValueEvent>()->Data(11).TriggerInMainThread();
    }
  });
  std::thread sender([] {
    for (int i = 1; i <= 3; ++i) EventManager::Instance()->Trigger<ValueEvent>()->Data(i).TriggerInMainThread();
  });
  sender.join();
  EXPECT_TRUE(got.empty());
  RunFrames(1);
  std::vector<int> values;
  for (auto& [v, thread] : got) {
    values.push_back(v);
    EXPECT_EQ(thread, mainThread);
  }
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 10, 11}));
}

TEST_F(SdkThreadTest, OtherThreadsHandWorkToTheFrameThroughAOneMillisecondDelay) {
  auto* delay = DelayActionManager::Instance();  // made on the main thread first
  std::atomic<int> ran{0};
  std::thread::id ranOn;
  std::vector<std::thread> senders;
  for (int i = 0; i < 4; ++i)
    senders.emplace_back([&, i] {
      delay->DebounceInMainThread("handover" + std::to_string(i), 1, [&] {
        ranOn = std::this_thread::get_id();
        ++ran;
      });
    });
  for (auto& t : senders) t.join();
  RunSeconds(0.2f);
  EXPECT_EQ(ran.load(), 4);
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(delay->PendingCount(), 0u);
}

TEST_F(SdkThreadTest, WorkerRunsTasksInOrderAndHandsOneBackPerFrame) {
  TaskLog log;
  auto* manager = AsyncTaskManager::Instance();
  for (const char* name : {"one", "two", "three"}) manager->AddTask(std::make_shared<RecordingTask>(name, log));
  EXPECT_FALSE(manager->WorkerAlive());  // no earlier than the next frame
  EXPECT_EQ(Count("StartThread"), 0);
  RunFrames(1);
  EXPECT_EQ(Count("StartThread"), 1);
  ASSERT_TRUE(WaitUntil([&] { return manager->FinishedCount() == 3; }));
  {
    std::lock_guard<std::mutex> guard(log.lock);
    EXPECT_EQ(log.executed, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_NE(log.executeThread, mainThread);
  }
  EXPECT_TRUE(log.finished.empty());
  for (int frame = 1; frame <= 3; ++frame) {
    RunFrames(1);
    EXPECT_EQ(log.finished.size(), static_cast<size_t>(frame));
  }
  EXPECT_EQ(log.finished, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(log.finishedInFrame[1], log.finishedInFrame[0] + 1);
  EXPECT_EQ(log.finishedInFrame[2], log.finishedInFrame[1] + 1);
}

TEST_F(SdkThreadTest, FailuresReachOnFinishAndTheLogAndTheQueueGoesOn) {
  TaskLog log;
  auto* manager = AsyncTaskManager::Instance();
  manager->AddTask(std::make_shared<RecordingTask>("copy", log, /*failExecute=*/true));
  manager->AddTask(std::make_shared<RecordingTask>("notify", log, false, /*failFinish=*/true));
  manager->AddTask(std::make_shared<RecordingTask>("after", log));
  ASSERT_TRUE(FramesUntil([&] { return log.finished.size() == 3; }));
  EXPECT_EQ(log.finished, (std::vector<std::string>{"copy failed: disk gone", "notify", "after"}));
  EXPECT_EQ(Count("finish broke"), 1);
}

TEST_F(SdkThreadTest, WorkerStopsAfterFiveIdleMinutesAndStartsAgainForTheNextTask) {
  TaskLog log;
  auto* manager = AsyncTaskManager::Instance();
  manager->AddTask(std::make_shared<RecordingTask>("first", log));
  ASSERT_TRUE(FramesUntil([&] { return log.finished.size() == 1; }));
  RunSeconds(299.0f, 0.25f);
  EXPECT_EQ(Count("StopThread"), 0);
  EXPECT_TRUE(manager->WorkerAlive());
  RunSeconds(1.5f, 0.25f);
  EXPECT_EQ(Count("StopThread"), 1);
  ASSERT_TRUE(WaitUntil([&] { return !manager->WorkerAlive(); }));

  manager->AddTask(std::make_shared<RecordingTask>("second", log));
  ASSERT_TRUE(FramesUntil([&] { return log.finished.size() == 2; }));
  EXPECT_EQ(Count("StartThread"), 2);
  EXPECT_EQ(log.finished.back(), "second");
  RunSeconds(10.0f, 0.25f);  // the idle count starts again from zero
  EXPECT_EQ(Count("StopThread"), 1);
}

// A task whose work raises an event and arms a delayed action: both come back on the main thread.
TEST_F(SdkThreadTest, TaskResultsComeBackThroughTheHubAndTheDelayedActions) {
  EventSpawner::Instance();
  auto* delay = DelayActionManager::Instance();
  std::vector<std::thread::id> seen;
  EventManager::Instance()->Subscribe<ValueEvent>([&](ValueEvent&) { seen.push_back(std::this_thread::get_id()); });
  struct Handing : AsyncTask::Task {
    DelayActionManager* delay;
    std::vector<std::thread::id>* seen;
    AsyncTask::Priority Priority() const override { return AsyncTask::Priority::High; }
    bool ThreadSafe() const override { return false; }
    void Execute() override {
      EventManager::Instance()->Trigger<ValueEvent>()->Data(1).TriggerInMainThread();
      auto* out = seen;
      delay->DebounceInMainThread("task.result", 1, [out] { out->push_back(std::this_thread::get_id()); });
    }
    void OnFinish() override {}
  };
  auto task = std::make_shared<Handing>();
  task->delay = delay;
  task->seen = &seen;
  AsyncTaskManager::Instance()->AddTask(task);
  ASSERT_TRUE(FramesUntil([&] { return seen.size() == 2; }));
  for (auto id : seen) EXPECT_EQ(id, mainThread);
}

TEST_F(SdkThreadTest, AResetStopsARunningWorker) {
  TaskLog log;
  AsyncTaskManager::Instance()->AddTask(std::make_shared<RecordingTask>("only", log));
  RunFrames(1);
  EXPECT_EQ(AsyncTaskManager::LiveWorkerCount(), 1);
  engine::Application::ResetForTests();
  EXPECT_EQ(AsyncTaskManager::LiveWorkerCount(), 0);
}

// The queue's lock held by another thread for longer than 200 ms: the hand-over waits and is kept.
TEST_F(SdkThreadTest, AFacebookFriendsHandOverFromAnotherThreadWaitsForTheLockAndIsNeverDropped) {
  auto* fb = Account::FacebookManager::Instance();
  std::vector<int> ran;
  std::atomic<bool> locked{false}, handedOver{false};
  std::thread holder([&] {
    std::lock_guard<std::mutex> lock(fb->actionQueueLock);
    locked = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  });
  while (!locked) std::this_thread::yield();
  std::thread giver([&] {
    fb->HandOver([&] { ran.push_back(1); });
    handedOver = true;
  });
  fb->HandOver([&] { ran.push_back(0); });  // the main thread waits too
  giver.join();
  holder.join();
  EXPECT_TRUE(handedOver);
  EXPECT_TRUE(ran.empty());  // only the per-frame step runs them
  RunFrames(1);
  ASSERT_EQ(ran.size(), 2u);

  // An action that throws ends the pass; the one behind it runs in the next frame.
  ran.clear();
  fb->HandOver([] { throw std::runtime_error("friend list action failed"); });
  fb->HandOver([&] { ran.push_back(2); });
  RunFrames(1);
  EXPECT_TRUE(ran.empty());
  RunFrames(1);
  EXPECT_EQ(ran, std::vector<int>{2});
}

}  // namespace
