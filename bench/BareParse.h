// The baseline of the table-reading benchmarks: every file read whole and parsed, nothing more.
#pragma once
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

inline size_t ParseEveryFile(const std::vector<std::string>& files) {
  size_t values = 0;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    values += nlohmann::json::parse(text.str()).size();
  }
  return values;
}

}  // namespace bench
