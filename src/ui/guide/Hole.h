// A pass-through stencil mask: touches inside its rectangle go to what lies beneath, touches outside are
// taken by the element. Its stencil materials follow the element's stencil depth, up to seven levels.
#pragma once
#include <memory>

#include "engine/assets/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

class Hole : public engine::RaycastFilter {
 public:
  static constexpr int32_t kMaxStencilDepth = 8;

  bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;
  // The material to draw with for the base material; the unmask (pop) material is kept beside it.
  std::shared_ptr<engine::Material> GetModifiedMaterial(const std::shared_ptr<engine::Material>& baseMaterial);
  bool MaskEnabled() const;
  void OnSiblingGraphicEnabledDisabled() {}
  bool showMaskGraphic() const { return m_ShowMaskGraphic; }
  void SetShowMaskGraphic(bool v) { m_ShowMaskGraphic = v; }
  // Masks between this element and the nearest canvas that overrides sorting.
  int32_t StencilDepth() const;
  const std::shared_ptr<engine::Material>& UnmaskMaterial() const { return m_UnmaskMaterial; }

  void OnDisable() override;

 private:
  engine::Graphic* graphic() const;
  bool m_ShowMaskGraphic = true;
  std::shared_ptr<engine::Material> m_MaskMaterial, m_UnmaskMaterial;
};
