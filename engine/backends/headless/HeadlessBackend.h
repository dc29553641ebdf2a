// The headless back end: runs the player loop without a window, by frame count, time or until stopped.
#pragma once
#include <cstdint>
#include <functional>

namespace engine {

struct HeadlessOptions {
  int64_t frames = -1;     // stop after this many frames (-1: no limit)
  double seconds = -1;     // stop after this much frame time (-1: no limit)
  float fps = 0;           // frame rate; 0 follows Application::targetFrameRate, else 60
  bool paced = false;      // sleep so frames follow the wall clock (the default without limits)
};

class HeadlessBackend {
 public:
  // Runs frames until a limit, a quit request or SIGINT/SIGTERM; then shuts the app down.
  // Returns the number of frames run.
  static int64_t Run(const HeadlessOptions& options);
  // Asks a running loop to stop through the app's quit path (safe from a signal handler).
  static void RequestStop();
};

}  // namespace engine
