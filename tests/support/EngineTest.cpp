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
// per process, so a crash cannot leave them behind for good. Test processes start side by side and sweep
// the same folders: a sweeper first renames a folder to one of its own, so exactly one takes it and its old
// name is gone at once, never seen half-removed; a renamed folder whose sweeper died goes at a later sweep.
void SweepFoldersOfDeadProcesses() {
  static bool swept = false;
  if (swept) return;
  swept = true;
  const std::string sweptMark = ".swept-";
  auto isPid = [](const std::string& digits) {
    return !digits.empty() && digits.size() < 10 && digits.find_first_not_of("0123456789") == std::string::npos;
  };
  auto dead = [](const std::string& digits) {
    pid_t pid = static_cast<pid_t>(std::stol(digits));
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
  };
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(kTestRootPrefix, 0) != 0) continue;
    std::string rest = name.substr(sizeof(kTestRootPrefix) - 1);
    std::error_code removeError;
    if (size_t mark = rest.find(sweptMark); mark != std::string::npos) {
      std::string sweeper = rest.substr(mark + sweptMark.size());
      if (isPid(rest.substr(0, mark)) && isPid(sweeper) && dead(sweeper)) std::filesystem::remove_all(it->path(), removeError);
      continue;
    }
    if (!isPid(rest) || !dead(rest)) continue;
    const std::filesystem::path taken = it->path().string() + sweptMark + std::to_string(::getpid());
    std::filesystem::rename(it->path(), taken, removeError);
    if (!removeError) std::filesystem::remove_all(taken, removeError);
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
