// Resource release helpers.
#include "framework/utils/OpUtils.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace {
// Releases loaded resources by name through the SDK's ResourcesManager, and then disposes of the
// object, bundle or asset that the caller passes with the path. Each public method wraps its work
// in Guarded, which writes the name and the exception to the log.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The whole of f is one unit: if the manager call throws, the steps after it are skipped, so the
// object is not destroyed and the bundle not unloaded.
template <typename F>
void Guarded(const std::string& what, F f) {
  try {
    f();
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(what);
    QuenlowSDK::DebugUtil::LogError(e);
  }
}
}  // namespace

void OpUtils::UnloadSpriteAtlas(const std::string& atlasName) {
  if (atlasName.empty()) return;
  // An atlas name is matched as written (the atlas table's names are mixed case); only paths are lower-cased.
  Guarded(atlasName,
          [&] { QuenlowSDK::Asset::ResourcesManager::Instance()->UnloadSpriteAtlasImmediateVariant(atlasName); });
}

void OpUtils::UnloadObjFromBundleManager(const std::string& path) {
  if (path.empty()) return;
  Guarded(path, [&] { QuenlowSDK::Asset::ResourcesManager::Instance()->ReleaseRes(Lower(path), true); });
}

// An empty path does not return early as in UnloadObjFromBundleManager, so the object can still be
// destroyed.
void OpUtils::ReleaseRes(const std::string& path, engine::Object* object) {
  Guarded(path, [&] {
    QuenlowSDK::Asset::ResourcesManager::Instance()->ReleaseRes(Lower(path), true);
    if (object) engine::Destroy(object);
  });
}

void OpUtils::ReleaseRes(const std::string& path, const std::shared_ptr<engine::AssetBundle>& bundle) {
  Guarded(path, [&] {
    QuenlowSDK::Asset::ResourcesManager::Instance()->ReleaseRes(Lower(path), true);
    if (bundle) bundle->Unload(true);
  });
}

void OpUtils::ReleaseRes(const std::string& path, const std::shared_ptr<engine::Asset>& asset) {
  Guarded(path, [&] {
    QuenlowSDK::Asset::ResourcesManager::Instance()->ReleaseRes(Lower(path), true);
    // Unloads by the asset's own path, not by the argument.
    if (asset) engine::Resources::Unload(asset->path);
  });
}
