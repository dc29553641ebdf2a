// A node script of tests/interop in a child process, talked to by lines over its stdin and stdout; it ends
// when its stdin closes (or is killed when it does not).
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace engine::testing {

// The folder of the interoperability peers (tests/interop).
std::string InteropPath(const std::string& relative = "");

class NodeProcess {
 public:
  // Starts `node <script> <args...>` in tests/interop. skip() says why it could not run on this machine
  // (no node, a package missing); error() what went wrong when it started but did not come up. Its stderr is
  // appended to `stderrPath` when one is given.
  NodeProcess(const std::string& script, const std::vector<std::string>& args,
              const std::vector<std::string>& packages, const std::string& stderrPath = "");
  ~NodeProcess();
  NodeProcess(const NodeProcess&) = delete;
  NodeProcess& operator=(const NodeProcess&) = delete;

  const std::string& skip() const { return skip_; }
  const std::string& error() const { return error_; }
  // The port of its "port <n>" line, 0 until it has said one.
  int port() const { return port_; }
  // One line in, one line back (without its newline); empty when none came within the seconds.
  std::string Ask(const std::string& line, double seconds = 10.0);
  void Kill();
  // Closes its stdin and waits up to `seconds` for it to exit, then kills it.
  void Close(double seconds = 5.0);

 private:
  std::string ReadLine(double seconds);
  pid_t pid_ = -1;
  int stdin_ = -1, stdout_ = -1, port_ = 0;
  std::string skip_, error_, pending_;
};

}  // namespace engine::testing
