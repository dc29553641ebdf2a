// Building the largest shipped room and buying every node in turn, per node as a share of a logic frame,
// in interleaved rounds with the save-side bookkeeping of the same purchases (RoomData alone) as the baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "BenchTiming.h"
#include "LargestRoom.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"

namespace {

// A set but empty HALVORY_ASSETS counts as unset, so the path built into the program is used for
// it too.
std::string AssetsDir() {
  const char* env = std::getenv("HALVORY_ASSETS");
  return (env && *env) ? env : HALVORY_ASSETS_DIR;
}

// Drops the room's save entry so that the next UnLockRoom starts from a room with nothing bought.
// The check lets it run when the room has no entry yet.
void ForgetRoom(int32_t roomId) {
  auto& rooms = RoomSave::Home().Rooms();
  if (rooms.ContainsKey(roomId)) rooms.Remove(roomId);
}

void BM_BuildRoomAndBuyEveryNode(benchmark::State& state) {
  // The process id keeps two runs at the same time out of each other's save folder. Clearing it
  // first removes what an earlier process with the same id may have left.
  auto dir = std::filesystem::temp_directory_path() / ("halvory-room-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(dir.string());
  engine::Resources::SetRoot(AssetsDir());
  // Both log outputs get sinks that drop the text, so printing adds nothing to either timed side.
  engine::Debug::SetOutput([](engine::LogType, const std::string&) {});
  QuenlowSDK::DebugUtil::SetSink([](QuenlowSDK::DebugLogLevel, const std::string&) {});
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
  HomeDataConfigManager::Instance()->InitConfigs();
  auto camera = engine::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>();
  auto* rooms = RoomManager::Instance();
  rooms->InitStorage();
  const int32_t roomId = bench::LargestRoom();
  size_t nodes = 0;
  bench::Interleaved timing;
  for (auto _ : state) {
    // The baseline comes first, the measured work second. Both begin with the same four calls, so
    // the cost of resetting the room is part of both times and of their ratio.
    timing.Round(
        [&] {
          ForgetRoom(roomId);
          rooms->Release();
          rooms->InitStorage();
          rooms->UnLockRoom(roomId);
          RoomData data(roomId);
          for (const auto& row : data.NodeConfigs()) data.BuyNode(row->id);
        },
        [&] {
          ForgetRoom(roomId);
          rooms->Release();
          rooms->InitStorage();
          rooms->UnLockRoom(roomId);
          Room* room = rooms->GetRoom(roomId);
          room->InitGraphic();
          nodes = room->Data()->NodeConfigs().size();
          for (const auto& row : room->Data()->NodeConfigs()) room->BuyNode(row->id);
          // Runs inside the timed part, so tearing the graphics down counts as part of the
          // measured time.
          room->ClearGraphic();
        });
  }
  // A median round of 30 ms over 60 nodes gives 0.5 ms a node, printed as about 1.5 % of the logic
  // frame. With no nodes the result is 0 instead of a division by zero.
  const double perNode = nodes ? timing.MedianSeconds() / static_cast<double>(nodes) : 0.0;
  timing.Report(state, "room_data_only", bench::kLogicFrameSeconds);
  std::printf("Room %d, %zu nodes: build and buy every node min %.3f ms, median %.3f ms; %.2f x (min) / %.2f x "
              "(median) the save bookkeeping alone; %.4f%% of a 33 ms logic frame per node\n",
              roomId, nodes, timing.MinSeconds() * 1e3, timing.MedianSeconds() * 1e3, timing.MinRatio(),
              timing.MedianRatio(), perNode / bench::kLogicFrameSeconds * 100.0);
  engine::Application::ResetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildRoomAndBuyEveryNode)->Iterations(bench::Rounds(30))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
