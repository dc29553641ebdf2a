// The download limit the start-up pack sets.
#pragma once
#include <cstdint>

namespace QuenlowSDK::Asset {

class DownloadManager {
 public:
  static void SetMaxDownloadsCount(int count);
  static int MaxDownloadsCount() { return maxDownloads; }

 private:
  static inline int maxDownloads = 0;
};

}  // namespace QuenlowSDK::Asset
