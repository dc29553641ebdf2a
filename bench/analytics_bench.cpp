// The analytics queue's backup of a full queue (4,096 events), written every 2 s from the logic tick:
// the main thread's share of it, timed in rounds with the bare protobuf serialisation of the same
// events as the baseline, against the 16.7 ms drawn frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "BenchTiming.h"
#include "analytics/BIManager.h"
#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
using QuenlowSDK::Network::BI::BIManager;
using QuenlowSDK::Network::BI::CommonGameEventType;
using QuenlowSDK::Network::BI::CSendEvents;

constexpr double kGoalMs = 0.5;

void BM_FullQueueBackup(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("halvory-analytics-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  auto* bi = BIManager::Instance();
  for (size_t i = 0; i < BIManager::MAX_QUEUE_SIZE; ++i)
    bi->SendCommonGameEvent(CommonGameEventType::DownloadFileSuccess, {"bundle_" + std::to_string(i) + ".ab", "524288"});
  CSendEvents reference;
  for (auto& e : bi->QueueSnapshot()) *reference.add_bi_events() = e;
  engine::Prefs::HasKey("warm-up");  // opening the store is not part of a backup

  bench::Interleaved timing;
  double commitSeconds = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    timing.Round([&] { bytes = reference.SerializeAsString().size(); }, [&] { bi->LocalBackupImmediately(); });
    // The writer's commit, outside the main thread's time; a backup comes every 2 s, so it is done
    // before the next one.
    commitSeconds += bench::SecondsOf([] { engine::Prefs::Save(); });
  }
  timing.Report(state, "protobuf_serialise", bench::kDrawnFrameSeconds);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["writer_commit_ms"] = commitSeconds / static_cast<double>(state.iterations()) * 1e3;
  std::printf("Full-queue analytics backup on the main thread: min %.3f ms, median %.3f ms = %.4f of the 16.7 ms "
              "frame; %.2f x (min) / %.2f x (median) the bare serialisation; writer commit %.3f ms\n",
              timing.MinSeconds() * 1e3, timing.MedianSeconds() * 1e3, timing.MedianSeconds() / bench::kDrawnFrameSeconds,
              timing.MinRatio(), timing.MedianRatio(), commitSeconds / static_cast<double>(state.iterations()) * 1e3);
  bench::PrintGoal("full-queue backup, main-thread time per backup (median)", timing.MedianSeconds() * 1e3, "ms",
                   kGoalMs);
  engine::Application::ResetForTests();
  fs::remove_all(dir);
}
BENCHMARK(BM_FullQueueBackup)->Iterations(bench::Rounds(40))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
