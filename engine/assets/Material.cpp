// The shader registry (built-ins plus registered names), property ids, and material property bags.
#include "engine/assets/Material.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Application.h"

namespace engine {

namespace {

struct ShaderState {
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  std::unordered_map<std::string, int32_t> ids;  // kept across resets: callers cache ids
  std::vector<std::string> names = {""};         // id -> name; id 0 is no property
};

ShaderState& state() {
  static ShaderState s;
  return s;
}

void RegisterBuiltins() {
  const Vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
  std::shared_ptr<Texture> none;
  Shader::Register("UI/Default", 3000,
                   {{"_MainTex", none}, {"_Color", white}, {"_StencilComp", 8.0f}, {"_Stencil", 0.0f},
                    {"_StencilOp", 0.0f}, {"_StencilWriteMask", 255.0f}, {"_StencilReadMask", 255.0f},
                    {"_ColorMask", 15.0f}, {"_UseUIAlphaClip", 0.0f}});
  Shader::Register("Sprites/Default", 3000,
                   {{"_MainTex", none}, {"_Color", white}, {"_RendererColor", white}, {"_Flip", white},
                    {"PixelSnap", 0.0f}});
  Shader::Register("Unlit/Texture", 2000, {{"_MainTex", none}});
}

const bool registered = [] {
  RegisterBuiltins();
  Application::AddResetHook([] { Shader::ResetStatics(); });
  return true;
}();

float AsFloat(const MaterialProperty& p) {
  if (auto* f = std::get_if<float>(&p)) return *f;
  return 0.0f;
}
Vector4 AsVector(const MaterialProperty& p) {
  if (auto* v = std::get_if<Vector4>(&p)) return *v;
  return Vector4();
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& shaders = state().shaders;
  auto it = shaders.find(name);
  return it == shaders.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Register(std::string name, int32_t renderQueue,
                                         std::unordered_map<std::string, MaterialProperty> properties) {
  auto& shaders = state().shaders;
  if (auto it = shaders.find(name); it != shaders.end()) return it->second;
  auto shader = std::make_shared<Shader>();
  shader->name = name;
  shader->renderQueue = renderQueue;
  shader->properties = std::move(properties);
  shaders.emplace(std::move(name), shader);
  return shader;
}

int32_t Shader::PropertyToID(std::string_view name) {
  auto& s = state();
  std::string key(name);
  if (auto it = s.ids.find(key); it != s.ids.end()) return it->second;
  int32_t id = static_cast<int32_t>(s.names.size());
  s.names.push_back(key);
  s.ids.emplace(std::move(key), id);
  return id;
}

const std::string& Shader::IdToProperty(int32_t id) {
  auto& names = state().names;
  return (id > 0 && id < static_cast<int32_t>(names.size())) ? names[id] : names[0];
}

void Shader::ResetStatics() {
  state().shaders.clear();
  RegisterBuiltins();
}

Material::Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {
  if (!shader) throw std::invalid_argument("Material: the shader is null");
}

Material::Material(const Material& source)
    : Asset(source),
      shader(source.shader),
      renderQueue_(source.renderQueue_),
      values_(source.values_),
      keywords_(source.keywords_) {}

const MaterialProperty* Material::Find(std::string_view name) const {
  std::string key(name);
  if (auto it = values_.find(key); it != values_.end()) return &it->second;
  if (shader)
    if (auto it = shader->properties.find(key); it != shader->properties.end()) return &it->second;
  return nullptr;
}

void Material::SetFloat(std::string_view name, float value) { values_[std::string(name)] = value; }
float Material::GetFloat(std::string_view name) const {
  auto* p = Find(name);
  return p ? AsFloat(*p) : 0.0f;
}

void Material::SetColor(std::string_view name, Color c) { values_[std::string(name)] = Vector4(c.r, c.g, c.b, c.a); }
Color Material::GetColor(std::string_view name) const {
  Vector4 v = GetVector(name);
  return Color(v.x, v.y, v.z, v.w);
}

void Material::SetVector(std::string_view name, Vector4 value) { values_[std::string(name)] = value; }
Vector4 Material::GetVector(std::string_view name) const {
  auto* p = Find(name);
  return p ? AsVector(*p) : Vector4();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
  values_[std::string(name)] = std::move(value);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  auto* p = Find(name);
  if (!p) return nullptr;
  auto* t = std::get_if<std::shared_ptr<Texture>>(p);
  return t ? *t : nullptr;
}

bool Material::HasProperty(std::string_view name) const { return !name.empty() && Find(name) != nullptr; }

void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
void Material::DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }

std::vector<std::string> Material::shaderKeywords() const {
  std::vector<std::string> out(keywords_.begin(), keywords_.end());
  std::sort(out.begin(), out.end());
  return out;
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
  values_ = source.values_;
  keywords_ = source.keywords_;
}

}  // namespace engine
