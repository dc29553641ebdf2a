// Shine parameters written into the image's own copy of its material.
#include "ui/effects/ShinyEffect.h"

#include <algorithm>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(ShinyEffect);

// True when the shader's name contains "Shiny" in that exact case. A null material or one without
// a shader gives false, so callers can pass fields that were never set.
bool ShinyEffect::IsShiny(const std::shared_ptr<engine::Material>& m) {
  return m && m->shader && m->shader->name.find("Shiny") != std::string::npos;
}

void ShinyEffect::FindImage() {
  image = gameObject()->GetComponent<engine::Image>();
  spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
}

// Looks the name up in two parallel arrays, so entry i of `names` must stay the name of entry i of
// `fields`. An unknown name changes nothing and returns false. The new value reaches the materials
// only when UpdateMaterial next runs.
bool ShinyEffect::SetAnimatedFloat(std::string_view field, float value) {
  float* const fields[] = {&m_Location, &m_Width, &m_Softness, &m_Brightness,
                           &m_Rotation, &m_Highlight, &m_HighlightThreshold, &m_HighlightSoftFactor};
  static constexpr std::string_view names[] = {"m_Location", "m_Width",     "m_Softness",         "m_Brightness",
                                               "m_Rotation", "m_Highlight", "m_HighlightThreshold", "m_HighlightSoftFactor"};
  for (size_t i = 0; i < std::size(names); ++i)
    if (names[i] == field) {
      *fields[i] = value;
      return true;
    }
  return false;
}

void ShinyEffect::OnEnable() {
  if (auto img = gameObject()->GetComponent<engine::Image>()) img->SetMaterialDirty();
}

void ShinyEffect::OnDisable() {
  if (auto img = gameObject()->GetComponent<engine::Image>()) img->SetMaterialDirty();
}

void ShinyEffect::Start() {
  FindImage();
  const bool playing = engine::Application::isPlaying();
  std::shared_ptr<engine::Sprite> sprite;
  std::shared_ptr<engine::Material> material;
  // A sprite renderer drives its own copy of its shared material (the asset outside play); a UI image on the
  // same object takes precedence.
  if (spriteRenderer) {
    sprite = spriteRenderer->sprite;
    material = playing ? spriteRenderer->material() : spriteRenderer->sharedMaterial();
  }
  if (image) {
    sprite = image->sprite();
    material = image->material();
    if (material && playing) {
      // A copy of its own: the shared material of other images is left alone.
      material = std::make_shared<engine::Material>(*material);
      // The image must get the copy back, so that it and effectMaterial refer to the same object
      // and later writes show on it.
      image->SetMaterial(material);
    }
  }
  if (!sprite || !material) return;
  // Leaving here keeps effectMaterial unset, so UpdateMaterial has no material from Start to write
  // to during play.
  if (!IsShiny(material)) return;
  effectMaterial = material;
  // The sprite's texture rectangle in texture coordinates; the whole texture without one.
  engine::Rect r = sprite->textureRect();
  // The rectangle's own size stands in for a missing or zero texture size; with r.x at 0 that
  // spans 0 to 1.
  const float w = sprite->texture && sprite->texture->width > 0 ? static_cast<float>(sprite->texture->width) : r.width;
  const float h = sprite->texture && sprite->texture->height > 0 ? static_cast<float>(sprite->texture->height) : r.height;
  float minU = 1, minV = 1, maxU = 0, maxV = 0;
  if (w > 0 && h > 0) {
    // The bounds start inverted (1 and 0) so that the first value narrows them. A rectangle at x
    // 64, 128 wide, in a 512-wide texture gives minU 0.125 and maxU 0.375.
    minU = std::min(minU, r.x / w);
    minV = std::min(minV, r.y / h);
    maxU = std::max(maxU, (r.x + r.width) / w);
    maxV = std::max(maxV, (r.y + r.height) / h);
  } else {
    // A zero size would divide by zero, so the full 0 to 1 range is used.
    minU = minV = 0;
    maxU = maxV = 1;
  }
  // Stored as origin and size, not as two corners: the example above gives x 0.125 and width 0.25.
  spriteRect = engine::Vector4(minU, minV, maxU - minU, maxV - minV);
  WriteRect(*effectMaterial);
  UpdateMaterialProperty(*effectMaterial);
  ShowShine();
}

// What a shine shader would draw, as the engine's additive band over the image (soft edges aside).
void ShinyEffect::ShowShine() {
  if (!image) return;
  engine::Image::Shine& band = image->shine;
  // Either material is enough to turn the band on, since the image may draw with the one from
  // Start or the one recorded by GetModifiedMaterial.
  band.on = IsShiny(effectMaterial) || IsShiny(modifyMaterial);
  band.location = m_Location;
  band.width = m_Width;
  band.rotation = m_Rotation;
  band.color = m_ShinyColor;
  // The colour was assigned afresh just above, so repeated calls do not compound the alpha. The
  // clamp lets brightness and highlight only lower it: a product of 0.5 halves the alpha, a
  // product of 3 leaves it as it is.
  band.color.a *= std::clamp(m_Brightness * m_Highlight, 0.0f, 1.0f);
}

void ShinyEffect::WriteRect(engine::Material& material) const { material.SetVector("_SpriteText_Rect", spriteRect); }

void ShinyEffect::UpdateMaterialProperty(engine::Material& material) const {
  material.SetFloat("_ShinyLocation", m_Location);
  material.SetFloat("_ShinyWidth", m_Width);
  material.SetFloat("_ShinyRotation", m_Rotation);
  material.SetFloat("_ShinyHighlight", m_Highlight);
  material.SetFloat("_ShinySoftness", m_Softness);
  material.SetFloat("_ShinyBrightness", m_Brightness);
  material.SetColor("_ShinyColor", m_ShinyColor);
  material.SetFloat("_HighlightThreshold", m_HighlightThreshold);
  material.SetFloat("_HighlightSoftFactor", m_HighlightSoftFactor);
}

// Writes into the material it was given and returns that same object, not a copy. Null passes
// straight through and leaves the recorded modifyMaterial alone.
std::shared_ptr<engine::Material> ShinyEffect::GetModifiedMaterial(std::shared_ptr<engine::Material> baseMaterial) {
  if (!baseMaterial) return baseMaterial;
  WriteRect(*baseMaterial);
  UpdateMaterialProperty(*baseMaterial);
  modifyMaterial = baseMaterial;
  ShowShine();
  return baseMaterial;
}

void ShinyEffect::UpdateMaterial() {
  const bool playing = engine::Application::isPlaying();
  // Outside play the components are looked up again on each call. The image's material replaces
  // whatever effectMaterial held, while the renderer's is taken only when nothing is held yet.
  if (!playing) {
    FindImage();
    if (!effectMaterial && spriteRenderer) effectMaterial = spriteRenderer->sharedMaterial();
    if (image && image->material()) effectMaterial = image->material();
  }
  if (IsShiny(modifyMaterial)) UpdateMaterialProperty(*modifyMaterial);
  // During play effectMaterial is written only until GetModifiedMaterial has recorded a material;
  // outside play both are kept current.
  if ((!playing || !modifyMaterial) && IsShiny(effectMaterial)) UpdateMaterialProperty(*effectMaterial);
  ShowShine();
}
