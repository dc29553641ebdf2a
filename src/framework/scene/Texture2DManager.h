// Caches of images loaded from local files by path, holding them weakly: textures and sprites made from them.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "framework/core/Manager.h"

namespace Framework {

namespace detail {
// Reads and decodes a local image file; throws std::runtime_error when it cannot be read or decoded.
std::shared_ptr<engine::Texture2D> LoadTextureFile(const std::string& path);
}

template <typename Derived, typename T>
class WeakImageCache : public Singleton<Derived> {
 public:
  std::shared_ptr<T> Get(const std::string& path) {
    auto it = _weakReferences.find(path);
    if (it != _weakReferences.end())
      if (auto alive = it->second.lock()) return alive;
    std::shared_ptr<T> image = Derived::Make(detail::LoadTextureFile(path));
    _weakReferences[path] = image;
    return image;
  }
  // True when an entry was replaced.
  bool Put(const std::string& path, const std::shared_ptr<T>& image) {
    bool replaced = _weakReferences.count(path) > 0;
    _weakReferences[path] = image;
    return replaced;
  }
  // Only an entry whose image is gone.
  bool Remove(const std::string& path) {
    auto it = _weakReferences.find(path);
    if (it == _weakReferences.end() || !it->second.expired()) return false;
    _weakReferences.erase(it);
    return true;
  }
  void Clean();

 private:
  std::unordered_map<std::string, std::weak_ptr<T>> _weakReferences;
};

class Texture2DManager : public WeakImageCache<Texture2DManager, engine::Texture2D> {
 public:
  static std::shared_ptr<engine::Texture2D> Make(std::shared_ptr<engine::Texture2D> tex) { return tex; }
};

class SpriteManager : public WeakImageCache<SpriteManager, engine::Sprite> {
 public:
  // The whole texture, pivot at the bottom-left corner.
  static std::shared_ptr<engine::Sprite> Make(std::shared_ptr<engine::Texture2D> tex);
};

}  // namespace Framework
