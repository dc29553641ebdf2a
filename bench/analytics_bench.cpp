// The analytics queue's backup of a full queue (4,096 events), as written every 2 s, against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "config/analytics/BIManager.h"
#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
using QuenlowSDK::Network::BI::BIManager;
using QuenlowSDK::Network::BI::CommonGameEventType;
constexpr double kFrameMs = 1000.0 / 60.0;

void BM_FullQueueBackup(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("halvory-analytics-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  auto* bi = BIManager::Instance();
  for (size_t i = 0; i < BIManager::MAX_QUEUE_SIZE; ++i)
    bi->SendCommonGameEvent(CommonGameEventType::DownloadFileSuccess, {"bundle_" + std::to_string(i) + ".ab", "524288"});
  engine::Prefs::HasKey("warm-up");  // opening the store is not part of a backup
  double totalMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bi->LocalBackupImmediately();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  double ms = totalMs / static_cast<double>(state.iterations());
  state.counters["backup_ms"] = ms;
  state.counters["bytes"] = static_cast<double>(engine::Prefs::GetString(BIManager::LOCAL_BI_LOG_KEY).size());
  // Share of one 60 fps frame taken by the backup on the frame it runs (1.0 = the whole frame).
  state.counters["frame_share"] = ms / kFrameMs;
  std::printf("Full-queue analytics backup: %.3f ms = %.3f of a 16.7 ms frame\n", ms, ms / kFrameMs);
  engine::Application::ResetForTests();
  fs::remove_all(dir);
}
BENCHMARK(BM_FullQueueBackup)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
