// Start-up benchmark: a boot from a clean data folder into the first level, and from a returning player's
// data to home, each in wall time beside the same start-up quitting after its first frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchTiming.h"
#include "app/SceneFsm.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/PrivacyModel.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"

namespace {

namespace fs = std::filesystem;

std::string AssetsDir() {
  const char* env = std::getenv("HALVORY_ASSETS");
  return (env && *env) ? env : HALVORY_ASSETS_DIR;
}

const fs::path& Root() {
  static fs::path root = fs::temp_directory_path() / ("halvory-boot-bench-" + std::to_string(::getpid()));
  return root;
}

void Prepare(const fs::path& data) {
  engine::Application::ResetForTests();
  QuenlowSDK::DebugUtil::SetSink(nullptr);
  QuenlowSDK::Asset::VersionManager::OfflineMode = false;
  engine::Application::SetPersistentDataPath(data.string());
  engine::Application::SetTemporaryCachePath((data / "cache").string());
  engine::Application::SetStreamingAssetsPath(AssetsDir());
  engine::Application::SetDataPath(AssetsDir());
}

// Starts the game from its first scene and runs frames until it settles in `target` (or only one frame).
int StartAndRun(SceneType target, bool firstFrameOnly) {
  PrivacyModel::SetPrivacyAgreed(true);
  engine::SceneManager::LoadScene("Boot");
  int frames = 0;
  constexpr float dt = 1.0f / 60.0f;
  do {
    engine::Application::Tick(dt);
    ++frames;
  } while (!firstFrameOnly && frames < 2000 &&
           !(SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == target &&
             SceneFsm::mInstance->PendingChanges() == 0));
  engine::Application::Shutdown();
  return frames;
}

// A run on a copy of `source` (or an empty folder), made before the clock starts.
fs::path FreshFolder(const char* name, const fs::path* source) {
  fs::path dir = Root() / name;
  fs::remove_all(dir);
  if (source)
    fs::copy(*source, dir, fs::copy_options::recursive);
  else
    fs::create_directories(dir);
  return dir;
}

void RunBoot(benchmark::State& state, SceneType target, const fs::path* source, const char* what) {
  bench::Interleaved timing;
  int frames = 0;
  for (auto _ : state) {
    fs::path base = FreshFolder("baseline", source);
    fs::path run = FreshFolder("run", source);
    timing.Round([&] {
      Prepare(base);
      StartAndRun(target, true);
    },
                 [&] {
                   Prepare(run);
                   frames = StartAndRun(target, false);
                 });
  }
  timing.Report(state, "first_frame_exit", bench::kDrawnFrameSeconds);
  state.counters["frames"] = frames;
  std::printf("%s in %d frames: %.1f ms median; ratio to starting and quitting after the first frame min %.2f, "
              "median %.2f\n",
              what, frames, timing.MedianSeconds() * 1e3, timing.MinRatio(), timing.MedianRatio());
}

void BM_CleanBootToFirstLevel(benchmark::State& state) {
  RunBoot(state, SceneType::MatchGame, nullptr, "Boot from a clean data folder to the first level");
}

// The returning player's folder: a first boot, a passed level, saved and quit.
void BM_ReturningBootToHome(benchmark::State& state) {
  fs::path saved = FreshFolder("returning", nullptr);
  Prepare(saved);
  PrivacyModel::SetPrivacyAgreed(true);
  engine::SceneManager::LoadScene("Boot");
  for (int i = 0; i < 600 && !(SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::MatchGame);
       ++i)
    engine::Application::Tick(1.0f / 60.0f);
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(1);
  storage->SaveToLocal();
  engine::Application::Shutdown();
  engine::Application::ResetForTests();
  RunBoot(state, SceneType::Home, &saved, "Boot from a returning player's data to home");
}

}  // namespace

BENCHMARK(BM_CleanBootToFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(15));
BENCHMARK(BM_ReturningBootToHome)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(15));

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::Application::ResetForTests();
  fs::remove_all(Root());
  return 0;
}
