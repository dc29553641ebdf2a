// Download folder and asset root.
#include "sdk/asset/FilePathTools.h"

#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

std::string FilePathTools::DownloadFolder() { return engine::Application::persistentDataPath() + "/DownLoad/android"; }

std::string FilePathTools::AssetDownloadRoot() { return resServerUrl_.empty() ? std::string() : resServerUrl_ + "android"; }

void FilePathTools::SetResServerUrl(std::string url) {
  // Bundle paths are joined to it: only an http(s) address without a query or fragment is taken.
  const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!url.empty() && (!web || url.find_first_of("?# \t\r\n") != std::string::npos)) {
    DebugUtil::LogError("resource server address \"{0}\" is not an http(s) address; bundles are not downloaded",
                        url.substr(0, 200));
    url.clear();
  }
  if (!url.empty() && url.back() != '/') url += '/';
  resServerUrl_ = std::move(url);
}

}  // namespace QuenlowSDK::Asset
