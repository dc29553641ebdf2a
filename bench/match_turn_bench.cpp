// The turn loop's logic frame on the busiest shipped layout serving a blast, as a share of the 33 ms logic
// frame, interleaved with a frame of the same layout left alone; and the heap allocations of such a frame
// once the board is warm. Blasting every frame drains the board faster than gravity refills it, so each
// measured frame serves a tap and the frames between run untimed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"

namespace {

constexpr int32_t kBusiestLayout = 27;  // 99 cells and the most placed obstacles of assets/Configs/LevelLayout

std::unique_ptr<MatchGame::MatchGameMain> MakeBoard(const MatchGame::MatchLayoutJson& layout, bool views) {
  auto main = std::make_unique<MatchGame::MatchGameMain>();
  main->Factory().MakeViews = views;
  main->BuildBoard(layout);
  MatchGame::GoalStepManager::Instance()->Init(main->Layout());
  return main;
}

// Taps the first group whose pieces are all still; the tap is served in the coming logic frame.
bool TapAGroup(MatchGame::MatchGameMain& main) {
  for (const auto& g : main.SameColors()) {
    bool still = true;
    for (auto* m : g.members) still = still && m->CurState == MatchGame::GameBaseObjectCurrentState::Normal;
    if (!still) continue;
    main.SimClick(g.members.front()->BoardPosX, g.members.front()->BoardPosY);
    return true;
  }
  return false;
}

void Run(benchmark::State& state, bool views) {
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  engine::Random::InitState(11);
  auto layout = MatchGame::GameResWrapper::GetLayoutData(kBusiestLayout);
  if (!layout) {
    state.SkipWithError("layout missing");
    return;
  }
  layout->max_step = 1 << 30;
  auto blasting = MakeBoard(*layout, views);
  auto idle = MakeBoard(*layout, views);
  // Warm-up: the lists and scratch space reach their working sizes.
  for (int i = 0; i < 600; ++i) {
    TapAGroup(*blasting);
    blasting->GameUpdate();
    idle->GameUpdate();
    engine::Application::Tick(0.0f);  // deferred destroys of the released scene objects
  }
  bench::Interleaved timing;
  std::vector<double> allocs;
  int64_t taps = 0, rebuilds = 0;
  uint64_t idleAllocs = 0;
  for (auto _ : state) {
    // The board drains faster than it refills: the frames between blasts run untimed.
    for (int wait = 0; !TapAGroup(*blasting); ++wait) {
      // A board left without a group would be shuffled, which is not built yet: start it afresh instead.
      if (wait == 100) {
        blasting->BuildBoard(*layout);
        ++rebuilds;
      }
      blasting->GameUpdate();
      engine::Application::Tick(0.0f);
    }
    ++taps;
    double alloc = 0;
    idleAllocs += bench::AllocationsOf([&] { idle->GameUpdate(); });
    timing.Round([&] { idle->GameUpdate(); },
                 [&] { alloc = static_cast<double>(bench::AllocationsOf([&] { blasting->GameUpdate(); })); });
    allocs.push_back(alloc);
    engine::Application::Tick(0.0f);
  }
  timing.Report(state, "idle_frame", bench::kLogicFrameSeconds);
  double share = timing.MedianSeconds() / bench::kLogicFrameSeconds;
  double meanAllocs = 0;
  for (double a : allocs) meanAllocs += a;
  meanAllocs /= allocs.empty() ? 1.0 : static_cast<double>(allocs.size());
  state.counters["blast_frames"] = static_cast<double>(taps);
  state.counters["boards_without_groups"] = static_cast<double>(rebuilds);
  state.counters["idle_allocs_per_frame"] = static_cast<double>(idleAllocs) / static_cast<double>(taps);
  state.counters["allocs_per_frame_mean"] = meanAllocs;
  state.counters["allocs_per_frame_median"] = bench::Interleaved::Median(allocs);
  std::printf("ratio to an idle frame: min %.2f median %.2f\n", timing.MinRatio(), timing.MedianRatio());
  bench::PrintGoal(views ? "blast every frame, layout 27 with scene objects, share of 33 ms"
                         : "blast every frame, layout 27 (logic alone), share of 33 ms",
                   share, "", 0.01);
  std::printf("allocations per blasting logic frame: mean %.1f median %.0f\n", meanAllocs, bench::Interleaved::Median(allocs));
  blasting.reset();
  idle.reset();
  engine::Application::ResetForTests();
}

void BM_BlastEveryFrame(benchmark::State& state) { Run(state, true); }
void BM_BlastEveryFrameLogicOnly(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_BlastEveryFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(2000));
BENCHMARK(BM_BlastEveryFrameLogicOnly)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(2000));

}  // namespace

BENCHMARK_MAIN();
