// The build's identity as the build writes it into the "Settings/AppInfo" asset: the build number
// ("-1" for a build made without one) and the source branch. Read once and kept.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class AppInfo {
 public:
  static constexpr const char* AppInfoPath = "Settings/AppInfo";

  // Loaded on first use and kept for the run; a missing asset gives the defaults after one error line.
  static AppInfo* Instance();
  // Fields that are missing keep their defaults; one of the wrong type keeps it after an error line naming it.
  static std::shared_ptr<AppInfo> Parse(const nlohmann::json& data, const std::string& file);

  std::string JenkinsBuildNumber = "-1";
  std::string GitBranchName;
};
