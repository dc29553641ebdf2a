// Releasing loaded resources through the SDK's asset loader; failures are logged, never thrown.
#pragma once
#include <string>

namespace engine {
class Object;
}

class OpUtils {
 public:
  static void UnloadSpriteAtlas(const std::string& atlasName);
  static void UnloadObjFromBundleManager(const std::string& path);
  // Releases the cached asset of the path, then destroys the object (scene object or component).
  static void ReleaseRes(const std::string& path, engine::Object* object);
};
