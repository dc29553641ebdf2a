// A stop asked while a large file is being read (Ctrl-C, SIGTERM) ends the read soon, says nothing about the
// file and does not remember it as broken; the loop then ends at the frame's end.
#include <gtest/gtest.h>

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

// An atlas of many sprites: valid, and slow enough to read that a stop falls inside the read.
std::string LargeAtlas(int sprites) {
  std::string text = "{\"name\": \"Big\", \"sprites\": [";
  for (int i = 0; i < sprites; ++i) text += (i ? ",{\"name\":\"s" : "{\"name\":\"s") + std::to_string(i) + "\",\"rect\":[0,0,8,8]}";
  return text + "]}";
}

// The processor time this thread has used: what a read costs, whatever else the machine runs meanwhile.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A stop asked by a signal handler once this thread has used `seconds` of processor time from now, so that it
// falls a little into the read on a loaded machine too; the handler before is back when it goes.
class StopAfterThreadTime {
 public:
  explicit StopAfterThreadTime(double seconds) {
    struct sigaction action {};
    action.sa_handler = [](int) { Application::RequestStop(); };
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &previous_);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGUSR1;
    armed_ = timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &timer_) == 0;
    itimerspec at{};
    at.it_value.tv_sec = static_cast<time_t>(seconds);
    at.it_value.tv_nsec = std::max(1L, static_cast<long>((seconds - static_cast<double>(at.it_value.tv_sec)) * 1e9));
    if (armed_) armed_ = timer_settime(timer_, 0, &at, nullptr) == 0;
  }
  ~StopAfterThreadTime() {
    timer_delete(timer_);
    sigaction(SIGUSR1, &previous_, nullptr);
  }
  bool armed() const { return armed_; }

 private:
  timer_t timer_{};
  struct sigaction previous_ {};
  bool armed_ = false;
};

class StopWhileLoadingTest : public engine::testing::EngineTest {};

TEST_F(StopWhileLoadingTest, AReadGivesUpSoonAfterAStopAndTheFileIsNotHeldBroken) {
  const std::string text = LargeAtlas(400000);
  double start = ThreadSeconds();
  EXPECT_NO_THROW(ParseJsonText(text));
  const double whole = ThreadSeconds() - start;

  // Asked by a signal handler, as Ctrl-C asks it, a little into the read.
  double cut = 0;
  {
    StopAfterThreadTime stop(whole / 10);
    ASSERT_TRUE(stop.armed());
    start = ThreadSeconds();
    EXPECT_THROW(ParseJsonText(text), nlohmann::json::parse_error);
    cut = ThreadSeconds() - start;
  }
  EXPECT_LT(cut, whole / 2) << "a whole read takes " << whole << " s";
  EXPECT_TRUE(Application::IsQuitRequested());

  // A load cut short is not said, nor remembered as broken for the next run of the loop.
  Resources::SetRoot(dataDir);
  std::filesystem::create_directories(dataDir + "/Atlases");
  std::ofstream(dataDir + "/Atlases/Big.atlas.json") << text;
  log.clear();
  EXPECT_FALSE(Resources::Load<SpriteAtlas>("Atlases/Big"));
  EXPECT_EQ(CountLog(LogType::Error), 0u);
  Application::ResetForTests();
  EXPECT_FALSE(Application::IsQuitRequested());
  Resources::SetRoot(dataDir);
  EXPECT_TRUE(Resources::Load<SpriteAtlas>("Atlases/Big"));
}

// SIGTERM raised inside the third frame's Update, while the loop runs and holds the signal.
struct FrameCounts {
  int updates = 0, lateUpdates = 0;
};
class TerminalInFrame : public Behaviour {
 public:
  void Update() override {
    if (++counts->updates == 3) std::raise(SIGTERM);
  }
  void LateUpdate() override { ++counts->lateUpdates; }
  FrameCounts* counts = nullptr;
};

TEST_F(StopWhileLoadingTest, SigtermEndsTheHeadlessLoopAtTheEndOfItsFrame) {
  FrameCounts counts;  // the loop's shut-down destroys the behaviour
  GameObject::Create("Terminal")->AddComponent<TerminalInFrame>()->counts = &counts;
  HeadlessOptions options;
  options.paced = true;  // free-running frames, as the game runs without limits
  EXPECT_EQ(HeadlessBackend::Run(options), 3);
  EXPECT_EQ(counts.updates, 3);
  EXPECT_EQ(counts.lateUpdates, 3) << "the frame it came in ran to its end";
  EXPECT_EQ(Application::exitCode(), 0);
}

}  // namespace
