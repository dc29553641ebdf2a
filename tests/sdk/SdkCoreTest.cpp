// The SDK event hub, its main-thread spawner, and the timer, debounce and throttle services.
#include <gtest/gtest.h>

#include <thread>

#include "sdk/core/EventManager.h"
#include "sdk/core/TimerManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK;

namespace {

class PingEvent : public Subject<PingEvent> {
 public:
  int value = 0;
  PingEvent& Data(int v) {
    value = v;
    return *this;
  }
};
class NobodyEvent : public Subject<NobodyEvent> {};

class SdkCoreTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  std::vector<std::string> sdkLog;
};

TEST_F(SdkCoreTest, HubDeliversToASnapshotInOrder) {
  auto* hub = EventManager::Instance();
  std::vector<std::string> got;
  hub->Trigger<NobodyEvent>()->Trigger();
  EXPECT_FALSE(hub->HasTemplate<NobodyEvent>());

  HandlerRef<PingEvent> late;
  HandlerRef<PingEvent> first;
  first = hub->Subscribe<PingEvent>([&](PingEvent& e) {
    got.push_back("first" + std::to_string(e.value));
    hub->Unsubscribe<PingEvent>(first.get());
    late = hub->Subscribe<PingEvent>([&](PingEvent&) { got.push_back("late"); });
  });
  hub->Subscribe<PingEvent>([&](PingEvent& e) { got.push_back("second" + std::to_string(e.value)); });
  auto prepared = hub->Trigger<PingEvent>();
  prepared->Data(7).Trigger();
  EXPECT_EQ(got, (std::vector<std::string>{"first7", "second7"}));
  got.clear();
  hub->Trigger<PingEvent>()->Data(8).Trigger();
  EXPECT_EQ(got, (std::vector<std::string>{"second8", "late"}));

  // The same object subscribed twice is called once.
  struct Listener : IEventHandler<PingEvent> {
    int calls = 0;
    void OnNotify(PingEvent&) override { ++calls; }
  } listener;
  hub->Subscribe<PingEvent>(&listener);
  hub->Subscribe<PingEvent>(&listener);
  hub->Trigger<PingEvent>()->Trigger();
  EXPECT_EQ(listener.calls, 1);
  hub->Unsubscribe<PingEvent>(&listener);
}

TEST_F(SdkCoreTest, SpawnerDeliversOtherThreadsEventsOnTheMainThread) {
  std::vector<int> got;
  EventManager::Instance()->Subscribe<PingEvent>([&](PingEvent& e) {
    got.push_back(e.value);
    if (e.value == 1) EventManager::Instance()->Trigger<PingEvent>()->Data(9).TriggerInMainThread();
  });
  EventSpawner::Instance();  // created on the main thread first
  std::thread worker([] {
    for (int i = 1; i <= 3; ++i) {
      auto e = EventManager::Instance()->Trigger<PingEvent>();
      e->Data(i);
      EventSpawner::Instance()->TriggerInMainThread(e);
    }
  });
  worker.join();
  EXPECT_TRUE(got.empty());
  RunFrames(1);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 9}));
}

TEST_F(SdkCoreTest, HostSubjectOnMissingObject) {
  struct L : IEventHandler<PingEvent> {
    void OnNotify(PingEvent&) override {}
  } l;
  EXPECT_FALSE(SceneObject_HostSubject::Subscribe<PingEvent>(nullptr, &l));
  ASSERT_FALSE(sdkLog.empty());
  EXPECT_NE(sdkLog.back().find("[SceneObject_HostSubject] The game object is null."), std::string::npos);
  auto go = engine::GameObject::Create("host");
  go->AddComponent<HostSubject>();
  EXPECT_TRUE(SceneObject_HostSubject::Subscribe<PingEvent>(go.get(), &l));
}

TEST_F(SdkCoreTest, DebounceKeepsTheLastRequestOnly) {
  int first = 0, second = 0;
  DelayActionManager::Instance()->DebounceInMainThread("k", 2000, [&] { ++first; });
  RunSeconds(1.0f);
  DelayActionManager::Instance()->DebounceInMainThread("k", 2000, [&] { ++second; });
  RunSeconds(1.9f);
  EXPECT_EQ(second, 0);
  RunSeconds(0.3f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(DelayActionManager::Instance()->PendingCount(), 0u);

  int now = 0;
  DelayActionManager::Instance()->DebounceInMainThread("z", 0, [&] { ++now; });
  DelayActionManager::Instance()->DebounceInMainThread("", 100, [&] { ++now; });
  EXPECT_EQ(now, 1);
  EXPECT_EQ(DelayActionManager::Instance()->PendingCount(), 0u);
}

TEST_F(SdkCoreTest, ThrottleFreezesAKey) {
  int runs = 0;
  auto* single = SingleActionManager::Instance();
  single->ExecuteOnceInFreezeTime("t", 1000, [&] { ++runs; });
  single->ExecuteOnceInFreezeTime("t", 1000, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_NE(sdkLog.back().find("SingleActionManager: Task is frozen: key t"), std::string::npos);
  RunSeconds(1.3f);
  single->ExecuteOnceInFreezeTime("t", 1000, [&] { ++runs; });
  EXPECT_EQ(runs, 2);
  single->ExecuteOnceInFreezeTime("z", 0, [&] { ++runs; });
  single->ExecuteOnceInFreezeTime("z", 0, [&] { ++runs; });
  EXPECT_EQ(runs, 4);
}

// Five minutes are five minutes when the clocks go forward or back in between.
TEST_F(SdkCoreTest, DelaysAndFreezesKeepTheirLengthAcrossSummerTimeChanges) {
  clock->SetZone("America/New_York");
  const int64_t starts[] = {engine::WallClock::FromDateTime(2024, 3, 10, 6, 58),   // 01:58, springs to 03:00
                            engine::WallClock::FromDateTime(2024, 11, 3, 5, 58)};  // 01:58, falls to 01:00
  for (int64_t start : starts) {
    SCOPED_TRACE(start);
    clock->SetUtcMs(start);
    int delayed = 0, frozenRuns = 0;
    auto* single = SingleActionManager::Instance();
    DelayActionManager::Instance()->DebounceInMainThread("d", 300000, [&] { ++delayed; });
    single->ExecuteOnceInFreezeTime("f", 300000, [&] { ++frozenRuns; });
    RunSeconds(299.0f, 0.25f);
    single->ExecuteOnceInFreezeTime("f", 300000, [&] { ++frozenRuns; });
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(frozenRuns, 1);
    RunSeconds(2.0f, 0.25f);
    single->ExecuteOnceInFreezeTime("f", 300000, [&] { ++frozenRuns; });
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(frozenRuns, 2);
    RunSeconds(301.0f, 0.25f);  // lets the second freeze run out before the next case
  }
}

TEST_F(SdkCoreTest, TimerCallbacksAndClock) {
  int a = 0, b = 0;
  auto* timers = TimerManager::Instance();
  std::function<void(float)> addB = [&](float) { ++b; };
  timers->AddDelegate([&](float) {
    if (a++ == 0) timers->AddDelegate(addB);
  });
  RunFrames(1);
  EXPECT_EQ(b, 0);
  RunFrames(1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(DeviceHelper::CurrentTimeMillis(), static_cast<uint64_t>(clock->NowUtcMs()));
}

}  // namespace
