// A frame of the idle game drawn into the draw list with the debug console open against the same frame with
// it closed, both as shares of a drawn frame (16.7 ms). Goal: the open console within a quarter of a frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchTiming.h"
#include "debug/DebugConsole.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"

namespace {

void BM_DebugConsoleFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "halvory-console-bench";
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath((dir / "persistent").string());
  engine::Application::SetTemporaryCachePath((dir / "cache").string());
  engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
  if (!engine::SceneManager::LoadScene("Boot")) {
    state.SkipWithError("the Boot scene does not load");
    return;
  }
  engine::DrawList::Enable(true);
  DebugConsole::Init();
  for (int i = 0; i < 300; ++i) engine::Application::Tick(1.0f / 60.0f);  // five seconds to settle
  // Warm the panel: its first frames lay out its windows and fill its buffers.
  engine::ImGuiLayer::ShowPanel();
  for (int i = 0; i < 10; ++i) engine::Application::Tick(1.0f / 60.0f);

  bench::Interleaved timing;
  for (auto _ : state) {
    timing.Round(
        [] {
          engine::ImGuiLayer::HidePanel();
          engine::Application::Tick(1.0f / 60.0f);
        },
        [] {
          engine::ImGuiLayer::ShowPanel();
          engine::Application::Tick(1.0f / 60.0f);
        });
  }
  timing.Report(state, "console_closed", bench::kDrawnFrameSeconds);
  bench::PrintGoal("frame with the console open, share of 16.7 ms (median)",
                   timing.MedianSeconds() / bench::kDrawnFrameSeconds, "", 0.25);
  bench::PrintGoal("frame with the console closed, share of 16.7 ms (median)",
                   timing.MedianBaselineSeconds() / bench::kDrawnFrameSeconds, "", 0.25);
  engine::DrawList::Enable(false);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_DebugConsoleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
