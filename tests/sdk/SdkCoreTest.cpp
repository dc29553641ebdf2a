// The SDK event hub, its main-thread spawner, and the timer, debounce and throttle services.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "sdk/core/EventManager.h"
#include "sdk/core/TimerManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK;

namespace {

// Raises events and arms actions on the SDK's managers, moves the engine on with RunFrames or
// RunSeconds, and compares what the listeners left in local variables. PingEvent carries a number
// through the hub: Data sets it and returns the event, so the call can go on to Trigger, which
// delivers at once, or TriggerInMainThread, which waits for a frame. The listeners capture locals
// by reference, so none may run after its test body ends. The fixture gathers SDK log lines in
// sdkLog, where several tests look for the message of a refused or failed call.
class PingEvent : public Subject<PingEvent> {
 public:
  int value = 0;
  PingEvent& Data(int v) {
    value = v;
    return *this;
  }
};
// Never gets a subscriber, so the first test can raise an event type the hub knows nothing about.
class NobodyEvent : public Subject<NobodyEvent> {};

class SdkCoreTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  // Newest line last. Tests read it with back(), which needs at least one line to be there.
  std::vector<std::string> sdkLog;
};

TEST_F(SdkCoreTest, HubDeliversToASnapshotInOrder) {
  auto* hub = EventManager::Instance();
  std::vector<std::string> got;
  hub->Trigger<NobodyEvent>()->Trigger();
  // Raising an event without listeners must not leave a template behind for its type.
  EXPECT_FALSE(hub->HasTemplate<NobodyEvent>());

  HandlerRef<PingEvent> late;
  HandlerRef<PingEvent> first;
  // This listener changes the list while it is being delivered: it removes itself and adds "late".
  // The raise with 7 still reaches "second" and not "late"; the raise with 8 finds "second" and
  // "late", in the order they subscribed.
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
  // The hub was given the address of a local, so it has to be taken out before the listener goes
  // out of scope. One call is enough although it subscribed twice.
  hub->Unsubscribe<PingEvent>(&listener);
}

// A failing listener ends the frame's drain: its event is lost, the ones behind it come next frame, first.
TEST_F(SdkCoreTest, AFailingListenerInTheDrainDefersTheRestToTheNextFrame) {
  auto* spawner = EventSpawner::Instance();
  std::vector<int> got;
  EventManager::Instance()->Subscribe<PingEvent>([&](PingEvent& e) {
    if (e.value == 1) throw std::runtime_error("listener broke");
    got.push_back(e.value);
  });
  for (int i = 1; i <= 3; ++i) EventManager::Instance()->Trigger<PingEvent>()->Data(i).TriggerInMainThread();
  RunFrames(1);
  // Event 1 throws at the head of the queue, so 2 and 3 are not delivered in this frame although
  // they were queued before it.
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(LogContains("listener broke"));
  spawner->TriggerInMainThread(EventManager::Instance()->Trigger<PingEvent>());  // value 0, queued after them
  RunFrames(1);
  EXPECT_EQ(got, (std::vector<int>{2, 3, 0}));
}

TEST_F(SdkCoreTest, AHostSubjectGoesWithItsObject) {
  auto go = engine::GameObject::Create("host");
  go->AddComponent<HostSubject>();
  struct Counter : IEventHandler<PingEvent> {
    int calls = 0;
    void OnNotify(PingEvent&) override { ++calls; }
  } counter;
  ASSERT_TRUE(SceneObject_HostSubject::Subscribe<PingEvent>(go, &counter));
  SceneObject_HostSubject::Notification<PingEvent>(go)->Trigger();
  EXPECT_EQ(counter.calls, 1);
  auto bare = engine::GameObject::Create("bare");
  EXPECT_FALSE(SceneObject_HostSubject::Subscribe<PingEvent>(bare, &counter));
  EXPECT_EQ(sdkLog.back(),
            "[SceneObject_HostSubject] This game object does not have HostSubject component. bare (GameObject)");

  engine::Destroy(go);
  RunFrames(1);
  // The local pointer still exists, but a destroyed object is treated like a null one: the call
  // logs it and returns something that can still be triggered and reaches nobody, so callers may
  // chain without a check. The counter therefore stays at 1.
  SceneObject_HostSubject::Notification<PingEvent>(go)->Trigger();
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(sdkLog.back(), "[SceneObject_HostSubject] The game object is null.");
  EXPECT_FALSE(SceneObject_HostSubject::Unsubscribe<PingEvent>(go, &counter));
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
  // Subscribe takes the raw pointer here and the owning pointer in the test above; both forms must
  // go on working.
  EXPECT_TRUE(SceneObject_HostSubject::Subscribe<PingEvent>(go.get(), &l));
}

TEST_F(SdkCoreTest, DebounceKeepsTheLastRequestOnly) {
  int first = 0, second = 0;
  DelayActionManager::Instance()->DebounceInMainThread("k", 2000, [&] { ++first; });
  RunSeconds(1.0f);
  // The second request replaces the first action and starts the wait anew. Armed at 1.0 s, it is
  // due at 3.0 s: the check at 2.9 s finds nothing run, the one at 3.2 s finds the second action
  // run and the first, once due at 2.0 s, gone for good.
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
  // No frame runs between the two requests and this check, so exactly one action ran inside its
  // own call, and neither is left waiting.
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
  // A frozen request is dropped, not postponed: had the second one been kept, the count here would
  // be 3. The freeze of 1000 ms is over at 1.3 s.
  EXPECT_EQ(runs, 2);
  single->ExecuteOnceInFreezeTime("z", 0, [&] { ++runs; });
  single->ExecuteOnceInFreezeTime("z", 0, [&] { ++runs; });
  // A freeze time of 0 never blocks the key, so both calls run back to back.
  EXPECT_EQ(runs, 4);
}

// Five minutes are five minutes when the clocks go forward or back in between.
TEST_F(SdkCoreTest, DelaysAndFreezesKeepTheirLengthAcrossSummerTimeChanges) {
  clock->SetZone("America/New_York");
  // The times are given in UTC, and each start lies two minutes before the change, well inside the
  // five-minute wait. Measured in local time, the spring case would end about an hour early and
  // the autumn case about an hour late.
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
    // At 299 s the action is still waiting and the key still frozen; two seconds later, at 301 s,
    // both have run out.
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
  // A delegate added from inside a callback gets its first call in the next frame. The a++ test
  // adds addB once only, so b is 0 after frame one and 1 after frame two.
  timers->AddDelegate([&](float) {
    if (a++ == 0) timers->AddDelegate(addB);
  });
  RunFrames(1);
  EXPECT_EQ(b, 0);
  RunFrames(1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(DeviceHelper::CurrentTimeMillis(), static_cast<uint64_t>(clock->NowUtcMs()));
}

// Each due action leaves the record before it runs: a failing one runs once and spoils no other,
// and one that arms its own key again is kept for later.
TEST_F(SdkCoreTest, AFailingDelayedActionRunsOnceAndAReArmDuringTheScanIsKept) {
  auto* delay = DelayActionManager::Instance();
  int failing = 0, rearmed = 0, other = 0;
  delay->DebounceInMainThread("fails", 100, [&] {
    ++failing;
    throw std::runtime_error("action broke");
  });
  std::function<void()> again = [&] {
    // Only the first run arms the key again, from within the scan that called it. That entry must
    // survive the scan, so one is pending at 0.4 s; it runs during the next second and arms
    // nothing more.
    if (++rearmed == 1) delay->DebounceInMainThread("again", 500, again);
  };
  delay->DebounceInMainThread("again", 100, again);
  delay->DebounceInMainThread("other", 100, [&] { ++other; });
  RunSeconds(0.4f);
  EXPECT_EQ(failing, 1);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(rearmed, 1);
  EXPECT_EQ(delay->PendingCount(), 1u);
  EXPECT_EQ(std::count(sdkLog.begin(), sdkLog.end(), "action broke"), 1);
  RunSeconds(1.0f);
  EXPECT_EQ(failing, 1);
  EXPECT_EQ(rearmed, 2);
  EXPECT_EQ(delay->PendingCount(), 0u);
}

TEST_F(SdkCoreTest, ManagerBehaviourForwardsPauseFocusAndQuitOnceEach) {
  std::vector<std::string> got;
  auto* forwarder = ManagerBehaviour::Instance();
  forwarder->AddApplicationPauseDelegate([&](bool paused) { got.push_back(paused ? "paused" : "resumed"); });
  forwarder->AddApplicationFocusDelegate([&](bool focused) { got.push_back(focused ? "focus" : "blur"); });
  // An empty delegate must do no harm: the focus change below still reports "blur" exactly once.
  forwarder->AddApplicationFocusDelegate(nullptr);
  engine::Application::NotifyPause(true);
  engine::Application::NotifyFocus(false);
  engine::Application::NotifyPause(false);
  EXPECT_EQ(got, (std::vector<std::string>{"paused", "blur", "resumed"}));
  EXPECT_FALSE(ManagerBehaviour::applicationIsQuitting);
  engine::Application::Shutdown();
  EXPECT_TRUE(ManagerBehaviour::applicationIsQuitting);
  // Shutdown sets the quitting flag without sending a further pause or focus call.
  EXPECT_EQ(got.size(), 3u);
}

}  // namespace
