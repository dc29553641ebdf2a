// Shaders by name (a registry, data only) and materials: a shader with a bag of named properties and keywords.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

// A property value: numbers (ints are stored as floats, as on the GPU), vectors (colours too) or a texture.
using MaterialProperty = std::variant<float, Vector4, std::shared_ptr<Texture>>;

class Shader : public Asset {
 public:
  // The shader of that name, or null for one nobody registered.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Adds (or returns the existing) shader of that name with its declared properties and their defaults.
  static std::shared_ptr<Shader> Register(std::string name, int32_t renderQueue = 2000,
                                          std::unordered_map<std::string, MaterialProperty> properties = {});
  // A stable id per property name, for the id overloads of Material.
  static int32_t PropertyToID(std::string_view name);
  static const std::string& IdToProperty(int32_t id);

  int32_t renderQueue = 2000;
  bool isSupported = true;
  // Declared properties and their defaults.
  std::unordered_map<std::string, MaterialProperty> properties;

  // Back to the built-in shaders ("UI/Default", "Sprites/Default", "Unlit/Texture").
  static void ResetStatics();
  ENGINE_ASSET_CLONE(Shader)
};

class Material : public Asset {
 public:
  // Material file, "<resource path>.mat.json":
  //   { "shader": "Sprites/Default",          optional (this default); a registered shader
  //     "renderQueue": 3100,                  optional; the shader's queue when absent
  //     "color": [1, 1, 1, 1],                optional; "_Color" as r, g, b, a
  //     "properties": { "_Glow": 1.5, "_Offset": [0, 1] } }  optional; numbers, or 2 to 4 numbers as a vector
  // Parses that form; `resourcePath` names the material (its last segment) and the file in messages. Throws
  // std::runtime_error, with the file and the reason, for malformed or oversized text or an unknown shader.
  static std::shared_ptr<Material> FromJson(std::string_view text, const std::string& resourcePath);
  static constexpr size_t kMaxFileBytes = 64 * 1024;
  static constexpr size_t kMaxProperties = 256;

  // Throws std::invalid_argument for a null shader.
  explicit Material(std::shared_ptr<Shader> shader);
  // A copy of the shader, name, properties, keywords and render queue.
  Material(const Material& source);
  Material& operator=(const Material&) = delete;

  std::shared_ptr<Shader> shader;

  // -1 (the default) means the shader's queue.
  int32_t renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (shader ? shader->renderQueue : 2000); }
  void SetRenderQueue(int32_t value) { renderQueue_ = value; }

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> value) { SetTexture("_MainTex", std::move(value)); }

  // Unset properties read the shader's default, else zero; a value of another kind reads as zero.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int32_t value) { SetFloat(name, static_cast<float>(value)); }
  int32_t GetInt(std::string_view name) const { return static_cast<int32_t>(GetFloat(name)); }
  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value);
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  // Set on this material or declared by its shader.
  bool HasProperty(std::string_view name) const;

  void SetFloat(int32_t id, float value) { SetFloat(Shader::IdToProperty(id), value); }
  float GetFloat(int32_t id) const { return GetFloat(Shader::IdToProperty(id)); }
  void SetInt(int32_t id, int32_t value) { SetInt(Shader::IdToProperty(id), value); }
  int32_t GetInt(int32_t id) const { return GetInt(Shader::IdToProperty(id)); }
  void SetColor(int32_t id, Color value) { SetColor(Shader::IdToProperty(id), value); }
  Color GetColor(int32_t id) const { return GetColor(Shader::IdToProperty(id)); }
  void SetVector(int32_t id, Vector4 value) { SetVector(Shader::IdToProperty(id), value); }
  Vector4 GetVector(int32_t id) const { return GetVector(Shader::IdToProperty(id)); }
  void SetTexture(int32_t id, std::shared_ptr<Texture> value) { SetTexture(Shader::IdToProperty(id), std::move(value)); }
  std::shared_ptr<Texture> GetTexture(int32_t id) const { return GetTexture(Shader::IdToProperty(id)); }
  bool HasProperty(int32_t id) const { return HasProperty(Shader::IdToProperty(id)); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // Sorted, so the list reads the same whatever the order of enabling.
  std::vector<std::string> shaderKeywords() const;

  // Takes every property and keyword of `source`; the shader stays.
  void CopyPropertiesFromMaterial(const Material& source);

 private:
  const MaterialProperty* Find(std::string_view name) const;

  int32_t renderQueue_ = -1;
  std::unordered_map<std::string, MaterialProperty> values_;
  std::unordered_set<std::string> keywords_;

 public:
  ENGINE_ASSET_CLONE(Material)
};

}  // namespace engine
