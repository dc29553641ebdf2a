// The drawing components of a model instance, with the materials they had when wrapped: hide, tint, swap, restore.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/media/Renderer.h"

namespace Framework::Wrapper {

class RendererWrapper {
 public:
  using Materials = std::vector<std::shared_ptr<engine::Material>>;

  // Null is reported and leaves a wrapper that does nothing; each renderer's own materials are saved.
  explicit RendererWrapper(const std::vector<engine::Ref<engine::Renderer>>* renderers);

  void SetVisible(bool visible);
  // Each renderer's property block becomes this one colour.
  void SetMaterialProperty(const std::string& name, engine::Color value);
  // Every slot of every renderer that has materials.
  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  void ResetMaterial();

 private:
  std::optional<std::vector<engine::Ref<engine::Renderer>>> _renderers;
  std::optional<std::vector<Materials>> _originalMaterials;
};

}  // namespace Framework::Wrapper
