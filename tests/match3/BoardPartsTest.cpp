// The board's delayed-call queue, input queue and locks on their own.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "match3/BoardInputQueue.h"
#include "match3/BoardLocks.h"
#include "match3/DelayCallQueue.h"
#include "support/EngineTest.h"

using namespace MatchGame;

namespace {

class BoardPartsTest : public engine::testing::EngineTest {};

TEST_F(BoardPartsTest, DelayedCallsRunInTheirRunInQueueOrderAndNewOnesWait) {
  DelayCallQueue queue;
  std::vector<std::string> ran;
  int waited = 0;
  queue.Add([&] { ran.push_back("b3"); }, 3, [&] { ++waited; });
  queue.Add([&] { ran.push_back("a1"); }, 1);
  queue.Add([&] {
    ran.push_back("c0");
    // Queued while the due calls run: not in this run, even with no delay.
    queue.Add([&] { ran.push_back("d0"); }, 0);
  }, 0);
  queue.Run(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "c0"}));
  EXPECT_EQ(queue.Size(), 2u);
  queue.Run(2);
  queue.Run(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "c0", "d0", "b3"}));
  EXPECT_EQ(waited, 2);  // the runs it waited through, not the one it ran in
  EXPECT_TRUE(queue.Empty());

  // A failing call or frame callback is logged, and the others go on.
  bool after = false;
  queue.Add([] { throw std::runtime_error("call broke"); }, 1);
  queue.Add([] {}, 2, [] { throw std::runtime_error("wait broke"); });
  queue.Add([&] { after = true; }, 1);
  queue.Run(7);
  EXPECT_TRUE(after);
  EXPECT_TRUE(LogContains("call broke"));
  EXPECT_TRUE(LogContains("Delayed frame call failed at frame 7: wait broke"));
}

TEST_F(BoardPartsTest, TapsAreServedAtTheirFrameAndHooksTakeTheirKind) {
  BoardInputQueue taps;
  auto at = [](int64_t frame, int32_t x) {
    InputData in(engine::Vector3(0, 0, 0), x, 0);
    in.AtFrame = frame;
    return in;
  };
  taps.Queue(at(5, 1));
  taps.Queue(at(0, 2));
  taps.Queue(InputData(engine::Vector3(3, 0, 0)));  // the player's touch
  std::vector<int32_t> served;
  auto serve = [&](const InputData& in) { served.push_back(in.Simulated ? in.CellX : -1); };
  taps.ServeDue(4, serve);
  EXPECT_EQ(served, (std::vector<int32_t>{2, -1}));
  EXPECT_EQ(taps.Count(), 1u);  // frame 5's waits

  // A hook takes its kind; a second hook of that kind is refused. A tap the hook queues waits for the next run.
  std::vector<int32_t> hooked;
  ASSERT_TRUE(taps.AddHook(InputType::Click, [&](const InputData& in) {
    hooked.push_back(in.CellX);
    if (in.CellX == 1) taps.Queue(at(0, 9));
  }));
  EXPECT_FALSE(taps.AddHook(InputType::Click, [](const InputData&) {}));
  EXPECT_TRUE(LogContains("already has a input hooker Click"));
  taps.ServeDue(5, serve);
  EXPECT_EQ(hooked, (std::vector<int32_t>{1}));
  taps.RemoveHook(InputType::Click);
  taps.ServeDue(6, serve);
  EXPECT_EQ(served, (std::vector<int32_t>{2, -1, 9}));

  // Forgetting the fingers down keeps every tap already queued, the player's and those made on its behalf.
  taps.Queue(InputData(engine::Vector3(1, 1, 0)));
  taps.Queue(at(0, 4));
  taps.ForgetTouches();
  EXPECT_EQ(taps.Count(), 2u);
  taps.Reset();
  EXPECT_EQ(taps.Count(), 0u);
}

TEST_F(BoardPartsTest, AHoldIsGivenBackOnlyByItsHolder) {
  BoardLocks locks;
  EXPECT_TRUE(BoardLocks::Hold(locks.Input, true, "Entrance"));
  BoardLocks::Hold(locks.Input, true, "Entrance");
  EXPECT_FALSE(BoardLocks::Hold(locks.Input, false, "Bomb"));
  EXPECT_TRUE(LogContains("GameInput released by Bomb, which holds none"));
  EXPECT_TRUE(locks.IsInputLock());
  EXPECT_FALSE(locks.IsPause() || locks.IsFinishLock() || locks.IsGenLock());
  EXPECT_TRUE(BoardLocks::Hold(locks.Input, false, "Entrance"));
  EXPECT_TRUE(locks.IsInputLock());  // counted: one level left
  EXPECT_TRUE(BoardLocks::Hold(locks.Input, false, "Entrance"));
  EXPECT_FALSE(locks.IsInputLock());
}

}  // namespace
