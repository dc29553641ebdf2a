// Where downloaded bundles live on the device and where they come from on the resource server.
#pragma once
#include <string>

namespace QuenlowSDK::Asset {

class FilePathTools {
 public:
  // The persistent data folder followed by "/DownLoad/" and "android".
  static std::string DownloadFolder();
  // The resource server's address followed by "android"; empty while no address is set.
  static std::string AssetDownloadRoot();
  // The resource server's address from the build settings ("" keeps the game offline); anything but an
  // http(s) address is refused with a line and leaves it empty. Ends with "/" once set.
  static void SetResServerUrl(std::string url);
  static const std::string& ResServerUrl() { return resServerUrl_; }

 private:
  static inline std::string resServerUrl_;
};

}  // namespace QuenlowSDK::Asset
