// Destroying 20,000 objects in one frame: per-object cost (goal: under 1 µs, and linear) against a
// raw loop freeing the same number of plain heap objects, and as a share of a drawn frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace {

class Marker : public engine::Behaviour {};

struct Plain {
  std::string name;
  std::vector<std::shared_ptr<int>> parts;
};

// Roots of the scene, or children of one parent (range(1) = 1).
void BM_DestroyInOneFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool children = state.range(1) != 0;
  engine::Application::ResetForTests();
  bench::Interleaved timing;
  for (auto _ : state) {
    std::vector<std::unique_ptr<Plain>> plain;
    for (int i = 0; i < count; ++i) plain.push_back(std::make_unique<Plain>(Plain{"object", {std::make_shared<int>(i)}}));
    auto parent = engine::GameObject::Create("parent");
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (int i = 0; i < count; ++i) {
      auto go = engine::GameObject::Create("object");
      go->AddComponent<Marker>();
      if (children) go->transform()->SetParent(parent->transform());
      objects.push_back(go);
    }
    engine::Application::Tick(1.0f / 60.0f);
    timing.Round([&] { plain.clear(); },
                 [&] {
                   for (auto& go : objects) engine::Destroy(go);
                   engine::Application::Tick(1.0f / 60.0f);
                 });
    engine::DestroyImmediate(parent);
  }
  timing.Report(state, "raw_free", bench::kDrawnFrameSeconds);
  state.counters["us_per_object"] = timing.MedianSeconds() * 1e6 / count;
  engine::Application::ResetForTests();
}
BENCHMARK(BM_DestroyInOneFrame)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
