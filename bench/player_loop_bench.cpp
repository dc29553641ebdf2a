// One frame of the player loop with 1,000 behaviours, as a share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace {

class Spinner : public engine::Behaviour {
 public:
  float angle = 0;
  void Update() override {
    angle += 1.0f;
    transform()->SetLocalEulerAngles(engine::Vector3(0, 0, angle));
  }
};

void BM_PlayerLoopFrame1000(benchmark::State& state) {
  engine::Application::ResetForTests();
  for (int i = 0; i < 1000; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
  engine::Application::Tick(1.0f / 60.0f);
  for (auto _ : state) engine::Application::Tick(1.0f / 60.0f);
  state.counters["frame_share"] = benchmark::Counter(
      1.0 / 0.0167, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_PlayerLoopFrame1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
