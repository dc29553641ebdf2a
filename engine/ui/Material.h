// A material: a shader name and a bag of named floats, colours, vectors and textures.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture;

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
  // Copies shader and properties (the usual "new Material(other)").
  static std::shared_ptr<Material> CopyOf(const Material& other);

  std::string shader;
  int32_t renderQueue = -1;

  bool HasProperty(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  void SetInt(const std::string& name, int32_t value) { floats_[name] = static_cast<float>(value); }
  void SetColor(const std::string& name, const Color& value) { colors_[name] = value; }
  void SetVector(const std::string& name, const Vector4& value) { vectors_[name] = value; }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> value) { textures_[name] = std::move(value); }
  // Unknown names give zero values (a null texture).
  float GetFloat(const std::string& name) const;
  int32_t GetInt(const std::string& name) const { return static_cast<int32_t>(GetFloat(name)); }
  Color GetColor(const std::string& name) const;
  Vector4 GetVector(const std::string& name) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;

  // "_Color" and "_MainTex", as the usual shaders name them.
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, Vector4> vectors_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
