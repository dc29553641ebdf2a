// Feeds a shine (a moving highlight band) to the material of the UI image or sprite renderer it sits on, when that material's
// shader is a shine shader, and keeps it current while an animation changes the values; the band is drawn as
// the image's additive shine.
#pragma once
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

class ShinyEffect : public engine::Behaviour, public engine::IMaterialModifier, public engine::IAnimatedProperties {
 public:
  float m_Location = 0;
  float m_Width = 0.25f;
  float m_Softness = 1;
  float m_Brightness = 1;
  float m_Rotation = 0;
  float m_Highlight = 1;
  float m_HighlightThreshold = 0;
  float m_HighlightSoftFactor = 0;
  engine::Color m_ShinyColor = engine::Color::white();
  ENGINE_SERIALIZE(ShinyEffect, m_Location, m_Width, m_Softness, m_Brightness, m_Rotation, m_Highlight,
                   m_HighlightThreshold, m_HighlightSoftFactor, m_ShinyColor);

  // Writes the sprite rectangle and the shine into `baseMaterial` and keeps it as the one to drive.
  // The image asks it each time it builds the material it draws with.
  std::shared_ptr<engine::Material> GetModifiedMaterial(std::shared_ptr<engine::Material> baseMaterial) override;
  // After an animation changed the values.
  void UpdateMaterial();
  // A clip animates the shine's values by their field names.
  bool SetAnimatedFloat(std::string_view field, float value) override;
  void OnDidApplyAnimationProperties() override { UpdateMaterial(); }
  void UpdateMaterialProperty(engine::Material& material) const;

  std::shared_ptr<engine::Material> effectMaterial;
  std::shared_ptr<engine::Material> modifyMaterial;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Vector4 spriteRect;

 protected:
  void Start() override;
  // The image builds its material again with or without the shine.
  void OnEnable() override;
  void OnDisable() override;

 private:
  static bool IsShiny(const std::shared_ptr<engine::Material>& m);
  void FindImage();
  void WriteRect(engine::Material& material) const;
  void ShowShine();
};
