// Save benchmark: what SaveToLocal of a full save costs the frame, as a ratio to the raw JSON dump of the same document.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/storage/SaveFiller.h"

namespace {

using QuenlowSDK::Storage::StorageManager;
using Clock = std::chrono::steady_clock;

// The logic frame of a level (30 a second): a save that the game makes inside a frame must fit well within it.
constexpr double kFrameBudgetMs = 1000.0 / 30.0;
// The goal for SaveToLocal, in raw JSON dumps of the same data.
constexpr double kRatioGoal = 3.0;

// The game's assets (the storage key's settings among them): HALVORY_ASSETS, else the first
// assets/ folder above the program (a build folder lies inside the source tree).
std::string AssetsDir() {
  const char* env = std::getenv("HALVORY_ASSETS");
  if (env && *env) return env;
  std::error_code ec;
  auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  for (; !ec && dir.has_relative_path(); dir = dir.parent_path())
    if (std::filesystem::exists(dir / "assets" / "Settings", ec)) return (dir / "assets").string();
  return "assets";
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A realistic save: every record populated, 12 entries in each list and dictionary (about 200 KB of JSON).
// Reference and measurement alternate in one loop, so that a slow patch of the machine hits both alike.
void BM_SaveToLocalVsJsonDump(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "halvory-storage-bench";
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  engine::Application::SetStreamingAssetsPath(AssetsDir());
  engine::Application::SetDataPath(AssetsDir());
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  auto* manager = StorageManager::Instance();
  manager->Init(records);
  storage_testing::FillAll(records, 11, 12);

  // The reference: dumping the same document with the JSON library alone.
  auto doc = nlohmann::ordered_json::parse(manager->ToJson());
  std::vector<double> ratios, saveMs, dumpMs, diskMs;
  size_t bytes = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bytes = doc.dump().size();
    auto t1 = Clock::now();
    manager->SaveToLocal();
    auto t2 = Clock::now();
    // Not the frame's cost: the commit runs beside it. Waiting here keeps one save per frame, as in play.
    manager->WaitForSaves();
    diskMs.push_back(Seconds(t1, Clock::now()) * 1e3);
    benchmark::DoNotOptimize(bytes);
    ratios.push_back(Seconds(t1, t2) / Seconds(t0, t1));
    dumpMs.push_back(Seconds(t0, t1) * 1e3);
    saveMs.push_back(Seconds(t1, t2) * 1e3);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  double minRatio = *std::min_element(ratios.begin(), ratios.end());
  double medianRatio = median(ratios);
  state.counters["save_bytes"] = static_cast<double>(bytes);
  state.counters["ratio_min"] = minRatio;
  state.counters["ratio_median"] = medianRatio;
  state.counters["save_ms_median"] = median(saveMs);
  state.counters["dump_ms_median"] = median(dumpMs);
  state.counters["frame_share_median"] = median(saveMs) / kFrameBudgetMs;
  state.counters["on_disk_ms_median"] = median(diskMs);
  std::printf(
      "SaveToLocal vs raw JSON dump (%zu bytes, %zu alternating runs): ratio min %.2f, median %.2f (goal <= %.1f); "
      "save median %.3f ms of the %.1f ms logic frame budget; on disk after %.3f ms (median, beside the frame)\n",
      bytes, ratios.size(), minRatio, medianRatio, kRatioGoal, median(saveMs), kFrameBudgetMs, median(diskMs));
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SaveToLocalVsJsonDump)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
