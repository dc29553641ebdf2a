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

// Exercises work keyed by name: debounced and throttled actions whose waits run in real time, and
// events dispatched to typed callbacks. The timing tests poll DelayAction until its keys are free
// and measure their own delays; an attempt the machine slowed too much is thrown away and repeated
// under fresh keys. The dispatcher tests need no waiting, since Dispatch has run its callbacks
// when it returns. They read the outcome from local variables and from captured error lines.
void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits (in wall time) until `done` holds; false after `ms`.
template <typename F>
bool WaitFor(F done, int ms = 60000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The condition is tested before the deadline, so one that already holds returns true without
  // sleeping. The loop polls every 2 ms, and the limit only bounds a hang.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    SleepMs(2);
  }
  return true;
}

class DelayActionTest : public engine::testing::EngineTest {};

// The waits are real time on the timers' threads: a burst whose gaps a busy machine stretched to the wait
// proves nothing, so it is tried again under new keys.
constexpr int kAttempts = 8;
using Clock = std::chrono::steady_clock;

TEST_F(DelayActionTest, ABurstRunsTheFirstActionOnceAfterTheLastRequestAndKeysStayApart) {
  // Requests at about 0, 40, 80, 120 and 160 ms span more than one wait. A timer that did not
  // restart would fire at 120 ms; one that does fires near 280 ms.
  constexpr int kWait = 120;
  struct Seen {
    std::atomic<int> first{0}, later{0}, other{0};
    std::atomic<int64_t> ranAfterLastMs{-1};
  };
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string key = "DownloadFinish" + std::to_string(attempt), otherKey = "Other" + std::to_string(attempt);
    // Shared ownership, because the actions run on timer threads and may still hold these counters
    // after a failed ASSERT has left the test. The counters are atomic for the same reason.
    auto seen = std::make_shared<Seen>();
    auto last = std::make_shared<std::atomic<Clock::rep>>(0);
    bool stretched = false;
    Clock::time_point previous, before;
    for (int i = 0; i < 5; ++i) {
      before = Clock::now();
      // Stamped before the request, so the measured delay can only be longer than the real wait. A
      // stamp taken afterwards could make a correct wait look too short.
      last->store(before.time_since_epoch().count());
      DelayAction::Debounce(key, kWait, [seen, last, i] {
        const Clock::time_point lastAt{Clock::duration(last->load())};
        seen->ranAfterLastMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastAt).count();
        (i == 0 ? seen->first : seen->later)++;
      });
      // Measures from before the previous request to after this one, which overstates the gap. A
      // burst that passes this check truly had each request inside the wait of the one before.
      if (i > 0 && Clock::now() - previous >= std::chrono::milliseconds(kWait)) stretched = true;
      previous = before;
      if (i < 4) SleepMs(40);
    }
    DelayAction::Debounce(otherKey, kWait, [seen] { seen->other++; });
    // The state is read before the clock. If less than the wait has passed by the clock reading,
    // the key must still have been pending when it was read; otherwise the check is left out.
    const bool debouncing = DelayAction::IsDebouncing(key);
    if (Clock::now() - before < std::chrono::milliseconds(kWait)) { EXPECT_TRUE(debouncing); }
    ASSERT_TRUE(WaitFor([&] { return seen->first + seen->later >= 1 && seen->other == 1; }));
    // A stretched attempt is drained as well, so its timers are done before the next one begins.
    ASSERT_TRUE(WaitFor([&] { return !DelayAction::IsDebouncing(key) && !DelayAction::IsDebouncing(otherKey); }));
    if (stretched) continue;
    // One timer served the whole burst, and it has fired: nothing more can run.
    EXPECT_EQ(seen->first, 1) << "the first request's action";
    EXPECT_EQ(seen->later, 0);
    EXPECT_EQ(seen->other, 1);
    EXPECT_GE(seen->ranAfterLastMs, kWait) << "the wait began anew with each request";
    return;
  }
  // A machine too slow for eight attempts says nothing about the code, so the test is skipped
  // rather than failed.
  GTEST_SKIP() << "the machine stretched every burst past the wait";
}

TEST_F(DelayActionTest, ThrottleRunsAtOnceDropsWhatComesInItsWindowAndRunsAgainAfterIt) {
  constexpr int kWindow = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string tap = "Tap" + std::to_string(attempt), otherKey = "Other" + std::to_string(attempt);
    std::vector<int> ran;  // only the caller's thread runs throttled actions
    const auto caller = std::this_thread::get_id();
    bool onCaller = true;
    auto act = [&](int n) {
      // The number is captured by value because it is a parameter of the outer lambda and is gone
      // when the returned action runs. The other captures refer to locals of the test.
      return [&, n] {
        onCaller = onCaller && std::this_thread::get_id() == caller;
        ran.push_back(n);
      };
    };
    const auto before = Clock::now();
    DelayAction::Throttle(tap, kWindow, act(1));
    DelayAction::Throttle(tap, kWindow, act(2));
    DelayAction::Throttle(otherKey, kWindow, act(3));
    // If the three calls took as long as the window, the second may have come after it and rightly
    // run, so the attempt does not count.
    const bool stretched = Clock::now() - before >= std::chrono::milliseconds(kWindow);
    ASSERT_TRUE(WaitFor([&] { return !DelayAction::IsThrottling(tap) && !DelayAction::IsThrottling(otherKey); }));
    if (stretched) continue;
    // The second action was dropped, not postponed: it is still missing after the window has
    // closed. The other key has its own window, so 3 ran.
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    DelayAction::Throttle(tap, kWindow, act(4));
    // No wait is needed before this check, since a throttled action has run by the time Throttle
    // returns.
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(onCaller);
    ASSERT_TRUE(WaitFor([&] { return !DelayAction::IsThrottling(tap); }));
    return;
  }
  GTEST_SKIP() << "the machine stretched every window past its length";
}

class GameEventDispatcherTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Only error lines are collected, so the exact counts below are not disturbed by ordinary
    // logging.
    engine::testing::CaptureSdkLog(errors, QuenlowSDK::DebugLogLevel::Error);
  }
  std::vector<std::string> errors;
};

TEST_F(GameEventDispatcherTest, CallbacksRunInOrderPastOneThatThrowsAndAnotherArgumentListIsRefused) {
  auto* d = GameEventDispatcher::Instance();
  std::vector<std::string> calls;
  d->AddListener<int>(GameEventConst::C_Combo, [&](int n) { calls.push_back("a" + std::to_string(n)); });
  // Sits between two recording callbacks, so "c3" appears only if the exception is caught for each
  // callback and not around the whole loop.
  d->AddListener<int>(GameEventConst::C_Combo, [&](int) { throw std::runtime_error("boom"); });
  d->AddListener<int>(GameEventConst::C_Combo, [&](int n) { calls.push_back("c" + std::to_string(n)); });
  d->Dispatch<int>(GameEventConst::C_Combo, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a3", "c3"}));
  EXPECT_EQ(errors, std::vector<std::string>{"boom"});

  errors.clear();
  // The key's argument list is fixed as int by the callbacks already there. An id of 0 means
  // refused, and the three existing callbacks stay.
  EXPECT_EQ(d->AddListener<std::string>(GameEventConst::C_Combo, [](std::string) {}), 0u);
  EXPECT_EQ(errors.size(), 1u) << "refused with one line";
  EXPECT_EQ(d->GetMethods(GameEventConst::C_Combo).size(), 3u);
  errors.clear();
  // An empty argument list matches none of the three int callbacks. They are checked one at a
  // time, which gives three lines instead of one.
  d->Dispatch<>(GameEventConst::C_Combo);
  EXPECT_EQ(errors.size(), 3u) << "each callback of the other list is skipped with a line";
}

TEST_F(GameEventDispatcherTest, RemovingTheOnlyCallbackRemovesTheKey) {
  auto* d = GameEventDispatcher::Instance();
  int calls = 0;
  // The returned id is what identifies the callback when it is removed.
  auto id = d->AddListener<>(GameEventConst::C_GameStart, std::function<void()>([&] { ++calls; }));
  d->RemoveListener(GameEventConst::C_GameStart, id);
  EXPECT_TRUE(d->GetMethods(GameEventConst::C_GameStart).empty());
  // Dispatching a key without callbacks does nothing, and so does removing from a key that was
  // never added.
  d->Dispatch<>(GameEventConst::C_GameStart);
  EXPECT_EQ(calls, 0);
  d->RemoveListener("absent", 42);
}

}  // namespace
