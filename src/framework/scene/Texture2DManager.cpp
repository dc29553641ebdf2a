// Local image files into textures and sprites.
#include "framework/scene/Texture2DManager.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/assets/Resources.h"

namespace Framework {

// Reads a whole image file, decodes it into a texture and can wrap that in a sprite, while Clean
// drops cache entries whose image has been released. The cache holds weak pointers, so an image
// lives only while something else owns it.
std::shared_ptr<engine::Texture2D> detail::LoadTextureFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not find file '" + path + "'");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tex = std::make_shared<engine::Texture2D>(1, 1);
  if (!tex->LoadImage(bytes)) throw std::runtime_error("Could not decode image '" + path + "'");
  return tex;
}

std::shared_ptr<engine::Sprite> SpriteManager::Make(std::shared_ptr<engine::Texture2D> tex) {
  // The size must be read here, before the pointer is moved into Create.
  engine::Rect whole(0.0f, 0.0f, static_cast<float>(tex->width), static_cast<float>(tex->height));
  return engine::Sprite::Create(std::move(tex), whole, engine::Vector2(0.0f, 0.0f));
}

template <typename Derived, typename T>
void WeakImageCache<Derived, T>::Clean() {
  std::erase_if(_weakReferences, [](const auto& entry) { return entry.second.expired(); });
  engine::Resources::UnloadUnusedAssets();
}

// Clean is defined in this file, so callers elsewhere link against these two instantiations;
// another cache type needs its own line.
template class WeakImageCache<Texture2DManager, engine::Texture2D>;
template class WeakImageCache<SpriteManager, engine::Sprite>;

}  // namespace Framework
