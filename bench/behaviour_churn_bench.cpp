// A frame that creates one object and destroys another against an idle frame of the same scene, at
// 1,000, 10,000 and 100,000 live behaviours (goal: under 1.1x, and the extra cost the same at every
// size), with the heap allocations of the idle frame (goal: none). The same among behaviours that take
// part in no pass, whose plain frame costs next to nothing: the extra cost of the churning frame at 10,000
// and 100,000 over that at 1,000 (goal: at most 1.5x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <string>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace {

constexpr double kGoalRatio = 1.1;

class Spinner : public engine::Behaviour {
 public:
  float angle = 0;
  void Update() override {
    angle += 1.0f;
    transform()->SetLocalEulerAngles(engine::Vector3(0, 0, angle));
  }
};

// Takes part in no pass: it leaves them all in its first frame.
class Idle : public engine::Behaviour {};

engine::Ref<engine::GameObject> MakeSpinner() {
  auto go = engine::GameObject::Create("spinner");
  go->AddComponent<Spinner>();
  return go;
}

// The oldest object goes and a new one comes each churning frame, so the holes walk through the whole
// update order rather than staying at its end.
void BM_CreateAndDestroyFrame(benchmark::State& state) {
  engine::Application::ResetForTests();
  const int count = static_cast<int>(state.range(0));
  std::deque<engine::Ref<engine::GameObject>> live;
  for (int i = 0; i < count; ++i) live.push_back(MakeSpinner());
  for (int i = 0; i < 3; ++i) engine::Application::Tick(1.0f / 60.0f);

  bench::Interleaved timing;
  uint64_t idleAllocations = 0;
  for (auto _ : state) {
    timing.Round([&] { idleAllocations += bench::AllocationsOf([] { engine::Application::Tick(1.0f / 60.0f); }); },
                 [&] {
                   engine::Destroy(live.front());
                   live.pop_front();
                   live.push_back(MakeSpinner());
                   engine::Application::Tick(1.0f / 60.0f);
                 });
  }
  timing.Report(state, "idle_frame", bench::kDrawnFrameSeconds);
  state.counters["extra_us_median"] = timing.MedianExtraSeconds() * 1e6;
  state.counters["idle_allocations_per_frame"] =
      static_cast<double>(idleAllocations) / static_cast<double>(state.iterations());
  const std::string what = "create-and-destroy frame / idle frame, " + std::to_string(count) + " live";
  bench::PrintGoal((what + " (min)").c_str(), timing.MinRatio(), "x", kGoalRatio);
  bench::PrintGoal((what + " (median)").c_str(), timing.MedianRatio(), "x", kGoalRatio);
  std::printf("     extra cost of the churning frame, %d live (median): %.2f us\n", count, timing.MedianExtraSeconds() * 1e6);
  engine::Application::ResetForTests();
}
// Fixed rounds, so that each size is timed (and its goal printed) once.
BENCHMARK(BM_CreateAndDestroyFrame)->Arg(1000)->Iterations(bench::Rounds(4000))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateAndDestroyFrame)->Arg(10000)->Iterations(bench::Rounds(1000))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateAndDestroyFrame)->Arg(100000)->Iterations(bench::Rounds(200))->Unit(benchmark::kMicrosecond);

engine::Ref<engine::GameObject> MakeIdle() {
  auto go = engine::GameObject::Create("idle");
  go->AddComponent<Idle>();
  return go;
}

// The oldest idle object goes and a new one comes, against a plain frame of the same scene. The sizes run
// smallest first; each larger one prints its extra cost over the smallest's.
void BM_CreateAndDestroyAmongIdle(benchmark::State& state) {
  static double smallestExtra = 0;
  engine::Application::ResetForTests();
  const int count = static_cast<int>(state.range(0));
  std::deque<engine::Ref<engine::GameObject>> live;
  for (int i = 0; i < count; ++i) live.push_back(MakeIdle());
  for (int i = 0; i < 3; ++i) engine::Application::Tick(1.0f / 60.0f);

  bench::Interleaved timing;
  for (auto _ : state) {
    timing.Round([] { engine::Application::Tick(1.0f / 60.0f); },
                 [&] {
                   engine::Destroy(live.front());
                   live.pop_front();
                   live.push_back(MakeIdle());
                   engine::Application::Tick(1.0f / 60.0f);
                 });
  }
  timing.Report(state, "plain_frame", bench::kDrawnFrameSeconds);
  const double median = timing.MedianExtraSeconds() * 1e6;
  state.counters["extra_us_median"] = median;
  std::printf("     churning frame / plain frame among %d idle: %.2fx min, %.2fx median; extra cost %.2f us (median)\n",
              count, timing.MinRatio(), timing.MedianRatio(), median);
  if (smallestExtra == 0) {
    smallestExtra = median;
  } else if (smallestExtra > 0) {
    const std::string what = "churning frame's extra cost, " + std::to_string(count) + " idle / the smallest";
    state.counters["extra_growth_median"] = median / smallestExtra;
    bench::PrintGoal((what + " (median)").c_str(), median / smallestExtra, "x", 1.5);
  }
  engine::Application::ResetForTests();
}
BENCHMARK(BM_CreateAndDestroyAmongIdle)->Arg(1000)->Iterations(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateAndDestroyAmongIdle)->Arg(10000)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateAndDestroyAmongIdle)->Arg(100000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
