// Shared set-up of the fuzz targets.
#include "FuzzSupport.h"

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace fuzzing {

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
    auto dir = std::filesystem::temp_directory_path() / ("halvory-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath((dir / "persistent").string());
    engine::Application::SetTemporaryCachePath((dir / "cache").string());
    engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
    engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
    return true;
  }();
  (void)done;
}

}  // namespace fuzzing
