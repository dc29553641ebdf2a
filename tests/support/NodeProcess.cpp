// Starting a node peer, finding node on the PATH, and its line protocol.
#include "support/NodeProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine::testing {

namespace {

// An executable of that name on the PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  // The bound is <= so that an empty PATH or one ending in a colon still ends cleanly: at moves
  // past the end only after the last entry. Empty entries, as in "/a::/b", have end == at and are
  // skipped, not read as the current folder.
  for (size_t at = 0; at <= rest.size();) {
    size_t end = rest.find(':', at);
    if (end == std::string::npos) end = rest.size();
    fs::path candidate = fs::path(rest.substr(at, end - at)) / name;
    if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = end + 1;
  }
  return {};
}

}  // namespace

std::string InteropPath(const std::string& relative) {
  return (fs::path(HALVORY_TESTS_DIR) / "interop" / relative).string();
}

NodeProcess::NodeProcess(const std::string& script, const std::vector<std::string>& args,
                         const std::vector<std::string>& packages, const std::string& stderrPath) {
  std::string node = OnPath("node");
  if (node.empty()) {
    skip_ = "node is not installed";
    return;
  }
  for (auto& package : packages)
    if (!fs::exists(fs::path(InteropPath("node_modules")) / package / "package.json")) {
      skip_ = "the " + package + " package is not installed in tests/interop (run scripts/setup)";
      return;
    }
  // A peer that has died must fail a test, not end the test program on a write.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  // Close-on-exec keeps these descriptors out of other programs started from here; a stray copy of
  // the stdin write end would stop the peer from seeing end of file. The dup2 copies on 0 and 1
  // don't carry the flag, so they survive execv.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    error_ = "no pipes for node";
    return;
  }
  std::vector<std::string> argv = {"node", script};
  argv.insert(argv.end(), args.begin(), args.end());
  // Holds pointers into argv's strings, so argv must not change from here until execv.
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  std::string dir = InteropPath();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    if (!stderrPath.empty()) {
      int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (err >= 0) dup2(err, 2);
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    execv(node.c_str(), raw.data());
    // Leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent.
    _exit(127);
  }
  close(in[0]);
  // While the parent held this write end, a dead child would never give end of file and ReadLine
  // would wait out its whole deadline. A failed fork also ends up here: the read finds end of file
  // and error_ is set.
  close(out[1]);
  stdin_ = in[1];
  stdout_ = out[0];
  // Its readiness line; a busy machine may take long to start node.
  std::string line = ReadLine(60.0);
  if (line.rfind("port ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
  if (port_ <= 0) error_ = "node " + script + " did not start: \"" + line + "\"";
}

NodeProcess::~NodeProcess() {
  if (stdin_ >= 0) close(stdin_);
  if (stdout_ >= 0) close(stdout_);
  Kill();
}

void NodeProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaps the child so no zombie stays; clearing pid_ then makes a second Kill do nothing.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void NodeProcess::Close(double seconds) {
  if (stdin_ >= 0) close(stdin_);
  stdin_ = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    usleep(5000);
  }
  Kill();
}

std::string NodeProcess::ReadLine(double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (pending_.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || stdout_ < 0) return {};
    pollfd p{stdout_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = read(stdout_, buf, sizeof buf);
    if (n <= 0) return {};
    pending_.append(buf, static_cast<size_t>(n));
  }
  size_t end = pending_.find('\n');
  std::string line = pending_.substr(0, end);
  // Bytes after the newline wait for the next call: "a\nb" returns "a" and keeps "b".
  pending_.erase(0, end + 1);
  return line;
}

std::string NodeProcess::Ask(const std::string& line, double seconds) {
  if (stdin_ < 0 || pid_ <= 0) return {};
  std::string out = line + "\n";
  // A pipe may take only part of the line, so the rest is written in further rounds; seconds
  // bounds only the reply.
  for (size_t at = 0; at < out.size();) {
    ssize_t n = write(stdin_, out.data() + at, out.size() - at);
    if (n <= 0) return {};
    at += static_cast<size_t>(n);
  }
  return ReadLine(seconds);
}

}  // namespace engine::testing
