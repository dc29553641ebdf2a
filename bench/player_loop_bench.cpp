// Player-loop frames against a raw loop doing the same work, and a warm frame of the idle game;
// both as shares of a drawn frame (16.7 ms), with the heap allocations a warm frame makes. Goal: the
// player loop within 1.5x the raw loop at 100,000 objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

class Spinner : public engine::Behaviour {
 public:
  float angle = 0;
  void Update() override { Spin(angle, transform()); }
  static void Spin(float& angle, engine::Transform* t) {
    angle += 1.0f;
    t->SetLocalEulerAngles(engine::Vector3(0, 0, angle));
  }
};

// The engine's frame with N spinning behaviours, interleaved with a plain loop spinning the same
// transforms: the ratio is what the player loop costs over the work itself.
void BM_PlayerLoopFrame(benchmark::State& state) {
  engine::Application::ResetForTests();
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> transforms;
  for (int i = 0; i < count; ++i) transforms.push_back(engine::GameObject::Create("spinner")->AddComponent<Spinner>()->transform());
  std::vector<float> angles(transforms.size(), 0.0f);
  engine::Application::Tick(1.0f / 60.0f);
  engine::Application::Tick(1.0f / 60.0f);

  bench::Interleaved timing;
  uint64_t allocations = 0;
  for (auto _ : state) {
    timing.Round(
        [&] {
          for (size_t i = 0; i < transforms.size(); ++i) Spinner::Spin(angles[i], transforms[i]);
        },
        [&] { allocations += bench::AllocationsOf([] { engine::Application::Tick(1.0f / 60.0f); }); });
  }
  benchmark::DoNotOptimize(angles.data());
  timing.Report(state, "raw_loop", bench::kDrawnFrameSeconds);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (count == 100000) bench::PrintGoal("player loop / raw loop, 100,000 objects (median)", timing.MedianRatio(), "x", 1.5);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_PlayerLoopFrame)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The game itself, booted headless and left idle on its first screen. Goal: no allocation in a warm frame.
void BM_IdleGameFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "halvory-idle-bench";
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath((dir / "persistent").string());
  engine::Application::SetTemporaryCachePath((dir / "cache").string());
  engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
  if (!engine::SceneManager::LoadScene("Boot")) {
    state.SkipWithError("the Boot scene does not load");
    return;
  }
  for (int i = 0; i < 600; ++i) engine::Application::Tick(1.0f / 60.0f);  // ten seconds to settle

  bench::Interleaved timing;
  uint64_t allocations = 0;
  uint64_t worst = 0;
  for (auto _ : state) {
    timing.Sample([&] {
      uint64_t n = bench::AllocationsOf([] { engine::Application::Tick(1.0f / 60.0f); });
      allocations += n;
      worst = std::max(worst, n);
    });
  }
  // Its reference is the budget alone: nothing else does the game's idle work.
  timing.Report(state, bench::kDrawnFrameSeconds);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocations_worst_frame"] = static_cast<double>(worst);
  bench::PrintGoal("heap allocations per frame of the idle first screen",
                   static_cast<double>(allocations) / static_cast<double>(state.iterations()), "", 0.001);
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
