// The SDK's per-frame services under load: a frame whose hub delivers one event to 1,000 subscribers while
// 100 delayed actions are armed, beside the same frame with none, measured over one scan beat of the
// delayed actions (6 frames), as a ratio and as a share of a drawn frame (goal: under 1 %).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "engine/core/Application.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/TimerManager.h"

namespace {

constexpr int kSubscribers = 1000;
constexpr int kArmedActions = 100;
constexpr int kFramesPerSample = 6;  // one scan beat of 0.1 s at 60 frames a second
constexpr double kGoalShare = 0.01;

class BenchEvent : public QuenlowSDK::Subject<BenchEvent> {};

int delivered = 0;

// A fresh engine with the SDK's frame services made; loaded, with the subscribers and armed actions.
void Prepare(bool loaded) {
  engine::Application::ResetForTests();
  QuenlowSDK::TimerManager::Instance();
  QuenlowSDK::EventSpawner::Instance();
  auto* delay = QuenlowSDK::DelayActionManager::Instance();
  if (loaded) {
    for (int i = 0; i < kSubscribers; ++i)
      QuenlowSDK::EventManager::Instance()->Subscribe<BenchEvent>([](BenchEvent&) { ++delivered; });
    for (int i = 0; i < kArmedActions; ++i)
      delay->DebounceInMainThread("armed" + std::to_string(i), 3600 * 1000, [] { ++delivered; });
  }
  for (int i = 0; i < kFramesPerSample + 1; ++i) engine::Application::Tick(1.0f / 60.0f);
}

void Frames(bool raise) {
  for (int i = 0; i < kFramesPerSample; ++i) {
    if (raise) QuenlowSDK::EventManager::Instance()->Trigger<BenchEvent>()->TriggerInMainThread();
    engine::Application::Tick(1.0f / 60.0f);
  }
}

void BM_SdkFrameUnderLoad(benchmark::State& state) {
  std::vector<double> idle, loaded, ratios;
  for (auto _ : state) {
    Prepare(false);
    double b = bench::SecondsOf([] { Frames(false); }) / kFramesPerSample;
    Prepare(true);
    int before = delivered;
    double m = bench::SecondsOf([] { Frames(true); }) / kFramesPerSample;
    if (delivered - before != kSubscribers * kFramesPerSample) state.SkipWithError("an event was not delivered");
    idle.push_back(b);
    loaded.push_back(m);
    ratios.push_back(b > 0 ? m / b : 0.0);
  }
  engine::Application::ResetForTests();
  using bench::Interleaved;
  double share = Interleaved::Median(loaded) / bench::kDrawnFrameSeconds;
  state.counters["ratio_median_vs_idle_frame"] = Interleaved::Median(ratios);
  state.counters["idle_frame_median_us"] = Interleaved::Median(idle) * 1e6;
  state.counters["loaded_frame_median_us"] = Interleaved::Median(loaded) * 1e6;
  state.counters["budget_share_median"] = share;
  std::printf("     loaded frame / idle frame (median): %.2fx; loaded %.2f us, idle %.2f us a frame\n",
              Interleaved::Median(ratios), Interleaved::Median(loaded) * 1e6, Interleaved::Median(idle) * 1e6);
  bench::PrintGoal("SDK frame, 1,000 subscribers and 100 armed actions, share of 16.7 ms", share, "", kGoalShare);
}
BENCHMARK(BM_SdkFrameUnderLoad)->Iterations(bench::Rounds(200))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
