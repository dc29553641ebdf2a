// The SDK asset loader as far as the framework uses it: loads, sprite atlases and releases over the engine's resources.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "framework/core/Manager.h"

namespace QuenlowSDK::Asset {

class ResourcesManager : public Framework::Manager<ResourcesManager> {
 public:
  // The low-resolution atlases are in use (chosen by the quality set-up on weak devices).
  bool useSdAtlas = false;
  // Lower-cases and normalises an asset path ("\\" and "//" become "/").
  static std::string NormalisePath(const std::string& path);

  template <typename T>
  std::shared_ptr<T> LoadResource(const std::string& name, bool forceBundle = false, bool addToCache = true) {
    (void)forceBundle;
    (void)addToCache;
    return engine::Resources::Load<T>(NormalisePath(name));
  }
  std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlasVariant(const std::string& atlasName, bool forceBundle = false);
  std::shared_ptr<engine::Sprite> GetSpriteVariant(const std::string& atlasName, const std::string& spriteName,
                                                   bool forceBundle = false, bool ignoreErrorLog = false);
  // Forgets the atlas and releases it at once; a warning when no atlas of that name is loaded.
  void UnloadSpriteAtlasImmediateVariant(const std::string& atlasName);
  // Releases at once every loaded atlas whose name contains `part` (a scene's own atlases when it is left).
  void UnloadSpriteAtlasesContaining(const std::string& part);
  // Releases at once every loaded atlas whose name `unload` answers true for.
  void UnloadSpriteAtlasesIf(const std::function<bool(const std::string&)>& unload);
  // Removes the asset of the path from the cache (when `free`, from the engine's cache as well).
  void ReleaseRes(const std::string& path, bool free);
  void UnLoadAllCache();
  bool IsAtlasLoaded(const std::string& atlasName) const { return atlases_.count(atlasName) > 0; }

 private:
  static std::string AtlasPath(const std::string& atlasName);
  std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> atlases_;
};

}  // namespace QuenlowSDK::Asset
