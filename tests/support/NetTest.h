// Fixture for network tests: frames run until loopback I/O has answered, within a bounded deadline.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "support/EngineTest.h"

namespace engine::testing {

class NetTest : public EngineTest {
 protected:
  // Runs frames until the condition holds; false when the deadline passes first. Between frames the
  // loopback threads get a moment, so the loop does not spin.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 5.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
};

}  // namespace engine::testing
