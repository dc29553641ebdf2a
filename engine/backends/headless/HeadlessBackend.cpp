// Headless frame loop with signal-driven quit.
#include "engine/backends/headless/HeadlessBackend.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/Application.h"
#include "engine/platform/net/WebRequest.h"

namespace engine {

namespace {
extern "C" void OnStopSignal(int) { Application::RequestStop(); }

float FrameRate(const HeadlessOptions& options) {
  if (options.fps > 0) return options.fps;
  int32_t target = Application::targetFrameRate();
  return target > 0 ? static_cast<float>(target) : 60.0f;
}
}  // namespace

void HeadlessBackend::RequestStop() { Application::RequestStop(); }

int64_t HeadlessBackend::Run(const HeadlessOptions& options) {
  auto previousInt = std::signal(SIGINT, OnStopSignal);
  auto previousTerm = std::signal(SIGTERM, OnStopSignal);
  bool limited = options.frames >= 0 || options.seconds >= 0;
  bool paced = options.paced || !limited;
  int64_t frames = 0;
  double elapsed = 0;
  auto next = std::chrono::steady_clock::now();
  while (true) {
    if (Application::StopRequested()) Application::Quit(0);
    if (Application::IsQuitRequested()) break;
    if (options.frames >= 0 && frames >= options.frames) break;
    if (options.seconds >= 0 && elapsed >= options.seconds - 1e-9) break;
    float dt = 1.0f / FrameRate(options);
    Application::Tick(dt);
    ++frames;
    elapsed += dt;
    // A run as fast as it can still waits for the network: a frame with a request in flight follows the clock.
    if (paced || http::WebRequest::InFlight() > 0) {
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt));
      auto now = std::chrono::steady_clock::now();
      if (next > now)
        std::this_thread::sleep_until(next);
      else
        next = now;  // behind: do not try to catch up
    }
  }
  Application::Shutdown();
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return frames;
}

}  // namespace engine
