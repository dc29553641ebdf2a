// A rocket, a bomb and a fly set off by taps served in the same logic frame, on the busiest shipped layout:
// that frame, and the frames of their flight and blasts after it, as a share of the 33 ms logic frame. The
// firing frame is interleaved with a frame of the same layout left alone. Each round builds and tears down
// a board of its own: the heap and the time a board takes, early rounds against late ones, stay flat.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "match3/BoardBlock.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"

namespace {


constexpr int32_t kBusiestLayout = 27;  // 99 cells and the most placed obstacles of assets/Configs/LevelLayout
constexpr int kFlightFrames = 30;       // long enough for the rocket's 21 steps and the bomb's 10

std::unique_ptr<MatchGame::MatchGameMain> MakeBoard(const MatchGame::MatchLayoutJson& layout) {
  auto main = std::make_unique<MatchGame::MatchGameMain>();
  main->Factory().MakeViews = true;
  main->BuildBoard(layout);
  auto* goals = MatchGame::GoalStepManager::Instance();
  goals->Init(main->Layout());
  // The in-level window's target icons, above the board: pieces counted for a target fly there.
  const engine::Vector3 icon(static_cast<float>(layout.x_min + layout.x_max) * 0.5f, static_cast<float>(layout.y_max + 3), 0.0f);
  for (const auto& [bt, count] : main->Layout().level_target) goals->RegisterFlyToPos(static_cast<BlockType>(bt), icon);
  return main;
}

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Puts a special on the first cells of the board whose top piece is a colour piece; the cells tapped later.
std::vector<std::pair<int32_t, int32_t>> PlaceSpecials(MatchGame::MatchGameMain& main) {
  const BlockType kinds[] = {BlockType::Rocket, BlockType::Bomb, BlockType::Fly};
  std::vector<std::pair<int32_t, int32_t>> cells;
  size_t next = 0;
  // Spread over the board: one special every third column.
  for (int32_t x = main.xMin(); x <= main.xMax() && next < 3; x += 3)
    for (int32_t y = main.yMin() + 2; y <= main.yMax() && next < 3; ++y) {
      MatchGame::BoardBlock* bb = main.GetBlock(x, y);
      if (!bb || bb->IsHole) continue;
      MatchGame::GameBaseObject* top = bb->GetFilledObjectFromTop();
      if (!top || !MatchGame::ConstData::IsMatchItem(top->ObjectType)) continue;
      main.ReleaseObject(top);
      MatchGame::MatchDataInBlockJson data;
      data.data_content = static_cast<int32_t>(kinds[next]);
      main.Factory().GetGameObject(data.data_content, x, y, data, MatchGame::GameBaseObjectAppearState::Hold);
      cells.emplace_back(x, y);
      ++next;
      break;
    }
  return cells;
}

void BM_RocketBombAndFlyInOneFrame(benchmark::State& state) {
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  engine::Random::InitState(5);
  auto layout = MatchGame::GameResWrapper::GetLayoutData(kBusiestLayout);
  if (!layout) {
    state.SkipWithError("layout missing");
    return;
  }
  layout->max_step = 1 << 30;
  auto idle = MakeBoard(*layout);
  for (int i = 0; i < 60; ++i) idle->GameUpdate();
  bench::Interleaved firing;
  std::vector<double> flight;
  std::vector<double> allocs;
  int64_t misses = 0;
  std::vector<double> boardSeconds, heap;  // per round: the whole board's life, and the heap after it went
  for (auto _ : state) {
    state.PauseTiming();
    const auto boardStart = std::chrono::steady_clock::now();
    auto board = MakeBoard(*layout);
    auto cells = PlaceSpecials(*board);
    if (cells.size() != 3) {
      state.SkipWithError("no room for the three specials");
      return;
    }
    for (int i = 0; i < 3; ++i) board->GameUpdate();  // settled: the specials are Normal
    for (auto [x, y] : cells) board->SimClick(x, y);
    state.ResumeTiming();
    double alloc = 0;
    firing.Round([&] { idle->GameUpdate(); },
                 [&] { alloc = static_cast<double>(bench::AllocationsOf([&] { board->GameUpdate(); })); });
    allocs.push_back(alloc);
    for (int f = 0; f < kFlightFrames; ++f) flight.push_back(bench::SecondsOf([&] { board->GameUpdate(); }));
    state.PauseTiming();
    for (auto [x, y] : cells)
      if (auto* top = board->GetBlock(x, y)->GetFilledObjectFromTop(); top && MatchGame::ConstData::IsItem(top->ObjectType))
        ++misses;  // a tap that did not fire
    board.reset();
    engine::Application::Tick(0.0f);  // deferred destroys of the released scene objects
    boardSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - boardStart).count());
    heap.push_back(static_cast<double>(HeapInUse()));
    state.ResumeTiming();
  }
  firing.Report(state, "idle_frame", bench::kLogicFrameSeconds);
  const double flightMedian = bench::Interleaved::Median(flight);
  state.counters["flight_frame_median_us"] = flightMedian * 1e6;
  state.counters["flight_frame_share_median"] = flightMedian / bench::kLogicFrameSeconds;
  state.counters["flight_frame_share_max"] =
      (flight.empty() ? 0.0 : *std::max_element(flight.begin(), flight.end())) / bench::kLogicFrameSeconds;
  state.counters["allocs_firing_frame_median"] = bench::Interleaved::Median(allocs);
  state.counters["taps_not_fired"] = static_cast<double>(misses);
  std::printf("firing frame vs an idle frame: ratio min %.2f median %.2f\n", firing.MinRatio(), firing.MedianRatio());
  bench::PrintGoal("rocket, bomb and fly fire in one logic frame, share of 33 ms", firing.MedianSeconds() / bench::kLogicFrameSeconds,
                   "", 0.05);
  bench::PrintGoal("a frame of their flight and blasts, share of 33 ms", flightMedian / bench::kLogicFrameSeconds, "", 0.05);
  // The first tenth of the rounds against the last tenth (the first round, which loads the templates, left out).
  const size_t tenth = std::max<size_t>(1, boardSeconds.size() / 10);
  if (boardSeconds.size() > 2 * tenth) {
    auto slice = [](const std::vector<double>& v, size_t from, size_t n) {
      return std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + n));
    };
    auto early = slice(boardSeconds, 1, tenth), late = slice(boardSeconds, boardSeconds.size() - tenth, tenth);
    const double timeMin = bench::Interleaved::Min(late) / bench::Interleaved::Min(early);
    const double timeMedian = bench::Interleaved::Median(late) / bench::Interleaved::Median(early);
    auto earlyHeap = slice(heap, 1, tenth), lateHeap = slice(heap, heap.size() - tenth, tenth);
    const double heapMin = bench::Interleaved::Min(lateHeap) / bench::Interleaved::Min(earlyHeap);
    const double heapMedian = bench::Interleaved::Median(lateHeap) / bench::Interleaved::Median(earlyHeap);
    std::printf("%zu boards built and torn down: time a board, last %zu over first %zu: ratio min %.2f median %.2f "
                "(%.1f ms then %.1f ms); heap after a board: ratio min %.3f median %.3f (%.1f MB then %.1f MB)\n",
                boardSeconds.size(), tenth, tenth, timeMin, timeMedian, bench::Interleaved::Median(early) * 1e3,
                bench::Interleaved::Median(late) * 1e3, heapMin, heapMedian, bench::Interleaved::Median(earlyHeap) / 1e6,
                bench::Interleaved::Median(lateHeap) / 1e6);
    state.counters["board_time_ratio_median_late_vs_early"] = timeMedian;
    state.counters["heap_ratio_median_late_vs_early"] = heapMedian;
    bench::PrintGoal("time a board, late rounds over early ones (median ratio)", timeMedian, "x", 1.1);
    bench::PrintGoal("heap after a board, late rounds over early ones (median ratio)", heapMedian, "x", 1.05);
  }
  idle.reset();
  engine::Application::ResetForTests();
}
BENCHMARK(BM_RocketBombAndFlyInOneFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(300));

}  // namespace

BENCHMARK_MAIN();
