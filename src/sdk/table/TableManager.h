// The location of the SDK's design tables and of the test configuration.
#pragma once
#include <string>

namespace QuenlowSDK::Table {

class TableManager {
 public:
  static void InitLocation(const std::string& path);
  static inline std::string location;
  static inline std::string testConfigPath;
};

}  // namespace QuenlowSDK::Table
