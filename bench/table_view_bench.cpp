// A table view of 1,000 cells scrolled steadily, one step a frame, against the same frame with a plain
// scroll view moved the same way, as shares of a drawn frame (16.7 ms), with the heap allocations a warm
// scrolling frame makes (goal: none; cells come from the pools).
#include <benchmark/benchmark.h>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "ui/widgets/table/TableView.h"

namespace {

using namespace engine;

Ref<RectTransform> Rect(const char* name, Transform* parent, Vector2 size) {
  auto go = GameObject::Create(name);
  auto rt = go->AddComponent<RectTransform>();
  if (parent) rt->SetParent(parent, false);
  rt->SetSizeDelta(size);
  return rt;
}

// A scroll view whose content is moved 7 units a frame, back to the top every 9,000 units.
struct Scroller {
  Ref<RectTransform> view, content;
  Ref<ScrollRect> scroll;
  float y = 0.0f;
  explicit Scroller(Transform* root) {
    view = Rect("View", root, Vector2(300, 600));
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = Rect("Content", view.get(), Vector2(0, 600));
    content->SetPivot(Vector2(0.5f, 1.0f));
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
  }
  void Step() {
    y += 7.0f;
    if (y > 9000.0f) y = 0.0f;
    content->SetAnchoredPosition(Vector2(0, y));
  }
};

void BM_TableViewScroll(benchmark::State& state) {
  Application::ResetForTests();
  auto root = Rect("Root", nullptr, Vector2(1080, 1920));
  root->gameObject()->AddComponent<Canvas>();

  Scroller plain(root.get());
  Scroller table(root.get());
  auto cellTemplate = Rect("Cell", root.get(), Vector2(300, 80));
  cellTemplate->gameObject()->AddComponent<Image>();
  cellTemplate->gameObject()->AddComponent<TableViewCell>();
  cellTemplate->gameObject()->SetActive(false);
  auto tv = table.view->gameObject()->AddComponent<TableView>();
  int64_t filled = 0;
  tv->Init([](Internal_TableView&) { return 1000; }, [](Internal_TableView&, int32_t i) { return 60.0f + (i % 5) * 10.0f; },
           [&](Internal_TableView& v, int32_t i) -> TableViewCell* {
             if (TableViewCell* reused = v.DequeueReusabelCell(i)) return reused;
             return Instantiate(cellTemplate->gameObject())->GetComponent<TableViewCell>().get();
           },
           [&](TableViewCell*, int32_t i) { filled += i; });
  tv->ReloadData(ReloadType::Keep);

  // Warm up over a whole pass, so every pool and list has its size.
  for (int i = 0; i < 1400; ++i) {
    plain.Step();
    table.Step();
    Application::Tick(1.0f / 60.0f);
  }

  bench::Interleaved timing;
  uint64_t allocations = 0;
  for (auto _ : state) {
    timing.Round(
        [&] {
          plain.Step();
          Application::Tick(1.0f / 60.0f);
        },
        [&] {
          allocations += bench::AllocationsOf([&] {
            table.Step();
            Application::Tick(1.0f / 60.0f);
          });
        });
  }
  benchmark::DoNotOptimize(filled);
  timing.Report(state, "plain_scroll_frame", bench::kDrawnFrameSeconds);
  const double perFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] = perFrame;
  state.counters["live_cells"] = tv->MaxVisibleIndex() - tv->MinVisibleIndex() + 1;
  bench::PrintGoal("table view scroll: heap allocations per warm frame", perFrame, "", 0.01);
  Application::ResetForTests();
}
BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(3000));

}  // namespace

BENCHMARK_MAIN();
