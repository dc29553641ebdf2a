// 50 reward flights of three copies each in the air at once, per drawn frame against a raw loop moving the same
// copies along the same curves, as shares of a drawn frame (16.7 ms), with the heap allocations a frame makes
// once the flights are running (goal: none).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "framework/scene/TransformFly.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace {

void BM_RewardFlights50(benchmark::State& state) {
  using namespace engine;
  Application::ResetForTests();
  auto parent = GameObject::Create("Bar");
  auto target = GameObject::Create("Icon");
  target->transform()->SetPosition(Vector3(500, 900, 0));
  auto icon = GameObject::Create("FlyIcon");
  icon->SetActive(false);
  int landed = 0;
  // Long flights: every copy is still in the air while the frames are timed.
  TransformFly::FlyData data(3, 1.0e6f, false, 1.0f, TransformFly::ControlType::Left, nullptr);
  for (int i = 0; i < 50; ++i)
    TransformFly::FlyToTargetTransform(Vector3(static_cast<float>(i) * 10, 0, 0), target->transform(), icon.get(),
                                       nullptr, parent->transform(), data, [&](int32_t) { ++landed; }, -1);
  for (int i = 0; i < 3; ++i) Application::Tick(1.0f / 60.0f);

  std::vector<Transform*> copies;
  for (int32_t i = 0; i < parent->transform()->childCount(); ++i) copies.push_back(parent->transform()->GetChild(i));
  float tick = 0;
  auto raw = [&] {
    tick += 1.0f / 60.0f;
    const Vector2 c(250, 450), e(500, 900);
    for (size_t i = 0; i < copies.size(); ++i) {
      const Vector2 s(static_cast<float>(i / 3) * 10, 0);
      const Vector2 b = FlyUnit::bezier(tick / 1.0e6f, s, c, e);
      copies[i]->SetPosition(Vector3(b.x, b.y, copies[i]->position().z));
    }
  };

  bench::Interleaved timing;
  uint64_t allocations = 0;
  for (auto _ : state)
    timing.Round(raw, [&] { allocations += bench::AllocationsOf([] { Application::Tick(1.0f / 60.0f); }); });
  benchmark::DoNotOptimize(landed);
  state.counters["copies_flying"] = static_cast<double>(copies.size());
  timing.Report(state, "raw_loop", bench::kDrawnFrameSeconds);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  Application::ResetForTests();
}
BENCHMARK(BM_RewardFlights50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
