// Keyed debounce and throttle on timer threads, and the keyed game event dispatcher.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/GameEventDispatcher.h"
#include "sdk/core/DelayAction.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using QuenlowSDK::DelayAction;

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits (in wall time) until `done` holds; false after `ms`.
template <typename F>
bool WaitFor(F done, int ms = 5000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The condition is tested before the deadline, so one that already holds succeeds at once. The
  // limit is far above the waits used here, so a slow machine delays a pass instead of failing it.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    SleepMs(2);
  }
  return true;
}

class DelayActionTest : public engine::testing::EngineTest {};

TEST_F(DelayActionTest, ABurstRunsTheFirstActionOnceAfterTheLastRequestAndKeysStayApart) {
  // The debounced actions run on timer threads while the test's thread reads these, so they are
  // atomic.
  std::atomic<int> first{0}, later{0}, other{0};
  const auto start = std::chrono::steady_clock::now();
  std::atomic<int64_t> ranAfterMs{0};
  // The requests go out at about 0, 40, 80, 120 and 160 ms. Each gap is shorter than the 120 ms
  // wait, so no wait can end during the burst, and the earliest possible run is 160 + 120 = 280 ms
  // after the start.
  for (int i = 0; i < 5; ++i) {
    DelayAction::Debounce("DownloadFinish", 120, [&, i] {
      // The time is stored before the counter goes up, so whoever sees the count also sees the
      // time that belongs to it.
      ranAfterMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      (i == 0 ? first : later)++;
    });
    SleepMs(40);
  }
  DelayAction::Debounce("Other", 120, [&] { other++; });
  EXPECT_TRUE(DelayAction::IsDebouncing("DownloadFinish"));
  ASSERT_TRUE(WaitFor([&] { return first + later == 1 && other == 1; }));
  // Longer than one whole wait, so an action still pending for any of the five requests would run
  // and be counted before the checks below.
  SleepMs(200);
  EXPECT_EQ(first, 1) << "the first request's action";
  EXPECT_EQ(later, 0);
  EXPECT_EQ(other, 1);
  EXPECT_GE(ranAfterMs, 4 * 40 + 120) << "the wait began anew with each request";
  // Polled, because the key need not be free yet at the moment its action has counted.
  EXPECT_TRUE(WaitFor([] { return !DelayAction::IsDebouncing("DownloadFinish"); }));
}

TEST_F(DelayActionTest, ThrottleRunsAtOnceDropsWhatComesInItsWindowAndRunsAgainAfterIt) {
  std::vector<int> ran;  // only the caller's thread runs throttled actions
  const auto caller = std::this_thread::get_id();
  bool onCaller = true;
  auto act = [&](int n) {
    return [&, n] {
      // Once false it stays false, so a single run on another thread is still seen at the end.
      onCaller = onCaller && std::this_thread::get_id() == caller;
      ran.push_back(n);
    };
  };
  DelayAction::Throttle("Tap", 100, act(1));
  DelayAction::Throttle("Tap", 100, act(2));
  DelayAction::Throttle("Other", 100, act(3));
  // Nothing is waited for before this check, so the actions must have run inside the Throttle
  // calls themselves. The second "Tap" falls into the first one's window, while "Other" has a
  // window of its own.
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  ASSERT_TRUE(WaitFor([] { return !DelayAction::IsThrottling("Tap"); }));
  DelayAction::Throttle("Tap", 100, act(4));
  // The missing 2 shows that a request dropped in the window is not kept and run when the window
  // ends.
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
  EXPECT_TRUE(onCaller);
}

class GameEventDispatcherTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(errors, QuenlowSDK::DebugLogLevel::Error);
  }
  std::vector<std::string> errors;
};

TEST_F(GameEventDispatcherTest, CallbacksRunInOrderPastOneThatThrowsAndAnotherArgumentListIsRefused) {
  auto* d = GameEventDispatcher::Instance();
  std::vector<std::string> calls;
  d->AddListener<int>(GameEventConst::C_Combo, [&](int n) { calls.push_back("a" + std::to_string(n)); });
  d->AddListener<int>(GameEventConst::C_Combo, [&](int) { throw std::runtime_error("boom"); });
  d->AddListener<int>(GameEventConst::C_Combo, [&](int n) { calls.push_back("c" + std::to_string(n)); });
  d->Dispatch<int>(GameEventConst::C_Combo, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a3", "c3"}));
  // The exception's own text is the logged line, and the third callback still ran after it.
  EXPECT_EQ(errors, std::vector<std::string>{"boom"});

  errors.clear();
  // The key already holds callbacks taking an int, so one taking a string gets the id 0 and is not
  // added; the three from before remain.
  EXPECT_EQ(d->AddListener<std::string>(GameEventConst::C_Combo, [](std::string) {}), 0u);
  EXPECT_EQ(errors.size(), 1u) << "refused with one line";
  EXPECT_EQ(d->GetMethods(GameEventConst::C_Combo).size(), 3u);
  errors.clear();
  // A dispatch without arguments matches none of the three int callbacks, so the result is three
  // lines and no call.
  d->Dispatch<>(GameEventConst::C_Combo);
  EXPECT_EQ(errors.size(), 3u) << "each callback of the other list is skipped with a line";
}

TEST_F(GameEventDispatcherTest, RemovingTheOnlyCallbackRemovesTheKey) {
  auto* d = GameEventDispatcher::Instance();
  int calls = 0;
  auto id = d->AddListener<>(GameEventConst::C_GameStart, std::function<void()>([&] { ++calls; }));
  d->RemoveListener(GameEventConst::C_GameStart, id);
  EXPECT_TRUE(d->GetMethods(GameEventConst::C_GameStart).empty());
  d->Dispatch<>(GameEventConst::C_GameStart);
  EXPECT_EQ(calls, 0);
  // An unknown key with an unknown id is accepted quietly.
  d->RemoveListener("absent", 42);
}

}  // namespace
