// Reading the shipped home data (the home table, the story table and every room's four view files), in
// interleaved rounds with a bare JSON parse of exactly those files as the baseline. Both sides read the files
// from disk each round; the asset folder's index is built once, as it is once per run in the game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "BareParse.h"
#include "BenchTiming.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "sdk/util/DebugUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr double kGoal = 2.0;

std::string AssetsDir() {
  const char* env = std::getenv("HALVORY_ASSETS");
  if (env && *env) return env;
  return HALVORY_ASSETS_DIR;
}

void Fresh(const std::string& root) {
  engine::Application::ResetForTests();  // fresh managers and an empty resource cache
  engine::Resources::SetRoot(root);
  engine::Debug::SetOutput([](engine::LogType, const std::string&) {});
  QuenlowSDK::DebugUtil::SetSink([](QuenlowSDK::DebugLogLevel, const std::string&) {});
}

// What the first visit of every room reads: the tables, and each room variant's view configuration as
// GetRawRoomData builds it on its first request.
size_t ReadHomeData() {
  engine::Resources::ClearCache();
  auto* tables = HomeDataConfigManager::Instance();
  tables->InitConfigs();
  StoryDataConfigManager::Instance()->InitConfigs();
  size_t nodes = StoryDataConfigManager::Instance()->GetAllStoryData().size();
  for (int32_t res : {101, 111, 201, 301})
    nodes += Home::Core::HomeViewConfig(15, HomeDataConfigManager::RoomViewFolder(res), "hv").roomNodes.size();
  return nodes;
}

void BM_ReadHomeData(benchmark::State& state) {
  std::string root = AssetsDir();
  std::vector<std::string> files = {root + "/Configs/Home/homedata.json", root + "/Configs/Home/storydata.json"};
  for (const auto& entry : fs::recursive_directory_iterator(root + "/RoomRes/Configs/Room"))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  Fresh(root);
  if (ReadHomeData() == 0) {
    state.SkipWithError("the shipped home data has no rooms");
    return;
  }
  bench::Interleaved timing;
  for (auto _ : state) {
    timing.Round([&] { benchmark::DoNotOptimize(bench::ParseEveryFile(files)); }, [&] { benchmark::DoNotOptimize(ReadHomeData()); });
  }
  state.counters["files"] = static_cast<double>(files.size());
  timing.Report(state, "json_parse", bench::kLogicFrameSeconds);
  std::printf("Reading the home data (%zu files): min %.3f ms, median %.3f ms; %.2f x (min) / %.2f x (median) the bare "
              "parse\n",
              files.size(), timing.MinSeconds() * 1e3, timing.MedianSeconds() * 1e3, timing.MinRatio(),
              timing.MedianRatio());
  bench::PrintGoal("home data read / bare parse (median ratio)", timing.MedianRatio(), "x", kGoal);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_ReadHomeData)->Iterations(bench::Rounds(60))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
