// Test fixture: a fresh engine per test, a fixed clock and zone, a private data folder, captured log.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine::testing {

struct LogLine {
  LogType type;
  std::string text;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs frames of the player loop at a fixed step; the test clock advances with them.
  void RunFrames(int count, float dt = 1.0f / 60.0f);
  void RunSeconds(float seconds, float dt = 1.0f / 60.0f);

  bool LogContains(const std::string& text) const;
  size_t CountLog(LogType type) const;

  std::shared_ptr<ManualClock> clock;
  std::string dataDir;
  std::vector<LogLine> log;
};

// The folder under which a test process keeps the data folders of its tests.
std::string TestRootFor(int pid);

// Frames outside a fixture (benchmarks, helpers).
void Tick(int count, float dt, ManualClock* clock = nullptr);

}  // namespace engine::testing
