// Writes a triple-match design table into an asset overlay folder, as the packaged tables lie.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

namespace tmatch_testing {

inline void WriteTable(const std::string& dir, const std::string& name, const std::string& json) {
  auto path = std::filesystem::path(dir) / "Configs/TMatch/TMatchConfig" / (name + ".json");
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << json;
}

}  // namespace tmatch_testing
