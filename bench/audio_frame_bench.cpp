// A frame of the SDK audio manager with 32 playing effects and one music entry always fading, against the same
// frame with the manager switched off (the sources still play), as a share of a drawn frame (16.7 ms), with the
// heap allocations a warm frame makes (goal: none).
#include <benchmark/benchmark.h>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/core/Application.h"
#include "engine/media/AudioClip.h"
#include "sdk/audio/AudioManager.h"

namespace {

void BM_AudioFrame32Fading1(benchmark::State& state) {
  using QuenlowSDK::Audio::AudioManager;
  engine::Application::ResetForTests();
  auto effect = engine::AudioClip::Create("effect", 44100 * 60, 1, 44100);
  for (int i = 0; i < 32; ++i) AudioManager::PlaySound(effect, true);
  int32_t music = AudioManager::PlayMusic(engine::AudioClip::Create("music", 44100 * 60, 2, 44100), 1.0f, true, true);
  for (int i = 0; i < 3; ++i) engine::Application::Tick(1.0f / 60.0f);
  AudioManager* manager = AudioManager::instance();
  auto* fading = AudioManager::GetMusicAudio(music);
  bool down = true;
  auto frame = [] { engine::Application::Tick(1.0f / 60.0f); };

  bench::Interleaved timing;
  uint64_t allocations = 0;
  for (auto _ : state) {
    // A fade that never reaches its end: the target turns each round.
    fading->SetVolume(down ? 0.2f : 1.0f, 1.0f);
    down = !down;
    timing.Round(
        [&] {
          manager->SetEnabled(false);
          frame();
          manager->SetEnabled(true);
        },
        [&] { allocations += bench::AllocationsOf(frame); });
  }
  state.counters["entries"] = static_cast<double>(AudioManager::soundsAudio().size() + AudioManager::musicAudio().size());
  timing.Report(state, "manager_off", bench::kDrawnFrameSeconds);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  engine::Application::ResetForTests();
}
BENCHMARK(BM_AudioFrame32Fading1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
