// Moving aside a held bundle that does not read.
#include "sdk/asset/HeldBundle.h"

#include <filesystem>

#include "sdk/asset/FilePathTools.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

bool HeldBundle::SetAside(const std::string& bundleName, bool tell) {
  const std::string path = FilePathTools::GetBundleLoadPath(bundleName);
  std::error_code ec;
  std::filesystem::rename(path, path + ".broken", ec);
  if (ec) {
    DebugUtil::LogError("the bundle {0} does not read and cannot be moved aside: {1}", path, ec.message());
    return false;
  }
  DebugUtil::LogError("the bundle {0} does not read; moved it to {0}.broken, the package's copy stands for it until it "
                      "is downloaded again", path);
  if (tell && OnSetAside) OnSetAside(bundleName);
  return true;
}

}  // namespace QuenlowSDK::Asset
