// The test fixture leaves no data folder behind, whether a test passes or fails.
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildTest.h"
#include "support/EngineTest.h"

namespace engine::testing {
namespace {

class TestFolderTest : public EngineTest {};

// Runs only when asked for by the test below: it writes into its folder and fails.
TEST_F(TestFolderTest, DISABLED_WritesThenFails) {
  std::ofstream(dataDir + "/left-behind.txt") << "x";
  ADD_FAILURE() << "fails on purpose";
}

TEST_F(TestFolderTest, DISABLED_WritesThenPasses) { std::ofstream(dataDir + "/left-behind.txt") << "x"; }

int RunThisProgram(const std::string& filter, int* childPid) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
    engine::testing::ExecThisTest("engine_tests", filter);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  *childPid = pid;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TestFolderTest, EachProcessFolderIsRemovedAfterPassAndFailure) {
  struct Case {
    const char* test;
    int exitCode;
  } cases[] = {{"TestFolderTest.DISABLED_WritesThenFails", 1}, {"TestFolderTest.DISABLED_WritesThenPasses", 0}};
  for (const auto& c : cases) {
    int pid = 0;
    EXPECT_EQ(RunThisProgram(c.test, &pid), c.exitCode) << c.test;
    EXPECT_FALSE(std::filesystem::exists(TestRootFor(pid))) << c.test;
  }
}

TEST_F(TestFolderTest, FoldersOfDeadProcessesAreSwept) {
  // A process that dies without its tear-down leaves its folder; the next test process sweeps it.
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  std::filesystem::create_directories(TestRootFor(dead) + "/Some.Test");
  int pid = 0;
  EXPECT_EQ(RunThisProgram("TestFolderTest.DISABLED_WritesThenPasses", &pid), 0);
  EXPECT_FALSE(std::filesystem::exists(TestRootFor(dead)));
}

}  // namespace
}  // namespace engine::testing
