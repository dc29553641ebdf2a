// One drawn frame of the busiest board (layout 27) with a message box on top: the engine's draw list
// built from the scene and turned into pixels by the SDL back end's software renderer off-screen, as a
// share of a 16.7 ms frame, interleaved with SDL drawing the same triangles in one untextured call (the
// raw library cost); and the heap allocations of building the list once the frame is warm.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/UI.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"

namespace {

constexpr int32_t kBusiestLayout = 27;
constexpr int kWidth = 720, kHeight = 1280;

void BM_DrawBusiestBoardWithAWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  engine::Random::InitState(11);
  engine::Camera::SetScreenSize(kWidth, kHeight);
  engine::Screen::SetResolution(kWidth, kHeight);
  auto layout = MatchGame::GameResWrapper::GetLayoutData(kBusiestLayout);
  if (!layout) {
    state.SkipWithError("layout missing");
    return;
  }
  auto board = std::make_unique<MatchGame::MatchGameMain>();
  board->BuildBoard(*layout);
  MatchGame::GoalStepManager::Instance()->Init(board->Layout());
  auto camGo = engine::GameObject::Create("GameCamera");
  auto cam = camGo->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 8.0f;
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  camGo->transform()->SetPosition(engine::Vector3((layout->x_min + layout->x_max) * 0.5f,
                                                  (layout->y_min + layout->y_max) * 0.5f, -10.0f));
  auto rootGo = engine::GameObject::Create("UIRoot");
  rootGo->AddComponent<engine::Canvas>()->SetSortingOrder(100);
  auto scaler = rootGo->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(engine::Vector2(1080, 1920));
  engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/UI/Home/UIMsgBox"), rootGo->transform());

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  engine::DrawList list;
  {
    engine::SdlRenderer drawer(renderer);
    for (int i = 0; i < 30; ++i) {  // warm: layout, glyphs, textures and buffers reach their sizes
      engine::Application::Tick(1.0f / 60.0f);
      list.Build();
      drawer.Render(list);
    }
    auto raw = [&] {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      const auto& v = list.vertices();
      constexpr int stride = static_cast<int>(sizeof(engine::DrawVertex));
      SDL_RenderGeometryRaw(renderer, nullptr, &v[0].position.x, stride, reinterpret_cast<const SDL_Color*>(&v[0].color),
                            stride, &v[0].uv.x, stride, static_cast<int>(v.size()), nullptr, 0, 0);
    };
    bench::Interleaved timing, building;
    std::vector<double> allocs;
    for (auto _ : state) {
      timing.Round(raw, [&] {
        building.Sample([&] { allocs.push_back(static_cast<double>(bench::AllocationsOf([&] { list.Build(); }))); });
        drawer.Render(list);
      });
    }
    timing.Report(state, "raw_sdl_geometry", bench::kDrawnFrameSeconds);
    double share = timing.MedianSeconds() / bench::kDrawnFrameSeconds;
    double buildShare = building.MedianSeconds() / bench::kDrawnFrameSeconds;
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
    state.counters["commands"] = static_cast<double>(list.commands().size());
    state.counters["build_share_median"] = buildShare;
    state.counters["build_allocs_median"] = bench::Interleaved::Median(allocs);
    std::printf("ratio to raw SDL geometry of the same triangles: min %.2f median %.2f\n", timing.MinRatio(),
                timing.MedianRatio());
    std::printf("vertices %zu, commands %zu, draw-list build median %.1f us\n", list.vertices().size(),
                list.commands().size(), building.MedianSeconds() * 1e6);
    // The software renderer is the slowest SDL has (no GPU, as under Xvfb): the frame must fit at 60 Hz there.
    bench::PrintGoal("frame of layout 27 with a window, list and software pixels, share of 16.7 ms", share, "", 1.0);
    bench::PrintGoal("building the draw list alone, share of 16.7 ms", buildShare, "", 0.05);
    bench::PrintGoal("heap allocations building a warm frame's list (median)", bench::Interleaved::Median(allocs), "", 0.5);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  board.reset();
  engine::Application::ResetForTests();
}
BENCHMARK(BM_DrawBusiestBoardWithAWindow)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
