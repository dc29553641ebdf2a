// Home of a player far into the make-over: the boot of a returning player whose shipped rooms are all finished
// (every node owned with its choice, every chest taken) until home takes taps, beside a new player's boot
// until the first level takes taps, interleaved, as min and median ratios; and a drawn home frame (the frame
// with its draw list built) as a share of the 16.7 ms frame; and the heap allocations of a frame of the idle
// home (goal: none).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "app/SceneFsm.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/ui/Screen.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "match3/MatchGameMain.h"
#include "progress/guide/GuideDataConfigManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/PrivacyModel.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/windows/UITouchMaskController.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

const fs::path& Root() {
  static fs::path root = fs::temp_directory_path() / ("halvory-home-loop-bench-" + std::to_string(::getpid()));
  return root;
}

void Prepare(const fs::path& data) {
  engine::Application::ResetForTests();
  QuenlowSDK::DebugUtil::SetSink(nullptr);
  QuenlowSDK::Asset::VersionManager::OfflineMode = false;
  engine::Application::SetPersistentDataPath(data.string());
  engine::Application::SetTemporaryCachePath((data / "cache").string());
  engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
  engine::Camera::SetScreenSize(1080, 1920);
  engine::Screen::SetResolution(1080, 1920);
  PrivacyModel::SetPrivacyAgreed(true);
}

bool Settled(SceneType type) {
  return SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == type && SceneFsm::mInstance->PendingChanges() == 0;
}
bool BoardTakesTaps() {
  auto* board = MatchGame::MatchGameMain::Instance();
  return Settled(SceneType::MatchGame) && board && board->isGameProgressing && !board->IsInputLock();
}
bool HomeTakesTaps() {
  auto* home = UIMainGroupController::Instance.get();
  return Settled(SceneType::Home) && home && home->IsBtnsShowed() && !Quenlow::GuideSubSystem::Instance()->IsRunning() &&
         UITouchMaskController::OutstandingRequests() == 0;
}

// Boots from the first scene and ticks until `ready` holds; the frames it took, or -1.
int BootUntil(bool (*ready)()) {
  engine::SceneManager::LoadScene("Boot");
  for (int frames = 1; frames <= 3000; ++frames) {
    engine::Application::Tick(kDt);
    if (ready()) return frames;
  }
  return -1;
}

fs::path FreshFolder(const char* name, const fs::path* source) {
  fs::path dir = Root() / name;
  fs::remove_all(dir);
  if (source)
    fs::copy(*source, dir, fs::copy_options::recursive);
  else
    fs::create_directories(dir);
  return dir;
}

// A first boot, then the save of a player past the ladder's middle with every shipped room finished, every
// story played and every tutorial seen (else one, the mission chain's, waits at home for its tap).
fs::path FinishedRoomsFolder() {
  fs::path saved = FreshFolder("finished", nullptr);
  Prepare(saved);
  BootUntil(BoardTakesTaps);
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(30);
  auto* tables = HomeDataConfigManager::Instance();
  auto* rooms = RoomManager::Instance();
  for (int32_t id = 1; id != -1 && !tables->IsToBeContinuedRoom(id); id = tables->GetNextRoomID(id)) {
    rooms->UnLockRoom(id);
    Room* room = rooms->GetRoom(id);
    if (!room) break;
    for (const auto& row : room->Data()->NodeConfigs()) {
      room->BuyNode(row->id);
      const std::string item = room->GetNodeFirstItem(row->id);
      if (!item.empty()) room->SetSelectedItem(row->id, item);
    }
    if (auto chests = tables->GetRoomNodesRewards(room->ResId()))
      for (const auto& chest : *chests) room->TakeChest(chest.id);
    if (const RoomRewardJson* finish = tables->GetRoomFinishRewards(room->ResId())) room->TakeChest(finish->id);
    std::printf("room %d finished: %s main nodes\n", id, room->GetMainNodesFinishString().c_str());
  }
  auto& stories = storage->GetStorage<QuenlowSDK::Storage::StorageMain>()->StoryData();
  for (const auto& row : StoryDataConfigManager::Instance()->GetAllStoryData()) {
    if (!stories.FinishedStoryTrigger().Contains(row->id)) stories.FinishedStoryTrigger().Add(row->id);
    if (row->storyGroup > 0 && !stories.FinishedStoryGroup().Contains(row->storyGroup))
      stories.FinishedStoryGroup().Add(row->storyGroup);
  }
  auto& guides = storage->GetStorage<QuenlowSDK::Storage::StorageMain>()->Guide().FinishedGuideStep();
  for (const auto& step : Quenlow::GuideDataConfigManager::Instance()->AllGuideSteps())
    if (step->TriggerType() != Quenlow::GuideTriggerType::None && !guides.Contains(step->id)) guides.Add(step->id);
  storage->SaveToLocal();
  storage->WaitForSaves();
  engine::Application::Shutdown();
  engine::Application::ResetForTests();
  return saved;
}

void BM_FinishedRoomsBootToHome(benchmark::State& state) {
  const fs::path saved = FinishedRoomsFolder();
  bench::Interleaved timing;
  int newFrames = 0, homeFrames = 0;
  for (auto _ : state) {
    const fs::path fresh = FreshFolder("new", nullptr);
    const fs::path returning = FreshFolder("returning", &saved);
    timing.Round(
        [&] {
          Prepare(fresh);
          newFrames = BootUntil(BoardTakesTaps);
          engine::Application::Shutdown();
        },
        [&] {
          Prepare(returning);
          homeFrames = BootUntil(HomeTakesTaps);
          engine::Application::Shutdown();
        });
    if (newFrames < 0 || homeFrames < 0) state.SkipWithError("a boot never took taps");
  }
  timing.Report(state, "new_player_boot", bench::kDrawnFrameSeconds);
  std::printf("Boot with every shipped room finished to home taking taps, %d frames: %.1f ms median; ratio to a new "
              "player's boot to the first level taking taps (%d frames) min %.2f, median %.2f\n",
              homeFrames, timing.MedianSeconds() * 1e3, newFrames, timing.MinRatio(), timing.MedianRatio());
}

// The home of that player, settled, with its draw list built every frame.
void BM_DrawnHomeFrame(benchmark::State& state) {
  const fs::path saved = FinishedRoomsFolder();
  Prepare(FreshFolder("drawn", &saved));
  engine::DrawList::Enable(true);
  if (BootUntil(HomeTakesTaps) < 0) state.SkipWithError("home never took taps");
  for (int i = 0; i < 120; ++i) engine::Application::Tick(kDt);
  bench::Interleaved timing;
  for (auto _ : state) timing.Sample([] { engine::Application::Tick(kDt); });
  timing.Report(state, bench::kDrawnFrameSeconds);
  std::printf("A drawn home frame: %.3f ms median, %.1f%% of the 16.7 ms frame (min %.1f%%)\n",
              timing.MedianSeconds() * 1e3, 100.0 * timing.MedianSeconds() / bench::kDrawnFrameSeconds,
              100.0 * timing.MinSeconds() / bench::kDrawnFrameSeconds);
  engine::DrawList::Enable(false);
  engine::Application::Shutdown();
  engine::Application::ResetForTests();
}

// The same home left idle: 25 seconds to settle (past the account's first active-day count, 20 s after start,
// which saves once on a new day), then the heap allocations of each frame.
void BM_IdleHomeAllocations(benchmark::State& state) {
  const fs::path saved = FinishedRoomsFolder();
  Prepare(FreshFolder("idle", &saved));
  if (BootUntil(HomeTakesTaps) < 0) state.SkipWithError("home never took taps");
  for (int i = 0; i < 1500; ++i) engine::Application::Tick(kDt);
  uint64_t allocations = 0, worst = 0;
  bench::Interleaved timing;
  for (auto _ : state)
    timing.Sample([&] {
      uint64_t n = bench::AllocationsOf([] { engine::Application::Tick(kDt); });
      allocations += n;
      worst = std::max(worst, n);
    });
  timing.Report(state, bench::kDrawnFrameSeconds);
  const double perFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] = perFrame;
  state.counters["allocations_worst_frame"] = static_cast<double>(worst);
  std::printf("idle home over %lld frames: %.4f allocations a frame, %llu in the worst\n",
              static_cast<long long>(state.iterations()), perFrame, static_cast<unsigned long long>(worst));
  bench::PrintGoal("heap allocations per frame of the idle home", perFrame, "", 0.001);
  engine::Application::Shutdown();
  engine::Application::ResetForTests();
}

}  // namespace

BENCHMARK(BM_FinishedRoomsBootToHome)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(9));
BENCHMARK(BM_DrawnHomeFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(600));
BENCHMARK(BM_IdleHomeAllocations)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(1800));

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::Application::ResetForTests();
  fs::remove_all(Root());
  return 0;
}
