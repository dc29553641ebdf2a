// One drawn frame of the largest shipped room with every node bought, under the room camera: the engine's
// draw list built from the scene and turned into pixels by the SDL back end's software renderer off-screen,
// as a share of a 16.7 ms frame, interleaved with SDL drawing the same triangles in one untextured call (the
// raw library cost); and the heap allocations of a warm frame (tick and list).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "LargestRoom.h"
#include "SdlRawGeometry.h"
#include "CountingAllocator.h"
#include "engine/assets/Resources.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UI.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"

namespace {

// The camera, the screen and the surface all take this size, so the scene is laid out for the
// pixels it is drawn into.
constexpr int kWidth = 720, kHeight = 1280;

void BM_DrawFullRoom(benchmark::State& state) {
  // Must be set before SDL starts its video part, which reads it then. The dummy driver needs no
  // display, and the last argument replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto dir = std::filesystem::temp_directory_path() / ("halvory-room-draw-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  engine::Resources::SetOverlay(HALVORY_ART_DIR);
  engine::Debug::SetOutput([](engine::LogType, const std::string&) {});
  QuenlowSDK::DebugUtil::SetSink([](QuenlowSDK::DebugLogLevel, const std::string&) {});
  engine::Camera::SetScreenSize(kWidth, kHeight);
  engine::Screen::SetResolution(kWidth, kHeight);
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
  HomeDataConfigManager::Instance()->InitConfigs();
  auto camGo = engine::GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  auto cam = camGo->AddComponent<engine::Camera>();
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  camGo->transform()->SetPosition(engine::Vector3(0.0f, 0.0f, -10.0f));

  auto* rooms = RoomManager::Instance();
  rooms->InitStorage();
  const int32_t roomId = bench::LargestRoom();
  rooms->UnLockRoom(roomId);
  Room* room = rooms->GetRoom(roomId);
  // The graphics are built before the purchases, so each BuyNode acts on a room that is already on
  // the scene. All of this is done before the timed loop, which therefore measures a finished
  // room.
  room->InitGraphic();
  size_t nodes = room->Data()->NodeConfigs().size();
  for (const auto& row : room->Data()->NodeConfigs()) room->BuyNode(row->id);

  // Four bytes a pixel, about 3.7 MB in all. The software renderer draws straight into this
  // memory, so the surface has to outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  // A failed surface leaves the renderer null as well, so one check covers both failures and
  // SDL_GetError tells which call it was.
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
  } else {
    engine::DrawList list;
    // Lives in this inner block so that it is destroyed before SDL_DestroyRenderer is called on
    // the renderer it draws with.
    engine::SdlRenderer drawer(renderer);
    // 120 ticks of 1/60 s make two seconds of game time.
    for (int i = 0; i < 120; ++i) {  // warm: the purchases' tweens end, textures and buffers reach their sizes
      engine::Application::Tick(1.0f / 60.0f);
      list.Build();
      drawer.Render(list);
    }
    // Captures the list by reference, so the baseline draws the triangles of the frame built last
    // and not a fixed copy from the warm-up.
    auto raw = [&] { bench::DrawRawGeometry(renderer, list); };
    bench::Interleaved timing;
    std::vector<double> allocs;
    for (auto _ : state) {
      timing.Round(raw, [&] {
        // The count covers the tick and the list, while the time also includes Render. The vector
        // grows after the count has been taken, so its own allocations are not in the number.
        allocs.push_back(static_cast<double>(bench::AllocationsOf([&] {
          engine::Application::Tick(1.0f / 60.0f);
          list.Build();
        })));
        drawer.Render(list);
      });
    }
    timing.Report(state, "raw_sdl_geometry", bench::kDrawnFrameSeconds);
    // A median frame of 8.35 ms gives 0.5; the goal below allows up to 1.0, a whole drawn frame.
    const double share = timing.MedianSeconds() / bench::kDrawnFrameSeconds;
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
    std::printf("Room %d, %zu nodes bought: vertices %zu, commands %zu\n", roomId, nodes, list.vertices().size(),
                list.commands().size());
    std::printf("ratio to raw SDL geometry of the same triangles: min %.2f median %.2f\n", timing.MinRatio(),
                timing.MedianRatio());
    bench::PrintGoal("frame of the full room, tick, list and software pixels, share of 16.7 ms", share, "", 1.0);
    // Allocations are whole numbers, so with a limit of 0.5 a median of 0 meets the goal and a
    // median of 1 does not.
    bench::PrintGoal("heap allocations of a warm frame's tick and list (median)", bench::Interleaved::Median(allocs), "",
                     0.5);
  }
  // The renderer goes first because it draws into the surface. The failure branch also ends here,
  // where one or both pointers are null.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DrawFullRoom)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(300));

}  // namespace

BENCHMARK_MAIN();
