// Destroying many objects in one frame: per-object cost (goal: under 1 µs, and linear) against a
// raw loop freeing the same number of plain heap objects, and as a share of a drawn frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace {

constexpr double kGoalMicrosPerObject = 1.0;

class Marker : public engine::Behaviour {};

struct Plain {
  std::string name;
  std::vector<std::shared_ptr<int>> parts;
};

enum Layout { kRoots, kChildrenOfOneParent, kMix, kMixRoundRobin };

const char* LayoutName(Layout layout) {
  switch (layout) {
    case kRoots: return "roots";
    case kChildrenOfOneParent: return "children of one parent";
    case kMix: return "mix, parent by parent";
    case kMixRoundRobin: return "mix, round-robin";
  }
  return "?";
}

engine::Ref<engine::GameObject> MakeObject(engine::Transform* parent) {
  auto go = engine::GameObject::Create("object");
  go->AddComponent<Marker>();
  if (parent) go->transform()->SetParent(parent);
  return go;
}

// A scene of `count` objects and the ones to destroy in one frame, in the order they are destroyed.
// The mix: a quarter roots, the rest children of ten parents; every root, every other child of five
// parents and every child of the other five go, then two of the emptied parents. Parent by parent
// is the usual loop over each parent's children; round-robin takes one child of each parent in turn,
// which scatters the memory touched (the same work, more cache misses).
struct Fixture {
  std::vector<engine::Ref<engine::GameObject>> parents, roots, doomed;

  Fixture(Layout layout, int count) {
    if (layout == kRoots) {
      for (int i = 0; i < count; ++i) doomed.push_back(MakeObject(nullptr));
      return;
    }
    const bool mix = layout != kChildrenOfOneParent;
    const int parentCount = mix ? 10 : 1;
    const int rootCount = mix ? count / 4 : 0;
    for (int p = 0; p < parentCount; ++p) parents.push_back(engine::GameObject::Create("parent"));
    for (int i = 0; i < rootCount; ++i) doomed.push_back(MakeObject(nullptr));
    const int perParent = (count - rootCount) / parentCount;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> kids(parentCount);
    for (int p = 0; p < parentCount; ++p)
      for (int i = 0; i < perParent; ++i) kids[p].push_back(MakeObject(parents[p]->transform()));
    auto take = [&](int p, int i) {
      if (!mix || p >= 5 || i % 2 == 0) doomed.push_back(kids[p][i]);
    };
    if (layout == kMixRoundRobin) {
      for (int i = 0; i < perParent; ++i)
        for (int p = 0; p < parentCount; ++p) take(p, i);
    } else {
      for (int p = 0; p < parentCount; ++p)
        for (int i = 0; i < perParent; ++i) take(p, i);
    }
    if (mix) doomed.insert(doomed.end(), {parents[8], parents[9]});
  }
  ~Fixture() {
    for (auto& p : parents) engine::DestroyImmediate(p);
  }
};

// range(0) objects laid out as range(1), destroyed with Destroy and the frame's end.
void BM_DestroyInOneFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto layout = static_cast<Layout>(state.range(1));
  engine::Application::ResetForTests();
  bench::Interleaved timing;
  size_t destroyed = 0;
  for (auto _ : state) {
    Fixture scene(layout, count);
    destroyed = scene.doomed.size();
    std::vector<std::unique_ptr<Plain>> plain;
    for (size_t i = 0; i < destroyed; ++i)
      plain.push_back(std::make_unique<Plain>(Plain{"object", {std::make_shared<int>(static_cast<int>(i))}}));
    engine::Application::Tick(1.0f / 60.0f);
    timing.Round([&] { plain.clear(); },
                 [&] {
                   for (auto& go : scene.doomed) engine::Destroy(go);
                   engine::Application::Tick(1.0f / 60.0f);
                 });
  }
  timing.Report(state, "raw_free", bench::kDrawnFrameSeconds);
  const double perObject = timing.MedianSeconds() * 1e6 / static_cast<double>(destroyed);
  state.counters["us_per_object"] = perObject;
  const std::string what = "Destroy of " + std::to_string(destroyed) + " " + LayoutName(layout) + ", per object";
  bench::PrintGoal(what.c_str(), perObject, "us", kGoalMicrosPerObject);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_DestroyInOneFrame)
    ->Args({2000, kRoots})
    ->Args({20000, kRoots})
    ->Args({2000, kChildrenOfOneParent})
    ->Args({20000, kChildrenOfOneParent})
    ->Args({20000, kMix})
    ->Args({20000, kMixRoundRobin})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Rounds(10));

}  // namespace

BENCHMARK_MAIN();
