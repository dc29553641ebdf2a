// The daily log file and the log filter chain.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "framework/core/Log.h"
#include "support/EngineTest.h"

namespace {

// Checks that Log appends formatted entries to a file named after the local day, and that QLLog
// components chain themselves in front of the engine's log handler. The file test pins zone and
// clock first, then compares the entire file text. The two filter tests work on the shared
// engine::Debug::logger(): each puts a stack-local Collector at the end of the chain, adds QLLog
// components on top, destroys them again, and sets the handler to nullptr before the Collector
// goes out of scope.
class LogFileTest : public engine::testing::EngineTest {};

// A file that cannot be opened reads as an empty string, so a missing log shows up as a text
// mismatch rather than an error here.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(LogFileTest, DailyFileInPersistentFolder) {
  clock->SetZone("Europe/Berlin");
  // 16:05:09 local time must appear as 4:05:09 PM in the entries, and the file name uses the same
  // date without zero padding.
  clock->SetUtcMs(engine::WallClock::LocalToUtcMs(engine::WallClock::FromDateTime(2024, 3, 7, 16, 5, 9)));
  auto go = engine::GameObject::Create("log");
  auto log = go->AddComponent<Log>();
  log->LogMessageReceived("first", "stack ", engine::LogType::Warning);
  log->LogMessageReceived("second", "", engine::LogType::Error);
  std::string file = engine::Application::persistentDataPath() + "/Logs/2024_3_7.txt";
  ASSERT_EQ(Log::TodayFileName(), file);
  // The stack text goes before the message ("stack " + "first"), a blank line ends each entry, and
  // the second call appends instead of overwriting.
  EXPECT_EQ(ReadAll(file), "3/7/2024 4:05:09 PM - Warning - stack first\n\n3/7/2024 4:05:09 PM - Error - second\n\n");
  // A write that cannot happen is reported, not thrown.
  EXPECT_FALSE(Log::WriteToFile("/proc/no/such/place.txt", "x"));
}

// Keeps only the text that reaches the end of the chain; type and context are dropped.
class Collector : public engine::ILogHandler {
 public:
  std::vector<std::string> lines;
  void LogFormat(engine::LogType, const void*, const std::string& m) override { lines.push_back(m); }
  void LogException(const std::exception& e, const void*) override { lines.push_back(e.what()); }
};

TEST_F(LogFileTest, FilterDropsOneNoiseMessageAndChains) {
  Collector collector;
  engine::Debug::logger().SetLogHandler(&collector);
  auto first = engine::GameObject::Create("a")->AddComponent<QLLog>();
  auto second = engine::GameObject::Create("b")->AddComponent<QLLog>();
  EXPECT_EQ(QLLog::Ins(), second.get());
  engine::Debug::Log("Material Add doesn't have _Stencil property");
  // Contains the dropped text but starts with "x ", so it must pass: the filter does not search
  // for the noise inside longer messages.
  engine::Debug::Log("x Material Add doesn't have _Stencil property");
  second->Log(QLLogOwner::Game, "n={0}", 3);
  EXPECT_EQ(collector.lines, (std::vector<std::string>{"x Material Add doesn't have _Stencil property", "n=3"}));
  // Newest first, so each filter hands the logger back to the one below it until the collector is
  // in charge again.
  engine::DestroyImmediate(second->gameObject());
  engine::DestroyImmediate(first->gameObject());
  EXPECT_EQ(engine::Debug::logger().logHandler(), &collector);
  engine::Debug::logger().SetLogHandler(nullptr);
}

TEST_F(LogFileTest, AFilterDestroyedInsideTheChainIsCutOut) {
  Collector collector;
  engine::Debug::logger().SetLogHandler(&collector);
  auto inner = engine::GameObject::Create("inner")->AddComponent<QLLog>();
  auto outer = engine::GameObject::Create("outer")->AddComponent<QLLog>();
  // The outer filter points at the inner one, which goes first.
  engine::DestroyImmediate(inner->gameObject());
  EXPECT_EQ(QLLog::Ins(), outer.get());
  engine::Debug::Log("still delivered");
  outer->LogError(QLLogOwner::Other, "and {0}", "this");
  EXPECT_EQ(collector.lines, (std::vector<std::string>{"still delivered", "and this"}));
  engine::DestroyImmediate(outer->gameObject());
  // The outer filter was created on top of the inner one, so on its own removal it must restore
  // the collector and not the inner filter that is already gone.
  EXPECT_EQ(engine::Debug::logger().logHandler(), &collector);
  EXPECT_EQ(QLLog::Ins(), nullptr);

  // The outermost going first leaves the one below it in charge.
  auto a = engine::GameObject::Create("a")->AddComponent<QLLog>();
  auto b = engine::GameObject::Create("b")->AddComponent<QLLog>();
  engine::DestroyImmediate(b->gameObject());
  EXPECT_EQ(QLLog::Ins(), a.get());
  EXPECT_EQ(engine::Debug::logger().logHandler(), a.get());
  engine::DestroyImmediate(a->gameObject());
  engine::Debug::logger().SetLogHandler(nullptr);
}

}  // namespace
