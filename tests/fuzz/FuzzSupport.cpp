// Shared set-up of the fuzz targets.
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace fuzzing {

// Gives a fuzz target the same engine state on every run by resetting the engine, then fixing the
// random seed and clock, silencing the log and pointing the data paths at a folder of its own. The
// work sits in the initialiser of a static, so later calls in the process do nothing.
void SetUpOnce() {
  static const bool done = [] {
    engine::Application::ResetForTests();
    engine::Random::InitState(12345);
    auto clock = std::make_shared<engine::ManualClock>();
    clock->SetZone("UTC");
    clock->SetUtcMs(1704067200000);
    engine::WallClock::Set(clock);
    engine::Debug::ResetForTests();
    engine::Debug::SetOutput([](engine::LogType, const std::string&) {});
    // In memory where the machine has it: readers that move damaged values aside commit the store each time.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's folder.
    auto dir = base / ("halvory-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The captureless exit handler needs a static to reach. Built before the handler is
    // registered, it outlives the handler's run.
    static const std::filesystem::path made = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    engine::Application::SetPersistentDataPath((dir / "persistent").string());
    engine::Application::SetTemporaryCachePath((dir / "cache").string());
    engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
    engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
    return true;
  }();
  (void)done;
}

}  // namespace fuzzing
