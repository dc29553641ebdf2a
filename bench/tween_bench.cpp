// 2,000 running tweens in a frame against a raw loop setting the same values, as shares of a
// drawn frame (16.7 ms), with the heap allocations a warm frame makes (goal: none).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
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
  std::vector<Transform*> targets;
  for (int i = 0; i < 2000; ++i) {
    Transform* t = GameObject::Create("node")->transform();
    targets.push_back(t);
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
  for (int i = 0; i < 3; ++i) Application::Tick(1.0f / 60.0f);

  // The same values set straight: an eased step per target, no tween machinery.
  float phase = 0.0f;
  auto raw = [&] {
    phase += 1.0f / 60.0f;
    float p = phase - static_cast<float>(static_cast<int>(phase));
    float eased = EvaluateEase(Ease::OutQuad, p, kDefaultEaseOvershoot, 0.0f);
    for (size_t i = 0; i < targets.size(); ++i) {
      switch (i % 4) {
        case 0: targets[i]->SetPosition(Vector3::LerpUnclamped(Vector3::zero(), Vector3(1, 2, 3), eased)); break;
        case 1: targets[i]->SetLocalScale(Vector3::one() * (1.0f + 0.1f * eased)); break;
        case 2: sink += eased; break;
        default:
          targets[i]->SetLocalPosition(Vector3(0, 2.0f * eased, 0));
          targets[i]->SetRotation(Quaternion::Euler(Vector3(0, 0, 90.0f * eased)));
      }
    }
  };

  bench::Interleaved timing;
  uint64_t allocations = 0;
  for (auto _ : state)
    timing.Round(raw, [&] { allocations += bench::AllocationsOf([] { Application::Tick(1.0f / 60.0f); }); });
  benchmark::DoNotOptimize(sink);
  state.counters["running_tweens"] = Tween::PlayingTweens();
  timing.Report(state, "raw_loop", bench::kDrawnFrameSeconds);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  Application::ResetForTests();
}
BENCHMARK(BM_Tweens2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
