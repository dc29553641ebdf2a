// Stand-in for the version files and the bundle downloads: the built-in files are the whole truth (no
// remote version file is fetched and no bundle is downloaded), so every check answers at once.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/core/StandInCalls.h"

namespace QuenlowSDK::Asset {

enum class AppUpdateResult : int32_t { Newest = 0, Suggested = 1, Force = 2 };

class VersionManager {
 public:
  static void StartOfflineMode() {
    Framework::StandInCalls::Note("VersionManager.StartOfflineMode");
    OfflineMode = true;
  }
  static inline bool OfflineMode = false;
  static void AbortAllDownloadTask() { Framework::StandInCalls::Note("VersionManager.AbortAllDownloadTask"); }
  // No version file is stored beside the built-in one.
  static bool IsNeedPatchVersionAfterOverLayInstall() { return true; }
  // Answered at once: the installed build is the newest unless a test says otherwise.
  static void CheckAppVersionSync(const std::function<void(AppUpdateResult)>& callback) {
    Framework::StandInCalls::Note("VersionManager.CheckAppVersionSync");
    if (callback) callback(AppVersionAnswer);
  }
  static inline AppUpdateResult AppVersionAnswer = AppUpdateResult::Newest;
  // The built-in version information is valid: answered at once.
  static void LoadVersionFile(const std::function<void(bool)>& onComplete) {
    Framework::StandInCalls::Note("VersionManager.LoadVersionFile");
    if (onComplete) onComplete(true);
  }
};

}  // namespace QuenlowSDK::Asset
