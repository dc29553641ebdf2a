// The device back key: callbacks run once per press, in order, survive a throwing neighbour and can be removed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/platform/BackButton.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"

using namespace engine;

namespace {

class BackButtonTest : public engine::testing::EngineTest {};

TEST_F(BackButtonTest, EachPressRunsTheCallbacksOnceInOrder) {
  std::string calls;
  BackButton::AddCallback([&] { calls += "a"; });
  auto b = BackButton::AddCallback([&] { calls += "b"; });
  engine::testing::PressKey(KeyCode::Escape);
  RunFrames(3);
  EXPECT_EQ(calls, "ab");

  // A held key is one press; other keys are not the back key.
  InputInjector::KeyDown(KeyCode::Escape);
  InputInjector::KeyDown(KeyCode::Return);
  RunFrames(4);
  EXPECT_EQ(calls, "abab");
  InputInjector::KeyUp(KeyCode::Escape);
  RunFrames(2);

  EXPECT_TRUE(BackButton::RemoveCallback(b));
  EXPECT_FALSE(BackButton::RemoveCallback(b));
  engine::testing::PressKey(KeyCode::Escape);
  RunFrames(3);
  EXPECT_EQ(calls, "ababa");
}

TEST_F(BackButtonTest, AThrowingCallbackIsLoggedAndTheNextStillRuns) {
  int later = 0;
  BackButton::AddCallback([] { throw std::runtime_error("back handler failed"); });
  BackButton::AddCallback([&] { ++later; });
  engine::testing::PressKey(KeyCode::Escape);
  RunFrames(3);
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(LogContains("back handler failed"));
  EXPECT_EQ(BackButton::CallbackCount(), 2u);
  BackButton::Reset();
  EXPECT_EQ(BackButton::CallbackCount(), 0u);
}

}  // namespace
