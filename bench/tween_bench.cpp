// 2,000 running tweens for one frame, as a share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/TweenShortcuts.h"

namespace {

// A mix like a busy screen: moves, scales, fades of values and small sequences, all looping.
void BM_Tweens2000(benchmark::State& state) {
  using namespace engine;
  Application::ResetForTests();
  float sink = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    Transform* t = GameObject::Create("node")->transform();
    switch (i % 4) {
      case 0: tween::DOMove(t, Vector3(1, 2, 3), 1.0f)->SetLoops(-1, LoopType::Yoyo); break;
      case 1: tween::DOScale(t, 1.1f, 0.5f)->SetEase(Ease::OutBack)->SetLoops(-1, LoopType::Yoyo); break;
      case 2:
        Tween::Value(0.0f, 1.0f, 0.7f, [&sink](float v) { sink += v; })->SetLoops(-1, LoopType::Restart);
        break;
      default: {
        auto seq = Sequence::Create();
        seq->Append(tween::DOLocalMoveY(t, 2.0f, 0.3f));
        seq->Join(tween::DORotate(t, Vector3(0, 0, 90), 0.3f));
        seq->AppendCallback([&sink] { sink += 1.0f; });
        seq->SetLoops(-1, LoopType::Yoyo);
      }
    }
  }
  Application::Tick(1.0f / 60.0f);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) Application::Tick(1.0f / 60.0f);
  double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(sink);
  state.counters["running_tweens"] = Tween::PlayingTweens();
  // Share of a 60 fps frame (16.7 ms) spent on the frame with its tweens.
  state.counters["frame_share"] = perFrame / (1.0 / 60.0);
  Application::ResetForTests();
}
BENCHMARK(BM_Tweens2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
