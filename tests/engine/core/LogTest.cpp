// Tests of the engine log: filtering, the handler chain, failing handlers and the message notification.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

namespace engine_log_test {
// Sends messages and exceptions through Debug and checks what comes out at two ends: the lines
// written to the output and the entries raised to listeners. The fixture collects both, and a
// message reaches them only after the logger's own filter and the current handler have let it
// through. Handlers form a chain by each keeping the one it replaced. Log state is shared by the
// whole process, so every test starts and ends with a reset.
struct CustomFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace engine_log_test

namespace engine {
namespace {

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    Debug::ResetForTests();
    Debug::SetOutput([this](LogType, const std::string& line) { lines.push_back(line); });
    Debug::logMessageReceived().Add([this](const std::string& text, const std::string& stack,
                                           LogType type) { received.emplace_back(text, stack, type); });
  }
  // The output and the listener added in SetUp capture `this`, so they have to be gone before the
  // fixture is destroyed.
  void TearDown() override { Debug::ResetForTests(); }

  std::vector<std::string> lines;
  // Text, stack and type of each raised entry, in order.
  std::vector<std::tuple<std::string, std::string, LogType>> received;
};

// Keeps the handler it replaced and passes on all but one message.
class DropFilter : public ILogHandler {
 public:
  explicit DropFilter(std::string dropped) : dropped_(std::move(dropped)) {
    // Has to be read before the next line installs this filter; the other way round previous_
    // would point to the filter itself, and a passed-on message would recurse without end.
    previous_ = Debug::logger().logHandler();
    Debug::logger().SetLogHandler(this);
  }
  void LogFormat(LogType type, const void* context, const std::string& message) override {
    // Compares the whole message, so "noise and more" gets past a filter for "noise".
    if (message == dropped_) return;
    previous_->LogFormat(type, context, message);
  }
  void LogException(const std::exception& ex, const void* context) override {
    previous_->LogException(ex, context);
  }

 private:
  std::string dropped_;
  // Not owned: the replaced handler must stay alive for as long as this one passes messages on.
  ILogHandler* previous_;
};

class ThrowingHandler : public ILogHandler {
 public:
  void LogFormat(LogType, const void*, const std::string&) override { throw std::runtime_error("format"); }
  // An int does not derive from std::exception, so only a catch-all can stop it.
  void LogException(const std::exception&, const void*) override { throw 42; }
};

// Tests rely on this order, for example for the warning at index 1 and the exception at index 4.
void LogEveryKind() {
  Debug::Log("info");
  Debug::LogWarning("warn");
  Debug::LogError("error");
  Debug::LogAssertion("assert");
  Debug::LogException(std::logic_error("bad"));
}

TEST_F(LogTest, DefaultHandlerWritesAndRaisesEveryKind) {
  LogEveryKind();
  EXPECT_EQ(lines, (std::vector<std::string>{"[Log] info", "[Warning] warn", "[Error] error",
                                             "[Assert] assert", "[Exception] std::logic_error: bad"}));
  ASSERT_EQ(received.size(), 5u);
  EXPECT_EQ(std::get<0>(received[1]), "warn");
  EXPECT_EQ(std::get<2>(received[1]), LogType::Warning);
  EXPECT_EQ(std::get<2>(received[4]), LogType::Exception);
}

TEST_F(LogTest, ExceptionEntryNamesTheDynamicTypeAndCarriesAStack) {
  try {
    throw engine_log_test::CustomFailure("disk full");
  } catch (const std::exception& ex) {
    // Caught through the base class, so the type name in the entry can come only from the object's
    // dynamic type.
    Debug::LogException(ex);
  }
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(std::get<0>(received[0]), "engine_log_test::CustomFailure: disk full");
  EXPECT_FALSE(std::get<1>(received[0]).empty());
  EXPECT_EQ(std::get<2>(received[0]), LogType::Exception);
}

TEST_F(LogTest, DisabledLoggerDropsEverythingBeforeAnyHandler) {
  // Matches none of the messages, so whatever is missing below was stopped by the logger and not
  // by this filter.
  DropFilter filter("never");
  Debug::logger().logEnabled = false;
  LogEveryKind();
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(received.empty());
}

TEST_F(LogTest, FilterTypeDropsLessSevereMessages) {
  // Assert ranks below Error: a filter at Error drops it, and one at Warning lets it through.
  const struct {
    LogType filter;
    std::vector<std::string> kept;
  } cases[] = {
      {LogType::Log, {"info", "warn", "error", "assert", "std::logic_error: bad"}},
      {LogType::Warning, {"warn", "error", "assert", "std::logic_error: bad"}},
      {LogType::Error, {"error", "std::logic_error: bad"}},
      {LogType::Exception, {"std::logic_error: bad"}},
  };
  for (const auto& c : cases) {
    // Each case compares complete lists, so entries of the case before must go.
    received.clear();
    Debug::logger().filterLogType = c.filter;
    LogEveryKind();
    std::vector<std::string> got;
    for (auto& r : received) got.push_back(std::get<0>(r));
    EXPECT_EQ(got, c.kept) << LogTypeName(c.filter);
  }
}

TEST_F(LogTest, ChainedFiltersPassOnAllButTheirMessage) {
  DropFilter first("noise");
  // Wraps the first, so messages pass through `second`, then `first`, then the default handler.
  // "chatter" stops at the outer filter and "noise" at the inner one.
  DropFilter second("chatter");
  Debug::Log("noise");
  Debug::Log("chatter");
  Debug::Log("noise and more");
  Debug::LogException(std::runtime_error("x"));
  EXPECT_EQ(lines, (std::vector<std::string>{"[Log] noise and more", "[Exception] std::runtime_error: x"}));
}

TEST_F(LogTest, FailingHandlersAndListenersNeverReachTheCaller) {
  ThrowingHandler throwing;
  Debug::logger().SetLogHandler(&throwing);
  EXPECT_NO_THROW(Debug::LogError("x"));
  EXPECT_NO_THROW(Debug::LogException(std::runtime_error("y")));
  // A handler that throws is not replaced.
  EXPECT_EQ(Debug::logger().logHandler(), &throwing);

  Debug::logger().SetLogHandler(nullptr);  // the default one again
  Debug::logMessageReceived().Add([](const std::string&, const std::string&, LogType) {
    throw std::runtime_error("listener");
  });
  EXPECT_NO_THROW(Debug::Log("z"));
  // Written in full although the listener throws.
  EXPECT_EQ(lines, std::vector<std::string>{"[Log] z"});
}

TEST_F(LogTest, ListenerThatLogsIsWrittenButNotRaisedAgain) {
  Debug::logMessageReceived().Add([](const std::string& text, const std::string&, LogType) {
    Debug::Log("seen: " + text);
  });
  Debug::Log("a");
  // The outer line is written before listeners hear of it, so it comes first. Raising the nested
  // message too would call this listener again without end.
  EXPECT_EQ(lines, (std::vector<std::string>{"[Log] a", "[Log] seen: a"}));
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(LogTest, WorkerThreadsLogWithoutCorruptingTheOutput) {
  // Being constexpr, kEach can be read in the worker's lambda without a capture.
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([] {
      for (int i = 0; i < kEach; ++i) Debug::LogWarning("worker");
    });
  // The vectors may be read only once all workers have finished.
  for (auto& w : workers) w.join();
  // The fixture's callbacks append without a lock, so 4 * 500 = 2000 entries come out only if the
  // log calls them one at a time.
  EXPECT_EQ(lines.size(), size_t(kThreads * kEach));
  EXPECT_EQ(received.size(), size_t(kThreads * kEach));
}

}  // namespace
}  // namespace engine
