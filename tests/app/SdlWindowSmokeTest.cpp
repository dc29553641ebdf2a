// halvory in a real window under Xvfb: the first frame is drawn, a click is taken, and a stop
// request (the same SDL quit event a window close gives) ends it through the app's quit path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "support/RequestFailureLines.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= rest.size();) {
    size_t end = rest.find(':', start);
    if (end == std::string::npos) end = rest.size();
    if (access((rest.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A child whose stdout (and stderr) come back through a pipe; killed if still running at the end.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string output;

  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env, int keepFd = -1) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      if (keepFd < 0) close(fds[1]);
      for (auto& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid > 0;
  }
  // Reads what is there within the time; false at the end of the output or on timeout.
  bool ReadSome(std::chrono::milliseconds limit) {
    pollfd p{out, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<int64_t>(0, limit.count()))) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(out, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<size_t>(n));
    return true;
  }
  // Reads until `found` holds for the output or the time runs out.
  template <typename Found>
  bool WaitUntil(Found found, std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    while (!found(output)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0 || !ReadSome(left)) return found(output);
    }
    return true;
  }
  bool WaitFor(const std::string& text, std::chrono::seconds limit) {
    return WaitUntil([&](const std::string& o) { return o.find(text) != std::string::npos; }, limit);
  }
  // The exit status once it has ended (-1 when it had to be killed).
  int Wait(std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < end) {
      while (ReadSome(std::chrono::milliseconds(0))) {}  // drain what it printed
      pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        pid = -1;
        while (ReadSome(std::chrono::milliseconds(200))) {}
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(20000);
    }
    return -1;
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGTERM);  // Xvfb removes its lock file on a stop request
      if (Wait(std::chrono::seconds(3)) == -1 && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    if (out >= 0) close(out);
  }
};

TEST(SdlWindowSmokeTest, HalvoryDrawsItsFirstFrameInAWindowTakesAClickAndQuitsCleanly) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X server to open a window on";
  // Xvfb picks a free display and writes its number to the descriptor it is given.
  Child xvfb;
  ASSERT_TRUE(xvfb.Start({"Xvfb", "-displayfd", "1", "-screen", "0", "480x800x24", "-nolisten", "tcp"}, {}));
  // Its warnings share the pipe: the display is the line of digits alone.
  std::string display;
  auto displayLine = [&](const std::string& o) {
    for (size_t start = 0, nl; (nl = o.find('\n', start)) != std::string::npos; start = nl + 1) {
      std::string line = o.substr(start, nl - start);
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        display = ":" + line;
        return true;
      }
    }
    return false;
  };
  if (!xvfb.WaitUntil(displayLine, std::chrono::seconds(60)))
    GTEST_SKIP() << "Xvfb could not start here: " << xvfb.output;

  fs::path dataDir = fs::temp_directory_path() / ("halvory-window-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  // In the sanitizer build the desktop libraries (the bus connection SDL opens for the screen saver, X11
  // caches) keep memory until exit; their frames cannot be unwound cheaply enough to suppress them without
  // slowing every allocation of the boot, so this child runs without leak checking (the other tests keep it).
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string asanOptions = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
  Child game;
  ASSERT_TRUE(game.Start({HALVORY_BINARY, "--data-dir", dataDir.string(), "--window", "240x400"},
                         {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", asanOptions}));
  ASSERT_TRUE(game.WaitFor("SDL: first frame drawn (240x400)", std::chrono::seconds(90))) << game.output;

  if (OnPath("xdotool")) {
    std::string click = "DISPLAY=" + display + " xdotool mousemove 120 300 click 1 >/dev/null 2>&1";
    EXPECT_EQ(std::system(click.c_str()), 0);
  }
  // Frames go on after the click.
  size_t before = game.output.size();
  usleep(300000);
  kill(game.pid, SIGTERM);
  int status = game.Wait(std::chrono::seconds(20));
  EXPECT_EQ(status, 0) << game.output;
  EXPECT_NE(game.output.find("frames: ", before), std::string::npos) << game.output;
  EXPECT_EQ(halvory::testing::UnexpectedErrorLines(game.output), "") << game.output;
  // The quit path saved the settings store.
  EXPECT_TRUE(fs::exists(dataDir / engine::Prefs::kFileName));
  fs::remove_all(dataDir);
}

}  // namespace
