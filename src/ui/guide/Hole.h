// A pass-through stencil mask: touches inside its rectangle go to what lies beneath, touches outside are
// taken by the element, and what its children draw is cut out of the rectangle (the engine's hole mask). Its
// stencil materials follow the element's stencil depth, up to seven levels.
#pragma once
#include <memory>

#include "engine/assets/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

class Hole : public engine::HoleMask {
 public:
  static constexpr int32_t kMaxStencilDepth = 8;

  bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;
  // The material to draw with for the base material; the unmask (pop) material is kept beside it.
  std::shared_ptr<engine::Material> GetModifiedMaterial(const std::shared_ptr<engine::Material>& baseMaterial);
  bool MaskEnabled() const;
  void OnSiblingGraphicEnabledDisabled() {}
  bool showMaskGraphic() const { return m_ShowMaskGraphic; }
  // The graphic drawn or not; the materials follow.
  void SetShowMaskGraphic(bool v);
  bool HoleEnabled() const override { return MaskEnabled(); }
  bool ShowsGraphic() const override { return m_ShowMaskGraphic; }
  // Masks between this element and the nearest canvas that overrides sorting.
  int32_t StencilDepth() const;
  const std::shared_ptr<engine::Material>& MaskMaterial() const { return m_MaskMaterial; }
  const std::shared_ptr<engine::Material>& UnmaskMaterial() const { return m_UnmaskMaterial; }

  // Enabled: the materials are built for the element's depth; disabled: both are released. Either way the
  // holes beneath rebuild theirs, as their depth has changed.
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Graphic* graphic() const;
  void RebuildMaterial();
  void AnnounceStencilChange();
  bool m_ShowMaskGraphic = true;
  std::shared_ptr<engine::Material> m_MaskMaterial, m_UnmaskMaterial;
};
