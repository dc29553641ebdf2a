// One frame of the player loop with 1,000 behaviours, as a share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>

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
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine::Application::Tick(1.0f / 60.0f);
  double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  // Share of a 60 fps frame (16.7 ms) spent in the loop.
  state.counters["frame_share"] = perFrame / (1.0 / 60.0);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_PlayerLoopFrame1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
