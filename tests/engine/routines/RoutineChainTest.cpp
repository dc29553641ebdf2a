// Chains of waits, calls and nested routines on a host component.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/routines/RoutineChain.h"
#include "support/EngineTest.h"


namespace {

// Adds nothing of its own; a chain needs some component to run on.
class ChainHost : public engine::Behaviour {};

class RoutineChainTest : public engine::testing::EngineTest {};

TEST_F(RoutineChainTest, StepsRunInOrderWithTheirWaits) {
  auto go = engine::GameObject::Create("Host");
  auto host = go->AddComponent<ChainHost>();
  std::vector<std::string> seen;
  auto stamp = [&](const std::string& what) {
    // The text is captured by value because the step runs long after stamp has returned; only the
    // list is shared.
    return [&seen, what] { seen.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
  };
  auto chain = std::make_shared<engine::RoutineChain>(host.get());
  chain->Call(stamp("a"))
      .Wait(0.5f)
      .Call(stamp("b"))
      .WaitFrames(2)
      .Play([&]() -> engine::Routine {
        seen.push_back("nested");
        co_await engine::NextFrame{};
        seen.push_back("nested end");
      })
      .Call(stamp("c"));
  auto running = chain->Run();
  ASSERT_TRUE(running);
  EXPECT_EQ(seen, std::vector<std::string>{"a@0"});  // the first step runs inside Run
  EXPECT_FALSE(chain->Run());                       // a chain runs once

  // Stops short of the 0.5 s wait, so the second step must not have run yet.
  RunSeconds(0.45f);
  EXPECT_EQ(seen.size(), 1u);
  int frames = 0;
  while (seen.size() < 2 && frames < 10) {
    RunFrames(1);
    ++frames;
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_LE(frames, 4);  // 0.5 s in
  int frameB = engine::Time::frameCount();
  EXPECT_EQ(seen[1], "b@" + std::to_string(frameB));
  RunFrames(1);
  EXPECT_EQ(seen.size(), 2u);
  RunFrames(1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2], "nested");
  RunFrames(1);
  ASSERT_EQ(seen.size(), 5u);
  // Two frames of waiting bring the nested routine to frameB + 2, and its NextFrame makes that +
  // 3. The last step follows in the same frame.
  EXPECT_EQ(seen[4], "c@" + std::to_string(frameB + 3));
  EXPECT_FALSE(running.IsRunning());
}

TEST_F(RoutineChainTest, ChainEndsWithItsHost) {
  auto go = engine::GameObject::Create("Host");
  auto host = go->AddComponent<ChainHost>();
  int calls = 0;
  auto chain = std::make_shared<engine::RoutineChain>(host.get());
  chain->Wait(1.0f).Call([&] { ++calls; });
  chain->Run();
  // Deactivating the object ends the chain during its wait, so the call due after 1 s is not made
  // in the 1.5 s that follow.
  go->SetActive(false);
  RunSeconds(1.5f);
  EXPECT_EQ(calls, 0);
  // Without a host, Run returns an empty handle and not even the first step is run.
  EXPECT_FALSE(std::make_shared<engine::RoutineChain>(nullptr)->Call([&] { ++calls; }).Run());
  EXPECT_EQ(calls, 0);
}

}  // namespace
