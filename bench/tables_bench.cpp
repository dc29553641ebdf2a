// Loading every shipped design table, against a plain JSON parse of the same files (ratio = tables / parse).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"

namespace fs = std::filesystem;
using namespace Quenlow;
using namespace Quenlow::Config;

namespace {

std::string AssetsDir() {
  const char* env = std::getenv("HALVORY_ASSETS");
  if (env && *env) return env;
  return (fs::path(__FILE__).parent_path().parent_path() / "assets").string();
}

size_t LoadEveryTable() {
  size_t rows = 0;
  MainDataConfigManager::Instance()->InitConfigs();
  rows += MainDataConfigManager::Instance()->GetAllSoundData().size();
  BattlePassConfigManager::Instance()->InitConfigs();
  rows += BattlePassConfigManager::Instance()->GetBattlePassAllControl().size();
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

size_t ParseEveryFile(const std::vector<fs::path>& files) {
  size_t values = 0;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    values += nlohmann::json::parse(text.str()).size();
  }
  return values;
}

void BM_LoadShippedTables(benchmark::State& state) {
  std::string root = AssetsDir();
  std::vector<fs::path> files;
  for (const char* folder : {"Configs/Home", "Configs/TMatch", "CCJson/Events"})
    for (const auto& e : fs::recursive_directory_iterator(fs::path(root) / folder))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());

  double tablesSeconds = 0, parseSeconds = 0;
  for (auto _ : state) {
    engine::Application::ResetForTests();  // fresh managers and an empty resource cache
    engine::Resources::SetRoot(root);
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(LoadEveryTable());
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ParseEveryFile(files));
    auto t2 = std::chrono::steady_clock::now();
    tablesSeconds += std::chrono::duration<double>(t1 - t0).count();
    parseSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["tables_ms"] = 1000 * tablesSeconds / n;
  state.counters["parse_ms"] = 1000 * parseSeconds / n;
  // Cost of reading, binding and indexing every table per unit of the raw library parse.
  state.counters["ratio"] = parseSeconds > 0 ? tablesSeconds / parseSeconds : 0;
  engine::Application::ResetForTests();
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
