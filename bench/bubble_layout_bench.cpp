// The bubble layout of 40 overlapping bubbles for its 50 steps, as a share of a 33 ms logic frame, in interleaved
// rounds with a bare loop of the same pairwise overlap repulsion over plain float arrays as the baseline; and the
// heap allocations of the layout steps once the points exist (the goal is none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/core/Application.h"
#include "home/decoration/BubbleFDG.h"

namespace {

using namespace Home::Story;

constexpr int kBubbles = 40;
constexpr int kSteps = 50;

struct Bubble : IFDGNode {
  int32_t id = 0;
  engine::Vector3 pos;
  float Size() const override { return 120; }
  int32_t Id() const override { return id; }
  bool IsPin() const override { return false; }
  engine::Vector3 GetPosition(engine::Space) const override { return pos; }
};

// Close enough that they still move at the 50th step, so every run takes all its steps.
std::vector<Bubble> Cluster() {
  std::vector<Bubble> bubbles(kBubbles);
  for (int i = 0; i < kBubbles; ++i) {
    bubbles[i].id = 1000 + i;
    bubbles[i].pos = {static_cast<float>((i % 8) * 12), static_cast<float>((i / 8) * 12), 0};
  }
  return bubbles;
}

// The same physics on flat arrays: every ordered pair, overlap test, push apart, damped Euler.
float BareLayout(const std::vector<Bubble>& bubbles) {
  float x[kBubbles], y[kBubbles], vx[kBubbles] = {}, vy[kBubbles] = {}, ax[kBubbles], ay[kBubbles];
  for (int i = 0; i < kBubbles; ++i) x[i] = bubbles[i].pos.x, y[i] = bubbles[i].pos.y;
  for (int s = 0; s < kSteps; ++s) {
    for (int i = 0; i < kBubbles; ++i) ax[i] = ay[i] = 0;
    for (int i = 0; i < kBubbles; ++i)
      for (int j = 0; j < kBubbles; ++j) {
        float dx = x[i] - x[j], dy = y[i] - y[j], m = std::sqrt(dx * dx + dy * dy), dist = m + 0.1f;
        if (120 < dist || m == 0) continue;
        float f = 900000.0f / (0.5f * dist) / 3.0f / m;
        ax[i] += dx * f, ay[i] += dy * f, ax[j] -= dx * f, ay[j] -= dy * f;
      }
    for (int i = 0; i < kBubbles; ++i) {
      vx[i] = (vx[i] + ax[i] * 0.03f) * 0.2f, vy[i] = (vy[i] + ay[i] * 0.03f) * 0.2f;
      x[i] += vx[i] * 0.03f, y[i] += vy[i] * 0.03f;
    }
  }
  return x[0] + y[kBubbles - 1];
}

void BM_BubbleLayout(benchmark::State& state) {
  engine::Application::ResetForTests();
  std::vector<Bubble> bubbles = Cluster();
  std::vector<IFDGNode*> list;
  for (auto& b : bubbles) list.push_back(&b);
  BubbleFDG fdg;
  int reports = 0;
  bench::Interleaved timing;
  for (auto _ : state) {
    timing.Round([&] { benchmark::DoNotOptimize(BareLayout(bubbles)); },
                 [&] { fdg.StartSimulatePos(&list, [&](int32_t, const AbstractVector&) { ++reports; }); });
  }
  timing.Report(state, "bare_loop", bench::kLogicFrameSeconds);

  // The steps themselves, past the first that makes the points.
  Graph graph;
  for (const auto& b : bubbles) {
    NodeData data;
    data.mass = 3;
    data.initialPostion = std::make_shared<FDGVector2>(b.pos.x, b.pos.y);
    graph.CreateNode(data);
  }
  ForceDirected2D layout(graph, 81.76f, 900000, 0.2f);
  layout.Calculate(0.03f);
  const uint64_t stepAllocations = bench::AllocationsOf([&] {
    for (int s = 1; s < kSteps; ++s) layout.Calculate(0.03f);
  });
  state.counters["step_allocations"] = static_cast<double>(stepAllocations);

  std::printf("Bubble layout, %d bubbles x %d steps: min %.3f ms, median %.3f ms (%.1f%% of a 33 ms frame); "
              "%.2f x (min) / %.2f x (median) the bare loop; %d reports/run; %llu allocations in %d steps\n",
              kBubbles, kSteps, timing.MinSeconds() * 1e3, timing.MedianSeconds() * 1e3,
              timing.MedianSeconds() / bench::kLogicFrameSeconds * 100, timing.MinRatio(), timing.MedianRatio(),
              static_cast<int>(reports / std::max<int64_t>(1, state.iterations())),
              static_cast<unsigned long long>(stepAllocations), kSteps - 1);
  bench::PrintGoal("bubble layout / 33 ms frame (median share)", timing.MedianSeconds() / bench::kLogicFrameSeconds,
                   "", 0.25);
  bench::PrintGoal("allocations per layout step", static_cast<double>(stepAllocations) / (kSteps - 1), "", 0.5);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_BubbleLayout)->Iterations(bench::Rounds(100))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
