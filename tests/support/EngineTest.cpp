// The engine test fixture.
#include "support/EngineTest.h"
#include "support/TestsPath.h"

#include <cerrno>
#include <filesystem>
#include <random>

#include <signal.h>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"

namespace engine::testing {

void Tick(int count, float dt, ManualClock* clock) {
  for (int i = 0; i < count; ++i) {
    if (clock) clock->AdvanceMs(static_cast<int64_t>(dt * 1000.0f + 0.5f));
    Application::Tick(dt);
  }
}

namespace {

const char kTestRootPrefix[] = "halvory-test-";

// Folders of test processes that died before their tear-down (a crash, a kill) are swept once
// per process, so a crash cannot leave them behind for good.
void SweepFoldersOfDeadProcesses() {
  static bool swept = false;
  if (swept) return;
  swept = true;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(kTestRootPrefix, 0) != 0) continue;
    std::string digits = name.substr(sizeof(kTestRootPrefix) - 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    std::filesystem::remove_all(it->path(), removeError);
  }
}

}  // namespace

std::string TestRootFor(int pid) {
  return (std::filesystem::temp_directory_path() / (kTestRootPrefix + std::to_string(pid))).string();
}

std::string TestsPath(const std::string& relative) {
  return (std::filesystem::path(HALVORY_TESTS_DIR) / relative).string();
}

void EngineTest::SetUp() {
  SweepFoldersOfDeadProcesses();
  Application::ResetForTests();
  Random::InitState(12345);
  clock = std::make_shared<ManualClock>();
  clock->SetZone("UTC");
  clock->SetUtcMs(1704067200000);  // 2024-01-01 00:00:00 UTC
  WallClock::Set(clock);
  Debug::ResetForTests();
  Debug::SetOutput([this](LogType type, const std::string& text) { log.push_back({type, text}); });

  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  dataDir = (std::filesystem::path(TestRootFor(::getpid())) / name).string();
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  Application::SetPersistentDataPath(dataDir + "/persistent");
  Application::SetTemporaryCachePath(dataDir + "/cache");
  Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  Application::SetDataPath(HALVORY_ASSETS_DIR);
  Resources::SetOverlay(HALVORY_ART_DIR);
  Resources::AddOverlay(HALVORY_AUDIO_DIR);
}

void EngineTest::TearDown() {
  Application::ResetForTests();
  Debug::ResetForTests();
  WallClock::Reset();
  // The whole per-process folder goes: tear-down runs after a failed assertion too.
  std::error_code ec;
  std::filesystem::remove_all(TestRootFor(::getpid()), ec);
}

void EngineTest::RunFrames(int count, float dt) { Tick(count, dt, clock.get()); }

void EngineTest::RunSeconds(float seconds, float dt) {
  int frames = static_cast<int>(seconds / dt + 0.5f);
  RunFrames(frames, dt);
}

bool EngineTest::LogContains(const std::string& text) const {
  for (auto& l : log)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

size_t EngineTest::CountLog(LogType type) const {
  size_t n = 0;
  for (auto& l : log)
    if (l.type == type) ++n;
  return n;
}

}  // namespace engine::testing
