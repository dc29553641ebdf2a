// One logic frame of gravity and refill over a full 9 by 11 board, as a share of the 33 ms logic frame:
// the busiest frame after the bottom three rows were cleared (every column pulls and its generator makes
// pieces from the prefabs), and a frame of the settled board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchTiming.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"

namespace {

MatchGame::MatchLayoutJson FullBoard() {
  nlohmann::json blocks = nlohmann::json::array();
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 9; ++x) blocks.push_back({{"x", x}, {"y", y}});
  nlohmann::json j = {{"x_min", 0}, {"x_max", 8}, {"y_min", 0}, {"y_max", 10}, {"color_count", 4},
                      {"max_step", 20}, {"blocks", blocks}, {"level_target", {{"201", 5}}}};
  return MatchGame::ReadLayout(j.dump(), "bench");
}

bool Settled(const MatchGame::MatchGameMain& main) {
  for (auto& p : main.Objects())
    if (p->CurState != MatchGame::GameBaseObjectCurrentState::Normal) return false;
  for (auto* gate : main.Gates())
    if (!gate->GeneratedObjs().empty()) return false;
  return true;
}

void BM_GravityRefillFrame(benchmark::State& state) {
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  engine::Random::InitState(11);
  // A level runs under a profile of the shipped level data; the bags read it at every rebuild.
  MatchGame::MatchConfigManager::Instance()->InitConfigs();
  InGameLevelSubSystem::Instance()->diffId = 1;
  MatchGame::MatchGameMain main;
  main.BuildBoard(FullBoard());
  bench::Interleaved settled;
  std::vector<double> busiest;
  for (auto _ : state) {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 9; ++x)
        main.ReleaseObject(main.GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer));
    engine::Application::Tick(1.0f / 30.0f);  // the released scene objects go at the frame's end
    double worst = 0;
    for (int frame = 0; frame < 300 && !(frame > 2 && Settled(main)); ++frame)
      worst = std::max(worst, bench::SecondsOf([&] { main.LogicUpdate(); }));
    busiest.push_back(worst);
    settled.Sample([&] { main.LogicUpdate(); });
  }
  settled.Report(state, bench::kLogicFrameSeconds);
  double worstMedian = bench::Interleaved::Median(busiest);
  state.counters["busiest_frame_median_us"] = worstMedian * 1e6;
  state.counters["busiest_frame_share_median"] = worstMedian / bench::kLogicFrameSeconds;
  bench::PrintGoal("busiest refill frame of a 9x11 board, share of 33 ms", worstMedian / bench::kLogicFrameSeconds, "", 0.1);
  bench::PrintGoal("settled 9x11 board, one logic frame, share of 33 ms", settled.MedianSeconds() / bench::kLogicFrameSeconds,
                   "", 0.05);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_GravityRefillFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(20));

}  // namespace

BENCHMARK_MAIN();
