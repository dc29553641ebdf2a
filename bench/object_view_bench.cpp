// Inspector benchmark: one GUI pass of the debug inspector over the whole save, every record unfolded two levels,
// as a share of a drawn frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchTiming.h"
#include "debug/objectview/GameTypes.h"
#include "debug/objectview/ObjectView.h"
#include "engine/core/Application.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/storage/SaveFiller.h"

namespace {

using namespace DataInspector;

// A GUI that lays nothing out: the cost measured is the inspector's own walk, reads and row calls.
class CountingGUI : public IImmediateGUI {
 public:
  size_t widgets = 0;
  bool IsLayoutEvent() const override { return true; }
  void BeginHorizontal(float) override {}
  void EndHorizontal() override {}
  void BeginVertical(float) override {}
  void EndVertical() override {}
  void BeginScroll(float&, float&) override {}
  void EndScroll() override {}
  void Label(const std::string&, float) override { ++widgets; }
  void Box(float) override {}
  bool Button(const std::string&, float, bool) override { return ++widgets, false; }
  std::string TextField(const std::string& text) override { return ++widgets, text; }
  bool Toggle(const std::string&, bool value) override { return ++widgets, value; }
  void Space(float) override {}
  void FlexibleSpace() override {}
  GUIColorValue GetColor() const override { return {}; }
  void SetColor(const GUIColorValue&) override {}
  void SetSkin(int32_t, const GUIColorValue&) override {}
};

void BM_InspectorFrameOverTheSave(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("halvory-inspector-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  // The save's cipher key is read from the shipped settings.
  engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
  storage_testing::FillAll(records, 11, 12);

  Inspector inspector;
  // Every record and each of its members open.
  for (auto& r : records) {
    std::string name = r->ClassName();
    inspector.isFoldout[name] = true;
    for (auto& m : Value::Shared(r).type()->members) inspector.isFoldout[name + "." + m.name] = true;
  }
  CountingGUI gui;
  GUITools::SetGUI(&gui);
  auto frame = [&] {
    for (auto& r : records) {
      std::string name = r->ClassName();
      inspector.Inspect(name, name, Value::Shared(r));
    }
  };
  frame();  // the first pass builds the displays
  bench::Interleaved timing;
  for (auto _ : state) {
    gui.widgets = 0;
    timing.Sample(frame);
  }
  GUITools::SetGUI(nullptr);
  timing.Report(state, bench::kDrawnFrameSeconds);
  state.counters["widgets"] = static_cast<double>(gui.widgets);
  std::printf("inspector pass over %zu records, %zu widgets: median %.3f ms, %.1f%% of a 16.7 ms frame\n",
              records.size(), gui.widgets, timing.MedianSeconds() * 1e3,
              timing.MedianSeconds() / bench::kDrawnFrameSeconds * 100);
  bench::PrintGoal("inspector pass over the save / drawn frame (median share)",
                   timing.MedianSeconds() / bench::kDrawnFrameSeconds, "", 0.5);
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_InspectorFrameOverTheSave)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(100));
BENCHMARK_MAIN();
