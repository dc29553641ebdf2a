// Releasing loaded resources through the SDK's asset loader; failures are logged, never thrown.
#pragma once
#include <memory>
#include <string>

namespace engine {
class Asset;
class AssetBundle;
class Object;
}

class OpUtils {
 public:
  static void UnloadSpriteAtlas(const std::string& atlasName);
  static void UnloadObjFromBundleManager(const std::string& path);
  // Releases the cached asset of the path, then destroys the object (scene object or component).
  static void ReleaseRes(const std::string& path, engine::Object* object);
  // The same, then the bundle is unloaded with what was taken from it.
  static void ReleaseRes(const std::string& path, const std::shared_ptr<engine::AssetBundle>& bundle);
  // The same, then any other asset is unloaded as an asset.
  static void ReleaseRes(const std::string& path, const std::shared_ptr<engine::Asset>& asset);
};
