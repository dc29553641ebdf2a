// Fifteen rewarded-video placement monitors on their buttons, each polling the rules every 0.1 s: the worst
// frame, in which every monitor is due and asks ShouldShowRV, as a share of a drawn frame, and its heap
// allocations once the placements have been reported (goal 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "monetisation/AdPlacementMonitors.h"

namespace {

// Each iteration is one poll with all fifteen monitors due. There is no baseline, so samples are
// taken alone and the report leaves out the ratio counters.
void BM_AdMonitorsPoll(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("halvory-admonitor-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  engine::WallClock::Set(std::make_shared<engine::ManualClock>(1767139200000LL));
  engine::Camera::SetScreenSize(1080, 1920);
  engine::Screen::SetResolution(1080, 1920);
  auto camera = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->transform()->SetPosition(engine::Vector3(0, 0, -10));
  AdRewardedVideoPlacementMonitor::BindUICamera(camera.get());
  auto* rules = AdLogicManager::Instance();
  // With no sink set, delivering events to one is not part of the measured time.
  rules->adEventSink = nullptr;
  std::vector<AdRewardedVideoPlacementMonitor*> monitors;
  for (int i = 0; i < 15; ++i) {
    auto go = engine::GameObject::Create("Watch" + std::to_string(i));
    go->AddComponent<engine::Button>();
    // The buttons stand in a row from x = 0 to x = 1.4, ten units from the camera along z.
    go->transform()->SetPosition(engine::Vector3(0.1f * i, 0, 0));
    monitors.push_back(AdRewardedVideoPlacementMonitor::Bind(go.get(), "Placement" + std::to_string(i), nullptr));
  }
  auto allDue = [&] {
    // Dates the last check to one second before time zero, so even at time 0 the 0.1 s interval
    // has long passed.
    for (auto* m : monitors) m->lastCheckTime = -1.0f;
  };
  allDue();
  rules->CheckMonitorPlacement();  // each reports its placement once

  bench::Interleaved timing;
  uint64_t allocations = 0;
  for (auto _ : state) {
    // Iterations follow each other far faster than 0.1 s, so without this later polls would find
    // monitors not yet due. It stays outside the sample and costs no measured time.
    allDue();
    timing.Sample([&] { allocations += bench::AllocationsOf([&] { rules->CheckMonitorPlacement(); }); });
  }
  timing.Report(state, bench::kDrawnFrameSeconds);
  state.counters["monitors"] = static_cast<double>(monitors.size());
  // An average over the polls: 15 would mean one allocation per monitor, and a single stray one in
  // 1,000 polls shows as 0.001.
  state.counters["allocations_per_poll"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // The binding was made from a raw pointer to this run's camera, so it is cleared before the
  // function ends.
  AdRewardedVideoPlacementMonitor::BindUICamera(nullptr);
  engine::WallClock::Reset();
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AdMonitorsPoll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
