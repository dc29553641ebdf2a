// Fixture for network tests: frames run until loopback I/O has answered, within a bounded deadline.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "support/EngineTest.h"

namespace engine::testing {

// Runs `frame` until `done` holds, giving the loopback threads a moment between frames so the loop does
// not spin; false when `seconds` of wall time pass first (generous: instrumented builds under load are slow).
inline bool RunUntil(const std::function<bool()>& done, const std::function<void()>& frame, double seconds = 60.0) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

class NetTest : public EngineTest {
 protected:
  // Runs frames until the condition holds; false when the deadline passes first.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 60.0) {
    return RunUntil(done, [this] { RunFrames(1); }, seconds);
  }
};

}  // namespace engine::testing
