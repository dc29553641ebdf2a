// Save benchmark: SaveToLocal of a full save against the raw JSON dump of the same document (reported as a ratio).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/storage/SaveFiller.h"

namespace {

using QuenlowSDK::Storage::StorageManager;

// A realistic save: every record populated, 12 entries in each list and dictionary.
void BM_SaveToLocalVsJsonDump(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "halvory-storage-bench";
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  auto* manager = StorageManager::Instance();
  manager->Init(records);
  storage_testing::FillAll(records, 11, 12);

  // The reference: dumping the same document with the JSON library alone.
  auto doc = nlohmann::ordered_json::parse(manager->ToJson());
  const int refRuns = 50;
  size_t bytes = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < refRuns; ++i) bytes += doc.dump().size();
  double dumpSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / refRuns;
  benchmark::DoNotOptimize(bytes);

  auto t1 = std::chrono::steady_clock::now();
  for (auto _ : state) manager->SaveToLocal();
  double saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() /
                       static_cast<double>(state.iterations());

  state.counters["save_bytes"] = static_cast<double>(bytes / refRuns);
  state.counters["dump_us"] = dumpSeconds * 1e6;
  // SaveToLocal includes building the document, AES, Base64 and the settings store's commit.
  state.counters["ratio_to_json_dump"] = saveSeconds / dumpSeconds;
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SaveToLocalVsJsonDump)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
