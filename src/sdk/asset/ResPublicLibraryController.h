// The public resource library's commits per platform, a settings asset of the built-in resources.
#pragma once
#include <memory>
#include <vector>

#include "framework/utils/Reflection.h"
#include "sdk/asset/VersionInfo.h"

namespace QuenlowSDK::Asset {

class ResPublicLibraryController {
 public:
  static constexpr const char* AssetConfigPath = "Settings/ResPublicLibraryController";
  std::vector<ResPublicLibraryCommit> Commit_Android;
  std::vector<ResPublicLibraryCommit> Commit_iOS;
  std::vector<ResPublicLibraryCommit> Commit_Mac;
  std::vector<ResPublicLibraryCommit> Commit_Win;
  REFLECT_FIELDS(ResPublicLibraryController, Commit_Android, Commit_iOS, Commit_Mac, Commit_Win)

  // Loaded from AssetConfigPath on first use and again after a reset; a missing or unreadable asset gives
  // empty lists after one line.
  static ResPublicLibraryController* Instance();
};

}  // namespace QuenlowSDK::Asset
