// Save benchmark: what SaveToLocal of a full save costs the frame, as a ratio to the raw JSON dump of the same document.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchTiming.h"
#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/storage/SaveFiller.h"

namespace {

using QuenlowSDK::Storage::StorageManager;

// The goal for SaveToLocal, in raw JSON dumps of the same data.
constexpr double kRatioGoal = 3.0;

std::string AssetsDir() {
  const char* env = std::getenv("HALVORY_ASSETS");
  return (env && *env) ? env : HALVORY_ASSETS_DIR;
}

// A realistic save: every record populated, 12 entries in each list and dictionary (about 200 KB of JSON),
// against dumping the same document with the JSON library alone.
void BM_SaveToLocalVsJsonDump(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("halvory-storage-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  engine::Application::SetStreamingAssetsPath(AssetsDir());
  engine::Application::SetDataPath(AssetsDir());
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  auto* manager = StorageManager::Instance();
  manager->Init(records);
  storage_testing::FillAll(records, 11, 12);

  auto doc = nlohmann::ordered_json::parse(manager->ToJson());
  bench::Interleaved timing;
  std::vector<double> diskSeconds;
  size_t bytes = 0;
  for (auto _ : state) {
    timing.Round([&] { bytes = doc.dump().size(); benchmark::DoNotOptimize(bytes); },
                 [&] { manager->SaveToLocal(); });
    // Not the frame's cost: the commit runs beside it. Waiting here keeps one save per frame, as in play.
    diskSeconds.push_back(bench::SecondsOf([&] { manager->WaitForSaves(); }));
  }
  timing.Report(state, "json_dump", bench::kLogicFrameSeconds);
  std::sort(diskSeconds.begin(), diskSeconds.end());
  double commitWait = diskSeconds.empty() ? 0.0 : diskSeconds[diskSeconds.size() / 2];
  state.counters["save_bytes"] = static_cast<double>(bytes);
  state.counters["commit_wait_median_ms"] = commitWait * 1e3;
  std::printf("SaveToLocal of %zu bytes: ratio to the raw JSON dump min %.2f, median %.2f; median %.3f ms of the "
              "33 ms logic frame; the commit beside the frame took a further %.3f ms (median)\n",
              bytes, timing.MinRatio(), timing.MedianRatio(), timing.MedianSeconds() * 1e3,
              commitWait * 1e3);
  bench::PrintGoal("SaveToLocal / raw JSON dump (median ratio)", timing.MedianRatio(), "x", kRatioGoal);
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SaveToLocalVsJsonDump)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(200));
BENCHMARK_MAIN();
