// The control channel: its lines, refused with one line each, and what they do to the engine's input.
#include <gtest/gtest.h>

#include <time.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/halvory/ControlChannel.h"
#include "apps/halvory/ControlLine.h"
#include "engine/core/Application.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Input.h"
#include "support/NetTest.h"

namespace {

using halvory::ControlCommand;
using halvory::ParseControlLine;

TEST(ControlLineTest, GoodLinesBecomeTheirCommands) {
  auto tap = ParseControlLine("  tap 12.5\t700 \r");
  ASSERT_TRUE(tap.command) << tap.error;
  EXPECT_EQ(tap.command->kind, ControlCommand::Kind::Tap);
  EXPECT_EQ(tap.command->at.x, 12.5f);
  EXPECT_EQ(tap.command->at.y, 700.0f);
  struct Key {
    const char* line;
    engine::KeyCode key;
  };
  for (const Key& k : {Key{"key back", engine::KeyCode::Escape}, Key{"key a", engine::KeyCode::A},
                       Key{"key z", engine::KeyCode::Z}, Key{"key 0", engine::KeyCode::Alpha0},
                       Key{"key 9", engine::KeyCode::Alpha9}, Key{"key backspace", engine::KeyCode::Backspace},
                       Key{"key space", engine::KeyCode::Space}, Key{"key return", engine::KeyCode::Return}}) {
    auto parsed = ParseControlLine(k.line);
    ASSERT_TRUE(parsed.command) << k.line << ": " << parsed.error;
    EXPECT_EQ(parsed.command->key, k.key) << k.line;
  }
  EXPECT_EQ(ParseControlLine("frames 1000000").command->frames, 1000000);
  EXPECT_EQ(ParseControlLine("dump").command->kind, ControlCommand::Kind::Dump);
  EXPECT_EQ(ParseControlLine("stats").command->kind, ControlCommand::Kind::Stats);
  EXPECT_EQ(ParseControlLine("slowest").command->kind, ControlCommand::Kind::Slowest);
  EXPECT_EQ(ParseControlLine("quit").command->kind, ControlCommand::Kind::Quit);
  // A blank line is nothing, and no error.
  auto blank = ParseControlLine(" \t ");
  EXPECT_FALSE(blank.command);
  EXPECT_EQ(blank.error, "");
}

TEST(ControlLineTest, MalformedLinesAreRefusedWithOneReason) {
  struct Case {
    std::string line, error;
  };
  const std::vector<Case> cases = {
      {"jump 1 2", "unknown command jump"},
      {"tap 1", "tap takes 2 values"},
      {"tap 1 2 3", "tap takes 2 values"},
      {"tap -1 2", "tap wants X and Y from 0 to 8192"},
      {"tap 1 8193", "tap wants X and Y from 0 to 8192"},
      {"tap nan 2", "tap wants X and Y from 0 to 8192"},
      {"tap inf 2", "tap wants X and Y from 0 to 8192"},
      {"tap 1x 2", "tap wants X and Y from 0 to 8192"},
      {"key", "key takes 1 value"},
      {"key F1", "unknown key F1"},
      {"key ab", "unknown key ab"},
      {"frames 0", "frames wants a whole number from 1 to 1000000"},
      {"frames 1000001", "frames wants a whole number from 1 to 1000000"},
      {"frames -3", "frames wants a whole number from 1 to 1000000"},
      {"frames 2.5", "frames wants a whole number from 1 to 1000000"},
      {"dump now", "dump takes 0 values"},
      {"stats 5", "stats takes 0 values"},
      {"slowest 3", "slowest takes 0 values"},
      {std::string("tap 1\0 2", 8), "holds a control character"},
      {"tap 1 " + std::string(halvory::kMaxControlLine, '1'), "longer than 1024 bytes"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseControlLine(c.line);
    EXPECT_FALSE(parsed.command) << c.line;
    EXPECT_EQ(parsed.error, c.error) << c.line;
  }
}

class ControlChannelTest : public engine::testing::EngineTest {};

// Lines from a file: a refused one is said with its number, a tap goes down as finger 0 and the left button
// in one frame and up in the next, a key likewise.
TEST_F(ControlChannelTest, LinesFromTheSourceTapAndPressThroughTheInputQueue) {
  const std::string source = dataDir + "/control.txt";
  std::ofstream(source) << "bogus\ntap 100 200\nkey back\n";
  std::vector<std::string> said;
  std::string error;
  ASSERT_TRUE(halvory::ControlChannel::Start(source, [&](const std::string& l) { said.push_back(l); }, error)) << error;
  // The reader thread hands the lines over; they are served at the start of a frame.
  ASSERT_TRUE(engine::testing::RunUntil([] { return engine::Input::touchCount() > 0; }, [this] { RunFrames(1); }));
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_EQ(engine::Input::GetTouch(0).position, engine::Vector2(100, 200));
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_EQ(said, (std::vector<std::string>{"control: line 1 refused: unknown command bogus"}));
  RunFrames(1);
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));

  EXPECT_FALSE(halvory::ControlChannel::Start(dataDir + "/none", nullptr, error));
  EXPECT_NE(error.find("cannot open the control source " + dataDir + "/none"), std::string::npos) << error;
}

// After "frames N" the game runs N frames and holds, saying so; a source that ends while it holds ends the run.
TEST_F(ControlChannelTest, FramesRunThatManyAndHoldUntilTheSourceEnds) {
  std::vector<std::string> said;
  std::string error;
  const std::string source = dataDir + "/empty.txt";
  std::ofstream(source) << "";
  halvory::ControlChannel::Submit("frames 3");
  ASSERT_TRUE(halvory::ControlChannel::Start(source, [&](const std::string& l) { said.push_back(l); }, error));
  int ran = 0;
  for (; ran < 10 && !engine::Application::StopRequested(); ++ran) RunFrames(1);
  // Three frames ran; the fourth held, said so, and ended once the source had ended.
  EXPECT_EQ(ran, 4);
  EXPECT_TRUE(engine::Application::StopRequested());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("control: held ", 0), 0u) << said[0];
}

// "stats" answers the frames run since the last ask with their processor time, a frame that burns 20 ms the
// most of them, and starts counting again.
TEST_F(ControlChannelTest, StatsAnswerTheFramesSinceTheLastAskAndTheirProcessorTime) {
  std::vector<std::string> said;
  std::string error;
  const std::string source = dataDir + "/empty.txt";
  std::ofstream(source) << "";
  ASSERT_TRUE(halvory::ControlChannel::Start(source, [&](const std::string& l) { said.push_back(l); }, error));
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  int frame = 0;
  auto burn = engine::Application::AddLoopHook(engine::LoopPhase::AfterUpdate, [&] {
    if (++frame != 3) return;
    for (const double start = cpu(); cpu() - start < 0.020;) {
    }
  });
  RunFrames(6);
  engine::Application::RemoveLoopHook(engine::LoopPhase::AfterUpdate, burn);
  struct Stats {
    int64_t frames = -1;
    double least = -1, median = -1, most = -1, total = -1;
  };
  auto ask = [&] {
    said.clear();
    halvory::ControlChannel::Submit("stats");
    RunFrames(1);
    Stats st;
    if (said.size() != 1 || said[0].rfind("control: stats ", 0) != 0) return st;
    std::istringstream(said[0].substr(15)) >> st.frames >> st.least >> st.median >> st.most >> st.total;
    return st;
  };
  // Six frames ended before the seventh served the ask: the first serving had none before it.
  const Stats first = ask();
  ASSERT_EQ(first.frames, 6) << (said.empty() ? "" : said[0]);
  EXPECT_GE(first.most, 20.0);
  EXPECT_LT(first.median, 20.0);
  EXPECT_GE(first.least, 0.0);
  EXPECT_LE(first.least, first.median);
  EXPECT_GE(first.total, first.most + 4 * first.least);
  const Stats second = ask();
  EXPECT_EQ(second.frames, 1);
  EXPECT_LT(second.most, 20.0);
  EXPECT_EQ(second.total, second.most);
}

// "slowest" answers the slowest frames since the last "stats", slowest first: the frame, its processor time, the
// screen (the scene it began and ended on when it changed it) and its largest named scopes.
TEST_F(ControlChannelTest, SlowestSaysWhatRanInTheSlowestFrames) {
  std::vector<std::string> said;
  std::string error;
  const std::string source = dataDir + "/empty.txt";
  std::ofstream(source) << "";
  engine::SceneManager::RegisterScene("Quiet", [] { engine::GameObject::Create("Root"); });
  engine::SceneManager::RegisterScene("Busy", [] { engine::GameObject::Create("Root"); });
  ASSERT_TRUE(engine::SceneManager::LoadScene("Quiet"));
  ASSERT_TRUE(halvory::ControlChannel::Start(source, [&](const std::string& l) { said.push_back(l); }, error));
  auto burn = [](double seconds) {
    const double start = engine::FrameProfile::ThreadSeconds();
    while (engine::FrameProfile::ThreadSeconds() - start < seconds) {
    }
  };
  int frame = 0;
  int64_t busiest = -1, changed = -1;
  auto hook = engine::Application::AddLoopHook(engine::LoopPhase::AfterUpdate, [&] {
    ++frame;
    if (frame == 3) {
      busiest = engine::Time::frameCount();
      engine::ProfileScope scope("board build");
      burn(0.030);
    } else if (frame == 5) {
      changed = engine::Time::frameCount();
      engine::SceneManager::LoadScene("Busy");
      burn(0.020);
    }
  });
  RunFrames(7);
  engine::Application::RemoveLoopHook(engine::LoopPhase::AfterUpdate, hook);
  said.clear();
  halvory::ControlChannel::Submit("slowest");
  RunFrames(1);
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said.back(), "control: slowest end");
  auto word = [](const std::string& line, int n) {
    std::istringstream in(line);
    std::string w;
    for (int i = 0; i <= n; ++i) in >> w;
    return w;
  };
  // "control:", "slowest", frame, ms, screen, then the scopes.
  EXPECT_EQ(word(said[0], 2), std::to_string(busiest)) << said[0];
  EXPECT_GE(std::stod(word(said[0], 3)), 30.0) << said[0];
  EXPECT_EQ(word(said[0], 4), "Quiet") << said[0];
  EXPECT_EQ(word(said[0], 5).rfind("\"routines\"=", 0), 0u) << said[0];
  const size_t scope = said[0].find(" \"board build\"=");
  ASSERT_NE(scope, std::string::npos) << said[0];
  EXPECT_GE(std::stod(said[0].substr(scope + 15)), 30.0) << said[0];
  EXPECT_EQ(word(said[1], 2), std::to_string(changed)) << said[1];
  EXPECT_EQ(word(said[1], 4), "Quiet>Busy") << said[1];
  EXPECT_NE(said[1].find(" \"scene build\"="), std::string::npos) << said[1];
  // The stats start the count again.
  halvory::ControlChannel::Submit("stats");
  RunFrames(1);
  said.clear();
  halvory::ControlChannel::Submit("slowest");
  RunFrames(1);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said.back(), "control: slowest end");
}

}  // namespace
