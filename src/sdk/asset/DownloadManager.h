// Download and version state the start-up pack sets (the queue and the checks come with the download work).
#pragma once

namespace QuenlowSDK::Asset {

class DownloadManager {
 public:
  static void SetMaxDownloadsCount(int count);
  static int MaxDownloadsCount() { return maxDownloads; }

 private:
  static inline int maxDownloads = 0;
};

class VersionManager {
 public:
  static void StartOfflineMode() { OfflineMode = true; }
  static inline bool OfflineMode = false;
};

}  // namespace QuenlowSDK::Asset
