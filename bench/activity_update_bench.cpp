// The client-defined scheduler's per-frame Update over the shipped schedule rows, after two simulated weeks
// of play have created and confirmed their instances, interleaved with a bare loop doing the state test by
// hand on the same entities; its share of a drawn frame and the heap allocations of a steady frame (goal 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "framework/core/EventDispatcher.h"
#include "progress/activity/ProxyCustom.h"
#include "progress/activity/Model.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"

namespace {

constexpr int64_t kHour = 3600000LL;

// Plays the server's part: an entity whose ActivityId is still empty gets one made from its own
// UserData, so "abc" becomes "srv-abc". Entities that already have an id are skipped, so the
// hourly calls below do not set them up twice.
void ConfirmAll(Activity::ProxyCustom& proxy) {
  for (auto& [group, list] : proxy.EntityByGroup())
    for (auto& e : list)
      if (e->ActivityId().empty()) {
        e->SetupFromServerData("srv-" + e->UserData(), e->ActivityType(), 0, 0, 0, false, "", "", e->UserData());
        e->IsActivityOpened();
      }
}

void BM_ActivityProxyUpdate(benchmark::State& state) {
  // The process id keeps concurrent runs out of each other's storage.
  auto dir = std::filesystem::temp_directory_path() / ("halvory-activity-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
  // Time moves only through AdvanceMs, so the schedule's state does not depend on when the
  // benchmark runs, and it stands still during the timed rounds.
  auto clock = std::make_shared<engine::ManualClock>(1767139200000LL);
  engine::WallClock::Set(clock);
  QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  auto proxy = std::make_shared<Activity::ProxyCustom>();
  Activity::Model::Instance()->Init(proxy);
  auto* bus = Framework::EventDispatcher::Instance();
  // 336 hourly steps. ConfirmAll runs before Update, so an instance created in one step is
  // confirmed in the next.
  for (int h = 0; h < 14 * 24; ++h) {
    clock->AdvanceMs(kHour);
    ConfirmAll(*proxy);
    proxy->Update();
    bus->Update();
  }
  std::vector<std::shared_ptr<Activity::EntityCustom>> entities;
  for (auto& [group, list] : proxy->EntityByGroup()) entities.insert(entities.end(), list.begin(), list.end());
  // The clock has not moved since the last step; this untimed pass takes up what that step left
  // over.
  proxy->Update();
  bus->Update();

  bench::Interleaved timing;
  // Summed over the rounds. Interleaved grows its sample vectors outside the counted call, so they
  // do not add to it.
  uint64_t allocations = 0;
  for (auto _ : state) {
    timing.Round(
        [&] {
          // With start 100, finish 200 and reward end 300, a time of 100 counts as open and 200
          // does not.
          uint64_t now = static_cast<uint64_t>(clock->NowUtcMs());
          int open = 0;
          for (auto& e : entities) open += e->StartTime() <= now && now < e->FinishTime() && now <= e->RewardEndTime();
          // Without this the count is unused and the compiler could drop the whole baseline loop.
          benchmark::DoNotOptimize(open);
        },
        [&] { allocations += bench::AllocationsOf([&] { proxy->Update(); }); });
  }
  timing.Report(state, "bare_state_test", bench::kDrawnFrameSeconds);
  state.counters["entities"] = static_cast<double>(entities.size());
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // Google Benchmark may call this function several times while it settles on an iteration count,
  // so each call undoes its global state.
  Activity::Model::Instance()->Release();
  engine::WallClock::Reset();
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ActivityProxyUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
