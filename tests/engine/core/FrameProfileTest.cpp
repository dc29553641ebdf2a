// The frame profile: each name's time in the frame, counted once for scopes nested in their own name,
// only on the thread that turned it on, and started again each frame.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/FrameProfile.h"
#include "support/EngineTest.h"

namespace {

using engine::FrameProfile;
using engine::ProfileScope;

class FrameProfileTest : public engine::testing::EngineTest {};

const FrameProfile::Entry* Find(const std::string& name) {
  for (const auto& e : FrameProfile::Entries())
    if (e.name == name) return &e;
  return nullptr;
}

// Burns the thread's processor time for `seconds`.
void Burn(double seconds) {
  for (const double start = FrameProfile::ThreadSeconds(); FrameProfile::ThreadSeconds() - start < seconds;) {
  }
}

TEST_F(FrameProfileTest, NamesAddUpTheirOutermostScopesAndStartAgainEachFrame) {
  {
    ProfileScope off("off");
  }
  EXPECT_EQ(Find("off"), nullptr) << "counted while off";
  FrameProfile::SetEnabled(true);
  {
    ProfileScope outer("load");
    Burn(0.002);
    {
      ProfileScope inner("decode");
      Burn(0.003);
      // The same name again inside itself counts once.
      ProfileScope again("load");
      Burn(0.001);
    }
  }
  {
    ProfileScope later("load");
    Burn(0.001);
  }
  // Another thread's scopes are left out.
  std::thread([] { ProfileScope other("other thread"); }).join();
  const auto* load = Find("load");
  const auto* decode = Find("decode");
  ASSERT_TRUE(load && decode);
  EXPECT_EQ(load->count, 2);
  EXPECT_EQ(decode->count, 1);
  // At least the processor time burnt inside: the clock runs while the thread waits for a core too.
  EXPECT_GE(load->seconds, 0.007);
  EXPECT_GE(decode->seconds, 0.004);
  EXPECT_LT(decode->seconds, load->seconds);
  EXPECT_EQ(Find("other thread"), nullptr);

  // A scope open over the frame's turn counts in the new frame from the turn only.
  double turn = 0;
  {
    ProfileScope open("open");
    Burn(0.003);
    turn = FrameProfile::Now();
    FrameProfile::NextFrame();
    EXPECT_EQ(Find("load")->count, 0);
    EXPECT_EQ(Find("load")->seconds, 0);
    Burn(0.001);
  }
  const double since = FrameProfile::Now() - turn;
  EXPECT_EQ(Find("open")->count, 1);
  EXPECT_GE(Find("open")->seconds, 0.001);
  EXPECT_LE(Find("open")->seconds, since);

  // A test's reset turns it off.
  engine::Application::ResetForTests();
  EXPECT_FALSE(FrameProfile::enabled());
  EXPECT_TRUE(FrameProfile::Entries().empty());
}

}  // namespace
