// halvory: parses the options, prepares the engine and runs the game in a window or headless.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>

#include "app/DataFolderLock.h"
#include "app/FolderInUseNotice.h"
#include "app/MyMain.h"
#include "apps/halvory/ControlChannel.h"
#include "apps/halvory/Options.h"
#include "engine/assets/Resources.h"
#include "engine/backends/headless/HeadlessBackend.h"
#ifdef HALVORY_SDL2
#include "engine/backends/sdl2/SdlBackend.h"
#endif
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "sdk/platform/SystemInfomation.h"
#include "sdk/util/DebugUtil.h"
#include "services/PrivacyModel.h"

namespace {

// Built from Scenes/Boot.scene.json under the assets folder.
constexpr const char* kFirstScene = "Boot";

// Lines may come from the SDK's worker thread too; one at a time keeps them whole.
void WriteLogLine(const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::cout << line << std::endl;
}

// Ctrl-C and SIGTERM end the run cleanly at the end of the frame; slow loads inside it give up.
extern "C" void StopOnSignal(int) { engine::Application::RequestStop(); }

}  // namespace

int main(int argc, char** argv) {
  MyMain::ApplyIdentity();
  auto parsed = halvory::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::cerr << parsed.error << "\n" << halvory::UsageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << halvory::UsageText();
    return 0;
  }
  const halvory::Options& options = parsed.options;
  // From before the first load, so a stop asked during it is honoured too; the window library is told to
  // leave the two signals to us, or it would hold them until the frame's events are read.
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);

  const char* assets = std::getenv("HALVORY_ASSETS");
  std::string assetsDir = (assets && *assets) ? assets : HALVORY_ASSETS_DIR;
  engine::Application::SetStreamingAssetsPath(assetsDir);
  engine::Application::SetDataPath(assetsDir);
  // The art drawn at build time; without it sprites show their placeholder shapes.
  const char* art = std::getenv("HALVORY_ART");
  engine::Resources::SetOverlay((art && *art) ? art : HALVORY_ART_DIR);
  // The sounds made at build time; without them the game plays silently.
  const char* audio = std::getenv("HALVORY_AUDIO");
  engine::Resources::AddOverlay((audio && *audio) ? audio : HALVORY_AUDIO_DIR);
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  if (options.seed) engine::Random::InitState(*options.seed);
  // One game at a time keeps a data folder: a second one would read a save the first goes on changing and
  // write its own over it. It is refused before anything in the folder is read or written.
  const std::string& dataFolder = engine::Application::persistentDataPath();
  const bool folderInUse = DataFolderLock::Take(dataFolder) == DataFolderLock::Result::InUse;
  if (folderInUse) {
    std::cerr << DataFolderLock::InUseLine(dataFolder) << std::endl;
#ifndef HALVORY_SDL2
    return FolderInUseNotice::kExitCode;
#else
    if (options.headless || !engine::SdlBackend::DisplayPresent()) return FolderInUseNotice::kExitCode;
#endif
  }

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
  if (!options.control.empty()) {
    std::string error;
    if (!halvory::ControlChannel::Start(options.control, WriteLogLine, error)) {
      std::cerr << "halvory: " << error << "\n";
      return 2;
    }
  }
  // Headless there is nobody to tap the privacy window's button.
  if (options.acceptPrivacy && !folderInUse) PrivacyModel::SetPrivacyAgreed(true);
#ifdef HALVORY_SDL2
  // The window opens before the first scene so that its canvases lay out on the window's size.
  engine::SdlBackend window;
  bool windowed = false;
  if (!options.headless && engine::SdlBackend::DisplayPresent()) {
    engine::SdlOptions sdl;
    sdl.run = options.run;
    sdl.width = options.windowWidth;
    sdl.height = options.windowHeight;
    sdl.labels = options.labels;
    sdl.title = "Halvory";
    windowed = window.Open(sdl);
  }
  // In a window the refused game says so in a notice too; its OK, or closing the window, ends it.
  if (folderInUse) {
    if (windowed && FolderInUseNotice::Show()) window.Run();
    return FolderInUseNotice::kExitCode;
  }
#endif
  // The game's code is loaded: the advertising identifier is asked for once.
  QuenlowSDK::SystemInfomation::OnRuntimeLoad();
  if (!engine::SceneManager::LoadScene(kFirstScene)) {
    if (engine::Application::StopRequested()) return 0;
    std::cerr << "halvory: cannot load the first scene\n";
    return 1;
  }
#ifdef HALVORY_SDL2
  int64_t frames = windowed ? window.Run() : engine::HeadlessBackend::Run(options.run);
#else
  int64_t frames = engine::HeadlessBackend::Run(options.run);
#endif
  std::cout << "frames: " << frames << std::endl;
  return engine::Application::exitCode();
}
