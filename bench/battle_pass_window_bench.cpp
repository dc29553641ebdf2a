// The triple-match pass's main window opened on a run of 60 levels with every level's points still to show:
// the opening frame (the window, its table view and the visible cells built) and the frames of the level-by-level
// bar animation that follows, as shares of a drawn frame (16.7 ms), with the heap allocations of an animation
// frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>
#include <unistd.h>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "economy/ItemModel.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "monetisation/passes/TMBattlePass.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "ui/UIManager.h"
#include "ui/passes/UIBattlePassMainController.h"

namespace {

// Every tick advances by this same step, so simulated time does not depend on the machine's speed:
// 5 s of animation is 300 ticks.
constexpr float kDt = 1.0f / 60.0f;
// Sizes both the table and the points collected, so the last level stays reached when the count
// changes.
constexpr int kLevels = 60;

// A run with fixed answers: it exists, is open, is not in its reward phase and has its resources
// ready, so nothing depends on the clock or a download.
struct BenchRun : BattlePass::BattlePassActivity {
  bool HasRun() const override { return true; }
  bool RunOpened(bool) const override { return true; }
  bool RunInReward(bool) const override { return false; }
  std::string RunId() const override { return "bench"; }
  std::string RunStorageKey() const override { return "Activity_bench"; }
  uint64_t RunRemainingTime() const override { return 3600000; }
  uint64_t RunRemainingRewardTime() const override { return 0; }
  uint64_t RunFinishTime() const override { return 0; }
  bool RunResourcesDownloaded() const override { return true; }
  float RunDownloadProgress() const override { return 1.0f; }
};

// Builds the config as JSON text. Ids start at 1 and levels at 0, and level l needs l * 10 points,
// so the 60 rows go from level 0 at 0 points to level 59 at 590.
std::string Table() {
  std::string rows;
  for (int l = 0; l < kLevels; ++l)
    rows += fmt::format(R"({}{{"Id": {}, "GroupId": 1, "Level": {}, "Point": {}, "FreeRewardID": [50001],
                           "FreeRewardCnt": [10], "PayRewardID": [50001], "PayRewardCnt": [20]}})",
                        l ? "," : "", l + 1, l, l * 10);
  return R"({"base": [{"Id": 1, "Mapping": 100, "ShopId": 3201, "EnergyMax": 8, "DifficultToPoint": [10]}],
             "rewards": [)" + rows + R"(], "cyclicrewards": [{"Id": 1, "GroupId": 1, "NeedPoint": 15,
             "PayRewardID": [50001], "PayRewardCnt": [5], "PayRewardWeight": [100], "BoxType": [1]}]})";
}

// Each round rebuilds the whole game state with the library's timer paused. The reported shares
// come from the samples taken by hand; the library's own time also includes the frames run only to
// count allocations.
void BM_PassWindowOpening(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("halvory-pass-bench-" + std::to_string(::getpid()));
  // Static because the model is handed its address, which must stay valid even when an early
  // return skips the detaching at the end of a round.
  static BenchRun run;
  bench::Interleaved opening, frames;
  uint64_t frameAllocations = 0, animationFrames = 0;
  double worstFrame = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    // Clears what the previous round saved, so that every opening starts from the same empty
    // folder.
    std::filesystem::remove_all(dir);
    engine::Application::ResetForTests();
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
    engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
    engine::Camera::SetScreenSize(1080, 1920);
    engine::Screen::SetResolution(1080, 1920);
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    LocaleConfigManager::Instance()->InitConfigs();
    UIManager::Instance()->Init();
    auto* pass = TMBattlePass::Model::Instance();
    TMBattlePass::Model::UseActivity(&run);
    if (!pass->LoadConfig(Table())) {
      state.SkipWithError("the table was refused");
      return;
    }
    // 59 * 10 = 590, exactly the last row's requirement, so the bar has every level to run
    // through.
    pass->GetData()->SetCollectPoint((kLevels - 1) * 10);
    // Work that the setup left for the next frame runs here and stays out of the opening sample.
    engine::Application::Tick(kDt);
    state.ResumeTiming();
    UIBattlePassMainController* window = nullptr;
    opening.Sample([&] {
      window = UIBattlePassMainController::Open();
      engine::Application::Tick(kDt);
    });
    if (!window) {
      state.SkipWithError("the window did not open");
      return;
    }
    // The bar runs through every level in 5 s; each frame is one sample.
    for (int i = 0; i < 400 && window->isShowingProAni; ++i) {
      const double seconds = bench::SecondsOf([] { engine::Application::Tick(kDt); });
      frames.Add(seconds);
      worstFrame = std::max(worstFrame, seconds);
      // Allocations are counted on an extra tick, apart from the timed one. Rounds 10 to 199 of
      // this loop thus advance two frames each, and the 300 ticks of the animation end after about
      // 155 rounds: 10 single ticks, then 145 pairs.
      if (i >= 10 && i < 200) {
        frameAllocations += bench::AllocationsOf([] { engine::Application::Tick(kDt); });
        ++animationFrames;
      }
    }
    state.PauseTiming();
    TMBattlePass::Model::UseActivity(nullptr);
    engine::Application::ResetForTests();
    state.ResumeTiming();
  }
  opening.Report(state, bench::kDrawnFrameSeconds);
  state.counters["animation_frame_share_median"] = frames.MedianSeconds() / bench::kDrawnFrameSeconds;
  state.counters["animation_frame_share_max"] = worstFrame / bench::kDrawnFrameSeconds;
  // Stays at 0 when the animation ended before the tenth frame and nothing was counted.
  state.counters["allocations_per_animation_frame"] =
      animationFrames ? static_cast<double>(frameAllocations) / static_cast<double>(animationFrames) : 0.0;
  bench::PrintGoal("pass window opening with 60 levels, share of a drawn frame", opening.MedianSeconds() / bench::kDrawnFrameSeconds,
                   "", 1.0);
  bench::PrintGoal("pass animation frame, share of a drawn frame", frames.MedianSeconds() / bench::kDrawnFrameSeconds, "", 0.25);
  // Removes the last round's folder; the earlier ones went at the start of the round after them.
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PassWindowOpening)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(5));

}  // namespace

BENCHMARK_MAIN();
