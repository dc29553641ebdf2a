// Shared set-up of the fuzz targets: a quiet engine on a fixed clock with a private data folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

// Once per process: assets from the source tree, data under a fresh temporary folder, log lines dropped
// (a reader refusing input is the expected outcome, not a finding).
void SetUpOnce();

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
