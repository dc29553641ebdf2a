// The download limit is logged as the SDK does.
#include "sdk/asset/DownloadManager.h"

#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

void DownloadManager::SetMaxDownloadsCount(int count) {
  maxDownloads = count;
  DebugUtil::Log("Set Max Downloads Count:{0}", count);
}

}  // namespace QuenlowSDK::Asset
