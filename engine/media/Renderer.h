// Base of drawing components: enabled flag, sorting, shared and own (instanced) materials and a property block.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/MaterialPropertyBlock.h"
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Materials follow the engine's usual rule: `sharedMaterials` are the assets as assigned; reading
// `materials` first replaces every slot this renderer does not own yet by its own copy (named
// "<name> (Instance)") and returns those, so later reads give the same copies.
class Renderer : public Behaviour {
 public:
  std::string sortingLayerName = "Default";
  int32_t sortingOrder = 0;

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> value) { sharedMaterials_ = std::move(value); }
  // The first slot; null without materials. Setting it fills the first slot (making one when empty).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> value);

  const std::vector<std::shared_ptr<Material>>& materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> value) { sharedMaterials_ = std::move(value); }
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> value) { SetSharedMaterial(std::move(value)); }

  // The block replaces the renderer's earlier one; an empty block removes it.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
  bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }

 private:
  std::vector<std::shared_ptr<Material>> sharedMaterials_;
  std::vector<std::weak_ptr<Material>> owned_;  // copies this renderer made (weak: a dropped copy is not owned)
  bool Owns(const std::shared_ptr<Material>& m) const;
  MaterialPropertyBlock propertyBlock_;

 public:
  ENGINE_SERIALIZE(Renderer, sortingLayerName, sortingOrder, sharedMaterials_);
};

}  // namespace engine
