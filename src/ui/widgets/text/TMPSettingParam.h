// Per-locale text settings: the font, material and spacings the localisation applies to its texts.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Material.h"

class TMPSettingParam {
 public:
  bool IsLock() const { return m_isLock; }
  void SetIsLock(bool value) { m_isLock = value; }
  const std::string& Name() const { return m_name; }
  const std::string& MaterialSuffix() const { return m_materialSuffix; }
  float CharacterSpacing() const { return m_characterSpacing; }
  float WordSpacing() const { return m_wordSpacing; }
  float LineSpacing() const { return m_lineSpacing; }
  float ParagraphSpacing() const { return m_paragraphSpacing; }
  // The font by name: the engine's text elements name their font.
  const std::string& FontAsset() const { return m_fontAsset; }
  const std::shared_ptr<engine::Material>& Material() const { return m_material; }

  bool m_isLock = false;
  std::string m_name;
  std::string m_materialSuffix;
  float m_characterSpacing = 0.0f;
  float m_wordSpacing = 0.0f;
  float m_lineSpacing = 0.0f;
  float m_paragraphSpacing = 0.0f;
  std::string m_fontAsset;
  std::shared_ptr<engine::Material> m_material;
};
