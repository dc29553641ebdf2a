// Idle frames of the real game allocate nothing on the main thread once settled: home with the energy bar
// counting down and the entrances' countdowns running, and the first level's board waiting for a tap. This
// test program's malloc counts each thread's allocations, the C library's own (a look at the machine's network
// interfaces, say) beside operator new's (not under AddressSanitizer, which replaces malloc itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "app/DecorationHome.h"
#include "economy/EnergyModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/platform/Prefs.h"
#include "support/Sanitizers.h"

#ifndef HALVORY_UNDER_ASAN
#include "../../bench/CountingMalloc.h"
#endif

namespace {

// This thread's allocations so far.
uint64_t Allocations() {
#ifdef HALVORY_UNDER_ASAN
  return 0;
#else
  return bench::mallocs;
#endif
}

struct Counted {
  uint64_t total = 0, worst = 0;
  int worstFrame = -1;
};

class IdleFrameAllocationTest : public halvory::testing::DecorationHome {
 protected:
  // The allocations of each of `frames` frames on this thread.
  void SetUp() override {
    halvory::testing::DecorationHome::SetUp();
#ifdef HALVORY_UNDER_ASAN
    GTEST_SKIP() << "allocations are counted only outside AddressSanitizer";
#endif
  }
  Counted CountFrames(int frames) {
    Counted c;
    for (int i = 0; i < frames; ++i) {
      const uint64_t before = Allocations();
      RunFrames(1);
      const uint64_t n = Allocations() - before;
      // The settings store's writer has finished by the next frame, as in play, where a frame outlasts a commit;
      // here frames run far faster than the disk.
      engine::Prefs::Save();
      c.total += n;
      if (n > c.worst) c.worst = n, c.worstFrame = i;
    }
    return c;
  }
};

TEST_F(IdleFrameAllocationTest, HomeWithTheEnergyCountingDownAllocatesNothing) {
  ASSERT_TRUE(BootHomeWithStars());
  // Energy spent, so the bar shows the time to the next point and changes its text every second.
  UserData::Instance()->SetRes(ResourceId::Energy, 1);
  ASSERT_LT(1, EnergyModel::Instance()->MaxEnergy());
  // Past the first active-day count (20 s after start, which saves once) and the first layouts.
  RunSeconds(25.0f);
  ASSERT_EQ(Scene(), SceneType::Home);
  ASSERT_GT(EnergyModel::Instance()->LeftAutoAddEnergyTime(), 0) << "the bar has no countdown to show";
  const Counted c = CountFrames(60 * 20);
  EXPECT_EQ(c.total, 0u) << "worst frame " << c.worstFrame << " made " << c.worst;
}

TEST_F(IdleFrameAllocationTest, TheFirstBoardWaitingForATapAllocatesNothing) {
  ASSERT_NE(BootToLiveBoard(), nullptr);
  // Past the analytics session's first heartbeat (its first write of a key new to the settings store).
  RunSeconds(25.0f);
  ASSERT_NE(LiveBoard(), nullptr);
  const Counted c = CountFrames(60 * 20);
  EXPECT_EQ(c.total, 0u) << "worst frame " << c.worstFrame << " made " << c.worst;
}

}  // namespace
