// halvory: parses the options, prepares the engine and runs the game on the headless back end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>

#include "app/MyMain.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "sdk/util/DebugUtil.h"

namespace {

// Built from Scenes/Boot.scene.json under the assets folder.
constexpr const char* kFirstScene = "Boot";

void Usage() {
  std::cout << "usage: halvory [--frames N] [--seconds S] [--fps F] [--data-dir DIR] [--seed N]\n"
               "Runs the game headless. Without --frames or --seconds it runs until interrupted.\n";
}

// Lines may come from the SDK's worker thread too; one at a time keeps them whole.
void WriteLogLine(const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::cout << line << std::endl;
}

bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
  MyMain::ApplyIdentity();
  engine::HeadlessOptions options;
  std::string dataDir;
  bool seeded = false;
  int32_t seed = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    }
    if (i + 1 >= argc) {
      std::cerr << "halvory: " << arg << " needs a value\n";
      Usage();
      return 2;
    }
    const char* value = argv[++i];
    double number = 0;
    bool numeric = ParseNumber(value, number);
    if (arg == "--frames" && numeric && number >= 0) {
      options.frames = static_cast<int64_t>(number);
    } else if (arg == "--seconds" && numeric && number >= 0) {
      options.seconds = number;
    } else if (arg == "--fps" && numeric && number > 0) {
      options.fps = static_cast<float>(number);
    } else if (arg == "--seed" && numeric) {
      seeded = true;
      seed = static_cast<int32_t>(number);
    } else if (arg == "--data-dir") {
      dataDir = value;
    } else {
      std::cerr << "halvory: bad option " << arg << " " << value << "\n";
      Usage();
      return 2;
    }
  }

  const char* assets = std::getenv("HALVORY_ASSETS");
  std::string assetsDir = (assets && *assets) ? assets : HALVORY_ASSETS_DIR;
  engine::Application::SetStreamingAssetsPath(assetsDir);
  engine::Application::SetDataPath(assetsDir);
  if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
  if (seeded) engine::Random::InitState(seed);

  engine::SceneManager::sceneLoaded().Add([](engine::Scene scene, engine::LoadSceneMode) {
    std::cout << "scene: " << scene.name() << std::endl;
  });
  // The desktop build prints the game's log: the engine's lines and the SDK debug log go to one
  // output, marked the same way, so they read in the order they happened.
  engine::Debug::SetOutput([](engine::LogType, const std::string& line) { WriteLogLine(line); });
  QuenlowSDK::DebugUtil::SetSink([](QuenlowSDK::DebugLogLevel level, const std::string& line) {
    static const engine::LogType types[] = {engine::LogType::Log, engine::LogType::Warning, engine::LogType::Error};
    WriteLogLine(std::string("[") + engine::LogTypeName(types[static_cast<int>(level)]) + "] " + line);
  });
  if (!engine::SceneManager::LoadScene(kFirstScene)) {
    std::cerr << "halvory: cannot load the first scene\n";
    return 1;
  }
  int64_t frames = engine::HeadlessBackend::Run(options);
  std::cout << "frames: " << frames << std::endl;
  return engine::Application::exitCode();
}
