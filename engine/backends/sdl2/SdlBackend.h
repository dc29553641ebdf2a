// The desktop back end: a window drawn from the engine's draw list, mouse, touch and keys as engine
// input, window size as the screen, sound through SDL_mixer, frames paced at the target rate.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/headless/HeadlessBackend.h"

namespace engine {

struct SdlOptions {
  HeadlessOptions run;   // frame and time limits; fps 0 follows the target frame rate
  int32_t width = 720;   // window size in pixels
  int32_t height = 1280;
  bool labels = false;   // names on sprites drawn without art
  std::string title = "Game";  // the app names its window
};

class SdlBackend {
 public:
  SdlBackend();
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // True when a display is named (DISPLAY or WAYLAND_DISPLAY).
  static bool DisplayPresent();
  // Opens the window and sets the engine's screen to it; false (with the reason logged) when SDL
  // video cannot start, and then nothing is left open.
  bool Open(const SdlOptions& options);
  // Runs frames until a limit, a quit request, the window's close or SIGINT/SIGTERM; then shuts
  // the app down (quit notifications, saves) and closes the window. Returns the frames run.
  int64_t Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
