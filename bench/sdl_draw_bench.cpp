// One drawn frame of the busiest board (layout 27) with a message box on top: the engine's draw list
// built from the scene and turned into pixels by the SDL back end's software renderer off-screen, as a
// share of a 16.7 ms frame, interleaved with SDL drawing the same triangles in one untextured call (the
// raw library cost); and the heap allocations of building the list once the frame is warm. Then the same
// board with every shipped effect that has particles playing over it: the frame's share of 16.7 ms, and the
// heap allocations of a warm frame's particle updates.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "SdlRawGeometry.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"

namespace {

constexpr int32_t kBusiestLayout = 27;
constexpr int kWidth = 720, kHeight = 1280;

// The busiest board under a camera with a message box on top, and an off-screen software renderer; false
// (the state skipped) when something is missing.
struct BoardScene {
  std::unique_ptr<MatchGame::MatchGameMain> board;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~BoardScene() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    board.reset();
    engine::Application::ResetForTests();
  }
};

bool MakeBoardScene(benchmark::State& state, BoardScene& scene) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  engine::Resources::SetOverlay(HALVORY_ART_DIR);
  engine::Random::InitState(11);
  engine::Camera::SetScreenSize(kWidth, kHeight);
  engine::Screen::SetResolution(kWidth, kHeight);
  auto layout = MatchGame::GameResWrapper::GetLayoutData(kBusiestLayout);
  if (!layout) {
    state.SkipWithError("layout missing");
    return false;
  }
  scene.board = std::make_unique<MatchGame::MatchGameMain>();
  auto& board = scene.board;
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

  scene.surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  scene.renderer = scene.surface ? SDL_CreateSoftwareRenderer(scene.surface) : nullptr;
  if (!scene.renderer) {
    state.SkipWithError(SDL_GetError());
    return false;
  }
  return true;
}

void BM_DrawBusiestBoardWithAWindow(benchmark::State& state) {
  BoardScene scene;
  if (!MakeBoardScene(state, scene)) return;
  SDL_Renderer* renderer = scene.renderer;
  engine::DrawList list;
  {
    engine::SdlRenderer drawer(renderer);
    for (int i = 0; i < 30; ++i) {  // warm: layout, glyphs, textures and buffers reach their sizes
      engine::Application::Tick(1.0f / 60.0f);
      list.Build();
      drawer.Render(list);
    }
    auto raw = [&] { bench::DrawRawGeometry(renderer, list); };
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
}
BENCHMARK(BM_DrawBusiestBoardWithAWindow)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(300));

void BM_DrawBusiestBoardWithEveryEffect(benchmark::State& state) {
  BoardScene scene;
  if (!MakeBoardScene(state, scene)) return;
  engine::ParticleSystem::SetLooksSimulated(true);
  // Every shipped effect with particles, over the board's cells, kept playing.
  const auto& layout = scene.board->Layout();
  int effects = 0;
  for (const char* folder : {"Prefabs/MatchEffect", "Prefabs/Match"}) {
    for (auto& file : std::filesystem::directory_iterator(std::filesystem::path(HALVORY_ASSETS_DIR) / folder)) {
      std::string name = file.path().filename().string();
      if (name.size() < 12 || name.substr(name.size() - 12) != ".prefab.json") continue;
      auto prefab = engine::Resources::Load<engine::Prefab>(std::string(folder) + "/" + name.substr(0, name.size() - 12));
      if (!prefab) continue;
      const float x = static_cast<float>(layout.x_min + effects % (layout.x_max - layout.x_min + 1));
      const float y = static_cast<float>(layout.y_min + (effects / (layout.x_max - layout.x_min + 1)) % (layout.y_max - layout.y_min + 1));
      auto go = engine::Instantiate(prefab, engine::Vector3(x, y, 0.0f), engine::Quaternion::identity());
      auto systems = go->GetComponentsInChildren<engine::ParticleSystem>(true);
      if (systems.empty()) {
        engine::Destroy(go.get());
        continue;
      }
      for (auto& ps : systems) {
        ps->main.loop = true;
        ps->main.duration = std::max(ps->main.duration, 0.6f);
        ps->Play();
      }
      ++effects;
    }
  }
  engine::DrawList list;
  {
    engine::SdlRenderer drawer(scene.renderer);
    for (int i = 0; i < 60; ++i) {  // warm: every system reaches its steady count
      engine::Application::Tick(1.0f / 60.0f);
      list.Build();
      drawer.Render(list);
    }
    auto raw = [&] { bench::DrawRawGeometry(scene.renderer, list); };
    bench::Interleaved timing;
    std::vector<double> allocs;
    for (auto _ : state) {
      timing.Round(raw, [&] {
        allocs.push_back(static_cast<double>(bench::AllocationsOf([] { engine::Application::Tick(1.0f / 60.0f); })));
        list.Build();
        drawer.Render(list);
      });
    }
    timing.Report(state, "raw_sdl_geometry", bench::kDrawnFrameSeconds);
    size_t particles = 0;
    for (auto* entry : engine::ui_detail::Registered<engine::ParticleSystem>::All()) particles += entry->self()->looks().size();
    std::printf("effects %d, particles %zu, vertices %zu\n", effects, particles, list.vertices().size());
    std::printf("ratio to raw SDL geometry of the same triangles: min %.2f median %.2f\n", timing.MinRatio(),
                timing.MedianRatio());
    bench::PrintGoal("frame of layout 27 with every effect playing, share of 16.7 ms",
                     timing.MedianSeconds() / bench::kDrawnFrameSeconds, "", 1.0);
    bench::PrintGoal("heap allocations of a warm frame's tick with every effect playing (median)",
                     bench::Interleaved::Median(allocs), "", 0.5);
  }
  engine::ParticleSystem::SetLooksSimulated(false);
}
BENCHMARK(BM_DrawBusiestBoardWithEveryEffect)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(300));

}  // namespace

BENCHMARK_MAIN();
