// Loading every design table the game loads, in interleaved rounds with a plain JSON parse of exactly
// those files as the baseline, against the 33 ms logic frame; and reading a table whose asset is
// missing against reading a loaded one. The resource index (one walk of the asset folder, paid once a
// start whatever is loaded) is built before each timed round and reported on its own line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "BareParse.h"
#include "config/tables/ActivityConfigManager.h"
#include "config/tables/BattlePassConfigManager.h"
#include "config/tables/ControlCenterConfigManager.h"
#include "config/tables/GameConfigManager.h"
#include "config/tables/MainDataConfigManager.h"
#include "config/tables/TMBattlePassConfigManager.h"
#include "config/tables/TMChestConfigManager.h"
#include "config/tables/TMGuideConfigManager.h"
#include "config/tables/TMRechargeGiftPackConfigManager.h"
#include "config/tables/TMStoreConfigManager.h"
#include "config/tables/TMWeeklyChallengeConfigManager.h"
#include "config/tables/TMWinStreakConfigManager.h"
#include "config/tables/TMatchConfigManager.h"
#include "BenchTiming.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"

namespace fs = std::filesystem;
using namespace Quenlow;
using namespace Quenlow::Config;

namespace {

// The environment variable wins when it is set and not empty; otherwise the path fixed at build
// time is used.
std::string AssetsDir() {
  const char* env = std::getenv("HALVORY_ASSETS");
  if (env && *env) return env;
  return HALVORY_ASSETS_DIR;  // not __FILE__: a compiler cache may make it relative
}

// Must cover the same tables as GameTablePaths: a manager added to one and not the other would
// make the ratio compare different sets of files. The result gives the caller something to keep,
// so the reads can't be optimized away; it is no full row count, as some tables are loaded without
// being added.
size_t LoadEveryTable() {
  size_t rows = 0;
  MainDataConfigManager::Instance()->InitConfigs();
  rows += MainDataConfigManager::Instance()->GetAllSoundData().size();
  BattlePassConfigManager::Instance()->InitConfigs();
  rows += BattlePassConfigManager::Instance()->GetBattlePassAllControl().size();
  // From here on most managers have no init call: asking for a list is what loads its table, so a
  // list left out here would drop its file from the measured work.
  auto* tm = TMatch::TMatchConfigManager::Instance();
  rows += tm->LevelList().size() + tm->ItemList().size() + tm->LayoutList().size() + tm->LayoutDesignList().size() +
          tm->LayoutGroupDesignList().size() + tm->TargetDesignList().size() + tm->ReviveList().size() +
          tm->ReviveGiftPackList().size() + tm->RevivePriorityList().size();
  (void)tm->GlobalConfig();
  auto* chest = TMChest::TMChestConfigManager::Instance();
  rows += chest->GlodenHatterList().size() + chest->LevelChestList().size() + chest->StarChestList().size();
  auto* weekly = TMWeeklyChallenge::TMWeeklyChallengeConfigManager::Instance();
  rows += weekly->WeeklyChallengeList().size() + weekly->WeeklyChallengeRewardList().size();
  rows += TMGuide::TMGuideConfigManager::Instance()->GuideList().size();
  rows += TMStore::TMStoreConfigManager::Instance()->TMStoreList().size();
  rows += Game::GameConfigManager::Instance()->ItemConfigList().size();
  auto* activity = Activity::ActivityConfigManager::Instance();
  rows += activity->BaseList().size() + activity->DefineList().size() + activity->GroupList().size() +
          activity->EntityList().size();
  rows += ControlCenter::ControlCenterConfigManager::Instance()->MainUIEntranceList().size();
  TMBattlePass::TMBattlePassConfigManager::Instance()->InitConfig("");
  TMWinStreak::TMWinStreakConfigManager::Instance()->InitConfig("");
  TMRechargeGiftPack::TMRechargeGiftPackConfigManager::Instance()->InitConfig("");
  rows += TMBattlePass::TMBattlePassConfigManager::Instance()->RewardsList.size();
  return rows;
}

// The asset paths of every table above: the packaged copies and each lazily loaded table.
std::vector<std::string> GameTablePaths() {
  // A set, so a path named by two managers is parsed once in the baseline. It also puts the files
  // in a fixed, sorted order.
  std::set<std::string> paths = {MainDataConfigManager::kAssetPath, BattlePassConfigManager::kAssetPath};
  // Works on managers of different types, as long as they have typeToEnum and AssetPath. It takes
  // every table registered in typeToEnum, whether or not LoadEveryTable reads it.
  auto lazy = [&](auto* manager) {
    for (const auto& [type, subModule] : manager->typeToEnum) paths.insert(manager->AssetPath(subModule));
  };
  lazy(TMatch::TMatchConfigManager::Instance());
  lazy(TMChest::TMChestConfigManager::Instance());
  lazy(TMWeeklyChallenge::TMWeeklyChallengeConfigManager::Instance());
  lazy(TMGuide::TMGuideConfigManager::Instance());
  lazy(TMStore::TMStoreConfigManager::Instance());
  lazy(Game::GameConfigManager::Instance());
  lazy(Activity::ActivityConfigManager::Instance());
  lazy(ControlCenter::ControlCenterConfigManager::Instance());
  // A manager without a packaged path adds nothing to the list.
  for (auto packaged : {TMBattlePass::TMBattlePassConfigManager::Instance()->PackagedPath(),
                        TMWinStreak::TMWinStreakConfigManager::Instance()->PackagedPath(),
                        TMRechargeGiftPack::TMRechargeGiftPackConfigManager::Instance()->PackagedPath()})
    if (packaged) paths.insert(*packaged);
  return {paths.begin(), paths.end()};
}

// Fresh managers, an empty resource cache and a new resource index; returns the index's build time.
double Fresh(const std::string& root) {
  // The reset and the new root come before the clock starts, so the returned time is that of the
  // Resolve call alone.
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(root);
  auto start = std::chrono::steady_clock::now();
  engine::Resources::Resolve(MainDataConfigManager::kAssetPath, {".json"});  // builds the index
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadGameTables(benchmark::State& state) {
  std::string root = AssetsDir();
  Fresh(root);
  std::vector<std::string> files;
  for (const auto& path : GameTablePaths()) {
    // Resolved once, ahead of the rounds. The results are plain file paths under the same root, so
    // they stay valid through the resets that Fresh makes.
    auto file = engine::Resources::Resolve(path, {".json", ".txt", ".bytes", ""});
    if (!file) {
      // Stops the whole benchmark: without this file the baseline would parse less than the game
      // loads, and the ratio would come out too high.
      state.SkipWithError(("no file for the table asset " + path).c_str());
      return;
    }
    files.push_back(*file);
  }
  bench::Interleaved timing;
  std::vector<double> indexSeconds;
  for (auto _ : state) {
    // Keeps the reset and the index out of the library's own clock. Fresh is needed before each
    // round, because managers that still held their tables would make the later rounds measure
    // reads instead of loads.
    state.PauseTiming();
    indexSeconds.push_back(Fresh(root));
    state.ResumeTiming();
    timing.Round([&] { benchmark::DoNotOptimize(bench::ParseEveryFile(files)); },
                 [&] { benchmark::DoNotOptimize(LoadEveryTable()); });
  }
  state.counters["files"] = static_cast<double>(files.size());
  timing.Report(state, "json_parse", bench::kLogicFrameSeconds);
  std::printf("Loading the %zu table files the game loads: min %.2f ms, median %.2f ms = %.3f of the 33 ms logic "
              "frame; %.2f x (min) / %.2f x (median) the bare parse\n",
              files.size(), timing.MinSeconds() * 1e3, timing.MedianSeconds() * 1e3,
              timing.MedianSeconds() / bench::kLogicFrameSeconds, timing.MinRatio(), timing.MedianRatio());
  // For example, a parse of 20 ms against a load of 28 ms is a ratio of 1.4 and meets the limit of
  // 1.5.
  bench::PrintGoal("table loading / bare parse of the same files (median ratio)", timing.MedianRatio(), "x", 1.5);
  std::sort(indexSeconds.begin(), indexSeconds.end());
  // Takes the middle of the sorted times, the upper one for an even count: index 15 of 30. It
  // relies on at least one round having run.
  std::printf("Building the resource index beforehand, once a start: median %.2f ms\n",
              indexSeconds[indexSeconds.size() / 2] * 1e3);
  engine::Application::ResetForTests();
}
// Iterations fixes the number of rounds, so the library doesn't choose one from the run time and
// the medians rest on a known number of samples.
BENCHMARK(BM_LoadGameTables)->Iterations(bench::Rounds(30))->Unit(benchmark::kMillisecond);

// A table whose asset is missing, read again and again (a screen asking every frame), against the
// same reads of a loaded table.
void BM_MissingTableRead(benchmark::State& state) {
  constexpr int kReads = 10000;
  constexpr double kGoal = 1.5;
  // Also clears what the other benchmark loaded; otherwise the guide table could still be in
  // memory and would not be missing.
  Fresh(AssetsDir());
  auto* loaded = ControlCenter::ControlCenterConfigManager::Instance();
  // Read once while the root is still the real asset folder, so this table is in memory before the
  // root moves to the empty one.
  benchmark::DoNotOptimize(loaded->MainUIEntranceList().size());
  auto empty = fs::temp_directory_path() / ("halvory-tables-bench-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  // Has to come after the read above and before the first GuideList call, which must find no
  // asset.
  engine::Resources::SetRoot(empty.string());
  auto* missing = TMGuide::TMGuideConfigManager::Instance();
  bench::Interleaved timing;
  size_t sink = 0;
  for (auto _ : state) {
    // One read is too short to time alone, so a round sums 10,000 of them. A median round of 0.5
    // ms is printed as 0.05 us a read. The first lookup of the missing table falls into the first
    // round, where the median hardly feels it.
    timing.Round([&] { for (int i = 0; i < kReads; ++i) sink += loaded->MainUIEntranceList().size(); },
                 [&] { for (int i = 0; i < kReads; ++i) sink += missing->GuideList().size(); });
  }
  benchmark::DoNotOptimize(sink);
  timing.Report(state, "loaded_table", bench::kLogicFrameSeconds);  // shares are of a whole round
  std::printf("Reading a missing table vs a loaded one, %d reads a round: min %.2f, median %.2f; %.3f us a read\n",
              kReads, timing.MinRatio(), timing.MedianRatio(), timing.MedianSeconds() / kReads * 1e6);
  bench::PrintGoal("missing-table read / loaded-table read (median ratio)", timing.MedianRatio(), "x", kGoal);
  engine::Application::ResetForTests();
  fs::remove_all(empty);
}
BENCHMARK(BM_MissingTableRead)->Iterations(bench::Rounds(30))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
