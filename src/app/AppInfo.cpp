// The build identity asset.
#include "app/AppInfo.h"

#include "app/SettingsFieldReader.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"

namespace {
// The reset hook is registered inside the static's initializer, so it is added once however often
// this is called. A reset only empties the pointer; the next Instance() loads the asset again, and
// raw pointers it returned earlier must not be kept across a reset.
std::shared_ptr<AppInfo>& Loaded() {
  static std::shared_ptr<AppInfo> loaded = [] {
    engine::Application::AddResetHook([] { Loaded().reset(); });
    return std::shared_ptr<AppInfo>();
  }();
  return loaded;
}
}  // namespace

std::shared_ptr<AppInfo> AppInfo::Parse(const nlohmann::json& data, const std::string& file) {
  auto info = std::make_shared<AppInfo>();
  SettingsFieldReader r(data, file);
  r.Read("JenkinsBuildNumber", info->JenkinsBuildNumber, "a text");
  r.Read("GitBranchName", info->GitBranchName, "a text");
  return info;
}

AppInfo* AppInfo::Instance() {
  // Must stay a reference: the assignment below fills the cache itself.
  auto& loaded = Loaded();
  if (!loaded) {
    auto asset = engine::Resources::Load<engine::SettingsAsset>(AppInfoPath);
    if (!asset) QuenlowSDK::DebugUtil::LogError("{0}: missing; the build is taken as one without a number", AppInfoPath);
    loaded = Parse(asset ? asset->data : nlohmann::json::object(), AppInfoPath);
  }
  return loaded.get();
}
