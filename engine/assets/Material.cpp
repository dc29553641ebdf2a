// The shader registry (built-ins plus registered names), property ids, and material property bags.
#include "engine/assets/Material.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"

namespace engine {

namespace {

// `ids` and `names` are two directions of one table and must grow together: names[ids[n]] is n.
// Because slot 0 is taken by the empty name, the first id handed out is 1. The transparent
// comparison on `shaders` lets Find look up a string_view without building a string.
struct ShaderState {
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  std::unordered_map<std::string, int32_t> ids;  // kept across resets: callers cache ids
  std::vector<std::string> names = {""};         // id -> name; id 0 is no property
};

// Built on first call, so code that runs during static initialization, such as `registered` below,
// can use it whatever the order of the globals.
ShaderState& state() {
  static ShaderState s;
  return s;
}

void RegisterBuiltins() {
  const Vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
  // A null pointer of the texture kind: "_MainTex" then counts as declared, so HasProperty is true
  // while GetTexture gives null.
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

// Null means the file could not be read; a file that reads but has bad contents throws from
// FromJson instead.
std::shared_ptr<Asset> LoadMaterialFile(const std::string& file, const std::string& resourcePath) {
  auto text = Resources::ReadFile(file);
  return text ? Material::FromJson(*text, resourcePath) : nullptr;
}

// Runs during static initialization, which puts the built-ins in the registry before main. The
// reset hook later brings the registry back to that state.
const bool registered = [] {
  RegisterBuiltins();
  Application::AddResetHook([] { Shader::ResetStatics(); });
  Resources::RegisterLoader<Material>({".mat.json"}, LoadMaterialFile);
  return true;
}();

float FiniteNumber(const nlohmann::json& value, const std::string& what) {
  if (!value.is_number()) throw std::runtime_error(what + " is not a number");
  const double number = value.get<double>();
  // The limit lies just under the largest float (about 3.4e38), so the cast below cannot overflow.
  // 1e39 is a finite double but is refused here.
  if (!std::isfinite(number) || std::fabs(number) > 3.0e38) throw std::runtime_error(what + " is out of range");
  return static_cast<float>(number);
}

// `least` to 4 numbers; those left out are zero, the fourth `lastDefault` (a colour's alpha is one).
Vector4 NumberList(const nlohmann::json& value, const std::string& what, size_t least, float lastDefault) {
  if (!value.is_array() || value.size() < least || value.size() > 4)
    throw std::runtime_error(what + " needs " + std::to_string(least) + " to 4 numbers");
  // A color of [1, 0.5, 0] with lastDefault 1 becomes (1, 0.5, 0, 1); a property of [0, 1] with
  // lastDefault 0 becomes (0, 1, 0, 0).
  float v[4] = {0.0f, 0.0f, 0.0f, lastDefault};
  for (size_t i = 0; i < value.size(); ++i) v[i] = FiniteNumber(value[i], what);
  return Vector4(v[0], v[1], v[2], v[3]);
}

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
  // The first registration wins: a later call with the same name gets the existing shader, and its
  // queue and properties are dropped.
  if (auto it = shaders.find(name); it != shaders.end()) return it->second;
  auto shader = std::make_shared<Shader>();
  // Copied, not moved, because `name` is still needed as the map key below.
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
  // The id is the index the name is about to take, so it must be read before the push_back.
  int32_t id = static_cast<int32_t>(s.names.size());
  s.names.push_back(key);
  s.ids.emplace(std::move(key), id);
  return id;
}

// Id 0, negative ids and ids never handed out all give the empty name. The reference points into a
// vector, so a PropertyToID call that adds a name can invalidate it.
const std::string& Shader::IdToProperty(int32_t id) {
  auto& names = state().names;
  return (id > 0 && id < static_cast<int32_t>(names.size())) ? names[id] : names[0];
}

// Materials that hold an old shader keep it alive, but Find returns new objects afterwards, so
// pointers from before and after a reset differ even for the built-ins. Property ids are left
// alone.
void Shader::ResetStatics() {
  state().shaders.clear();
  RegisterBuiltins();
}

std::shared_ptr<Material> Material::FromJson(std::string_view text, const std::string& resourcePath) {
  const std::string label = "material \"" + resourcePath + "\": ";
  try {
    // Checked before parsing, so the size limit also bounds the parser's work.
    if (text.size() > kMaxFileBytes)
      throw std::runtime_error("the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::string why;
    // The non-throwing form is needed here: the JSON library's exceptions do not derive from
    // std::runtime_error, so the catch below would miss them and the message would lack the file's
    // label.
    auto json = TryParseJsonText(text, why);
    if (!json) throw std::runtime_error("not valid JSON: " + why);
    if (!json->is_object()) throw std::runtime_error("a material is a JSON object");
    // Unknown members stop the load, so a misspelt "colour" is reported instead of being silently
    // ignored.
    for (const auto& [key, value] : json->items())
      if (key != "shader" && key != "renderQueue" && key != "color" && key != "properties")
        throw std::runtime_error("unknown member \"" + key + "\"");

    std::string shaderName = "Sprites/Default";
    if (auto it = json->find("shader"); it != json->end()) {
      if (!it->is_string()) throw std::runtime_error("\"shader\" is not a name");
      shaderName = it->get<std::string>();
    }
    // Looked up once, at load time, so a custom shader has to be registered before a material file
    // that names it is read.
    auto shader = Shader::Find(shaderName);
    if (!shader) throw std::runtime_error("no shader is named \"" + shaderName + "\"");
    auto material = std::make_shared<Material>(shader);
    const size_t slash = resourcePath.rfind('/');
    // "ui/glow" gives "glow"; a path without a slash is used whole.
    material->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);

    if (auto it = json->find("renderQueue"); it != json->end()) {
      auto queue = JsonInt32(*it);
      // The -1 that stands for the shader's queue is not accepted from a file; leaving the member
      // out has that effect.
      if (!queue || *queue < 0 || *queue > 5000)
        throw std::runtime_error("\"renderQueue\" is not a whole number 0 to 5000");
      material->SetRenderQueue(*queue);
    }
    if (auto it = json->find("color"); it != json->end()) {
      Vector4 c = NumberList(*it, "\"color\"", 3, 1.0f);
      material->SetColor(Color(c.x, c.y, c.z, c.w));
    }
    // Applied after "color", so a "_Color" listed among the properties replaces the value set
    // above.
    if (auto it = json->find("properties"); it != json->end()) {
      if (!it->is_object()) throw std::runtime_error("\"properties\" is not a JSON object");
      if (it->size() > kMaxProperties)
        throw std::runtime_error("more than " + std::to_string(kMaxProperties) + " properties");
      for (const auto& [key, value] : it->items()) {
        if (key.empty()) throw std::runtime_error("a property has no name");
        const std::string what = "property \"" + key + "\"";
        if (value.is_array()) material->SetVector(key, NumberList(value, what, 2, 0.0f));
        else material->SetFloat(key, FiniteNumber(value, what));
      }
    }
    return material;
  } catch (const std::runtime_error& e) {
    // Every check above throws without naming the file; the label is added once, here.
    throw std::runtime_error(label + e.what());
  }
}

Material::Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {
  // Tests the member, since the parameter `s` has been moved from by now.
  if (!shader) throw std::invalid_argument("Material: the shader is null");
}

// The shader and any textures are shared with the source, while the property map and keywords are
// separate copies. The raw renderQueue_ is copied, so a -1 goes on following the shader's queue.
Material::Material(const Material& source)
    : Asset(source),
      shader(source.shader),
      renderQueue_(source.renderQueue_),
      values_(source.values_),
      keywords_(source.keywords_) {}

// The material's own value hides the shader's default even when it is of another kind: after
// SetFloat("_Color", 1), GetColor("_Color") reads zeros, not the default white. The pointer refers
// to an entry in a map, so it should be used before the properties change.
const MaterialProperty* Material::Find(std::string_view name) const {
  std::string key(name);
  if (auto it = values_.find(key); it != values_.end()) return &it->second;
  if (shader)
    if (auto it = shader->properties.find(key); it != shader->properties.end()) return &it->second;
  return nullptr;
}

// Like the other setters, stores the value whether or not the shader declares the name, and
// replaces an earlier value of any kind.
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
  // Null can mean an unset property, a texture set to null or a value of another kind.
  return t ? *t : nullptr;
}

// Unknown ids arrive as the empty name, and a setter called with one stores its value under that
// name, so the empty name is refused outright.
bool Material::HasProperty(std::string_view name) const { return !name.empty() && Find(name) != nullptr; }

// Keywords form a set, not a count: enabling one twice still takes a single DisableKeyword to
// remove it.
void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
void Material::DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }

std::vector<std::string> Material::shaderKeywords() const {
  std::vector<std::string> out(keywords_.begin(), keywords_.end());
  std::sort(out.begin(), out.end());
  return out;
}

// Replaces instead of merging: a property set only on this material is lost and reads its shader's
// default again. Defaults of the source's shader are not brought over, and the render queue stays
// as it was.
void Material::CopyPropertiesFromMaterial(const Material& source) {
  values_ = source.values_;
  keywords_ = source.keywords_;
}

}  // namespace engine
