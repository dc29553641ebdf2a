// Where the tests' own files are, whatever the working folder.
#pragma once
#include <string>

namespace engine::testing {

// A path inside the source tree's tests/ folder ("engine/assets/fixtures").
std::string TestsPath(const std::string& relative);

}  // namespace engine::testing
