// Runs one test of this very program in a forked child: the child drops the sharding a parent run was given, so
// its one test is never filtered away into another shard and the child ends having run nothing.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace engine::testing {

// Call in the child after fork(); returns only when the program could not be started.
inline void ExecThisTest(const char* program, const std::string& filter) {
  ::unsetenv("GTEST_TOTAL_SHARDS");
  ::unsetenv("GTEST_SHARD_INDEX");
  ::unsetenv("GTEST_SHARD_STATUS_FILE");
  const std::string filterArg = "--gtest_filter=" + filter;
  ::execl("/proc/self/exe", program, filterArg.c_str(), "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
}

}  // namespace engine::testing
