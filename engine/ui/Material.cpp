// Material property bag.
#include "engine/ui/Material.h"

namespace engine {

// Copies materials and looks up their named properties, which sit in four maps, one per value
// type. Lookups use find, so reading an unknown name adds no entry and HasProperty stays false for
// it. Colour and vector reads fall back to each other's map. A copy gets its own maps but shares
// the texture objects.
std::shared_ptr<Material> Material::CopyOf(const Material& other) {
  auto m = std::make_shared<Material>();
  m->name = other.name;
  m->path = other.path;
  m->shader = other.shader;
  m->renderQueue = other.renderQueue;
  m->floats_ = other.floats_;
  m->colors_ = other.colors_;
  m->vectors_ = other.vectors_;
  m->textures_ = other.textures_;
  return m;
}

bool Material::HasProperty(const std::string& name) const {
  return floats_.count(name) || colors_.count(name) || vectors_.count(name) || textures_.count(name);
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  if (it != colors_.end()) return it->second;
  // A name stored only as a vector still reads as a colour, with x, y, z, w taken as r, g, b, a.
  auto v = vectors_.find(name);
  if (v != vectors_.end()) return Color(v->second.x, v->second.y, v->second.z, v->second.w);
  return Color(0.0f, 0.0f, 0.0f, 0.0f);
}

Vector4 Material::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  if (it != vectors_.end()) return it->second;
  auto c = colors_.find(name);
  if (c != colors_.end()) return Vector4(c->second.r, c->second.g, c->second.b, c->second.a);
  return Vector4();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
