// Download folder and asset root.
#include "sdk/asset/FilePathTools.h"

#include "engine/core/Application.h"

namespace QuenlowSDK::Asset {

std::string FilePathTools::DownloadFolder() { return engine::Application::persistentDataPath() + "/DownLoad/android"; }

std::string FilePathTools::AssetDownloadRoot() { return resServerUrl_.empty() ? std::string() : resServerUrl_ + "android"; }

void FilePathTools::SetResServerUrl(std::string url) {
  if (!url.empty() && url.back() != '/') url += '/';
  resServerUrl_ = std::move(url);
}

}  // namespace QuenlowSDK::Asset
