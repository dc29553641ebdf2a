// The player bot's play-through of the busiest ladder level (the most placed pieces, then the most cells), headless
// in the board's scene: logic frames a second, and the share of real time (30 logic frames a second) it takes;
// interleaved with the same level's board left alone for as many logic frames.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchTiming.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "support/PlayerBot.h"

namespace {

constexpr uint32_t kSeed = 1;

// The ladder level whose layout places the most pieces, then has the most cells; the lowest id on a tie.
int32_t BusiestLevel() {
  int32_t best = 0;
  std::pair<size_t, size_t> most{0, 0};
  for (int32_t level : halvory::testing::LadderLevels()) {
    auto layout = MatchGame::GameResWrapper::GetLayoutData(level);
    if (!layout) continue;
    std::pair<size_t, size_t> size{0, 0};
    for (const auto& b : layout->blocks) {
      size.first += b.datas.size();
      size.second += b.block_type != -1;
    }
    if (best == 0 || size > most) {
      best = level;
      most = size;
    }
  }
  return best;
}

void BM_PlaythroughOfTheBusiestLevel(benchmark::State& state) {
  const std::string data = (std::filesystem::temp_directory_path() / "halvory-playthrough-bench").string();
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
  engine::Application::SetPersistentDataPath(data + "/persistent");
  engine::Application::SetTemporaryCachePath(data + "/cache");
  const int32_t level = BusiestLevel();
  halvory::testing::BotRun run = halvory::testing::PlayLevel(level, kSeed);
  if (!run.Passed()) {
    state.SkipWithError(run.Describe().c_str());
    return;
  }
  const int64_t frames = run.logicFrames;
  bench::Interleaved timing;
  for (auto _ : state) {
    timing.Round(
        [&] {
          std::string failure;
          if (!halvory::testing::LoadLevelScene(level, kSeed, 150, failure)) return;
          for (int64_t i = 0; i < frames; ++i) halvory::testing::TickLogicFrame();
        },
        [&] { run = halvory::testing::PlayLevel(level, kSeed); });
    if (!run.Passed() || run.logicFrames != frames) {
      state.SkipWithError(("the play-through changed: " + run.Describe()).c_str());
      break;
    }
  }
  engine::Application::ResetForTests();
  const double realSeconds = static_cast<double>(frames) / MatchGame::ConstData::LogicFramePerSecond;
  timing.Report(state, "idle_board", realSeconds);
  state.counters["level"] = level;
  state.counters["logic_frames"] = static_cast<double>(frames);
  state.counters["taps"] = static_cast<double>(run.taps.size());
  state.counters["logic_frames_per_s_median"] = static_cast<double>(frames) / timing.MedianSeconds();
  std::printf("level %d: %lld logic frames, %zu taps; ratio to the idle board: min %.2f median %.2f\n", level,
              static_cast<long long>(frames), run.taps.size(), timing.MinRatio(), timing.MedianRatio());
  std::printf("logic frames a second: median %.0f, best %.0f\n", static_cast<double>(frames) / timing.MedianSeconds(),
              static_cast<double>(frames) / timing.MinSeconds());
  bench::PrintGoal("play-through of the busiest level, share of real time", timing.MedianSeconds() / realSeconds, "", 0.1);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

BENCHMARK(BM_PlaythroughOfTheBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(10));

}  // namespace

BENCHMARK_MAIN();
