// Renderer materials: shared slots and the renderer's own copies made on first read.
#include "engine/media/Renderer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

// Hands out materials in two ways: as assigned, or as copies private to this renderer. Both work
// on the same slot list, so after materials() or material() has run, the shared getters return the
// copies too.
ENGINE_REGISTER_COMPONENT_BASE(Renderer);

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> value) {
  if (sharedMaterials_.empty())
    sharedMaterials_.push_back(std::move(value));
  else
    sharedMaterials_.front() = std::move(value);
}

bool Renderer::Owns(const std::shared_ptr<Material>& m) const {
  for (const auto& w : owned_)
    if (w.lock() == m) return true;
  return false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  std::erase_if(owned_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
  for (auto& slot : sharedMaterials_) {
    // Copying goes slot by slot, so one asset assigned to two slots yields two separate copies.
    // Null slots stay null.
    if (!slot || Owns(slot)) continue;
    auto copy = std::make_shared<Material>(*slot);
    copy->name = slot->name + " (Instance)";
    owned_.push_back(copy);
    slot = std::move(copy);
  }
  return sharedMaterials_;
}

std::shared_ptr<Material> Renderer::material() {
  const auto& all = materials();
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
