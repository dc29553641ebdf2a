// A shell command run to its end: its exit status and everything it printed on its standard output.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace halvory::testing {

struct GameRun {
  int status = -1;     // -1 when it did not start or did not exit by itself
  std::string output;  // stdout, and stderr where the command sends it there ("2>&1")
};

inline GameRun RunCommand(const std::string& command) {
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace halvory::testing
