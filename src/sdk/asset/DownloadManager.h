// Download and version state the start-up pack sets (the queue and the checks come with the download work).
#pragma once
#include <cstdint>
#include <functional>

namespace QuenlowSDK::Asset {

class DownloadManager {
 public:
  static void SetMaxDownloadsCount(int count);
  static int MaxDownloadsCount() { return maxDownloads; }

 private:
  static inline int maxDownloads = 0;
};

enum class AppUpdateResult : int32_t { Newest = 0, Suggested = 1, Force = 2 };

// The version files in their least form: the built-in files are the whole truth (no remote version file
// is fetched yet, and no bundle is downloaded), so every check answers at once.
class VersionManager {
 public:
  static void StartOfflineMode() { OfflineMode = true; }
  static inline bool OfflineMode = false;
  static void AbortAllDownloadTask() {}
  // No version file is stored beside the built-in one yet.
  static bool IsNeedPatchVersionAfterOverLayInstall() { return true; }
  static void CheckAppVersionSync(const std::function<void(AppUpdateResult)>& callback) {
    if (callback) callback(AppUpdateResult::Newest);
  }
  // The built-in version information is valid: answered at once.
  static void LoadVersionFile(const std::function<void(bool)>& onComplete) {
    if (onComplete) onComplete(true);
  }
};

}  // namespace QuenlowSDK::Asset
