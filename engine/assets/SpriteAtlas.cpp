// Sprite atlases from JSON, sprites by path, and the resource loaders of textures, sprites and atlases.
#include "engine/assets/JsonText.h"
#include "engine/assets/SpriteAtlas.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteLookup.h"
#include "engine/core/Log.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/math/ColorUtility.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Connects image files and atlas JSON to the resource system and answers sprite lookups by path.
// The loaders registered here read files through a helper that throws, and SpriteAtlas::FromJson
// turns each entry into a Sprite and indexes it by name. FindSprite tries its cache, then a sprite
// file, then a packaged atlas, and last the listeners of SpriteAtlasManager; LoadSprite adds a
// warning when all of that finds nothing. The cache is shared by all lookups and is emptied when
// the resource generation changes.
std::string ReadFile(const std::string& file) {
  auto bytes = Resources::ReadFile(file);
  if (!bytes) throw std::runtime_error("cannot read " + Resources::DisplayName(file));
  return std::move(*bytes);
}

std::shared_ptr<Asset> LoadTexture(const std::string& file, const std::string&) {
  // The 1x1 size is only a start: LoadImageOnFirstUse replaces it with the size in the image
  // header. The pixels stay undecoded, so a damaged body shows up at first use, not here.
  auto texture = std::make_shared<Texture2D>(1, 1);
  if (!texture->LoadImageOnFirstUse(ReadFile(file), Resources::DisplayName(file)))
    throw std::runtime_error("not a PNG or JPEG image");
  return texture;
}

// An absent key returns false and leaves `out` alone, so the caller's default stands. A key that
// is present must hold exactly N elements: a "pivot" of three numbers throws, it is not cut to
// two.
template <size_t N>
bool ReadFloats(const json& j, const char* key, float (&out)[N]) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_array() || it->size() != N) throw std::runtime_error(std::string("\"") + key + "\" needs " +
                                                                    std::to_string(N) + " numbers");
  for (size_t i = 0; i < N; ++i) out[i] = (*it)[i].get<float>();
  return true;
}

// rect, pivot, border and pixelsPerUnit of a sprite entry or sidecar, over the given defaults.
void ReadSpriteFields(const json& j, Rect& rect, Vector2& pivot, Vector4& border, float& ppu) {
  float r[4], p[2], b[4];
  if (ReadFloats(j, "rect", r)) rect = Rect(r[0], r[1], r[2], r[3]);
  if (ReadFloats(j, "pivot", p)) pivot = Vector2(p[0], p[1]);
  if (ReadFloats(j, "border", b)) border = Vector4(b[0], b[1], b[2], b[3]);
  if (auto it = j.find("pixelsPerUnit"); it != j.end()) ppu = it->get<float>();
}

// The stand-in colour and shape of an atlas entry.
void ReadPlaceholder(const json& j, Sprite& sprite) {
  // Both keys are optional and leave the sprite's own defaults when absent, but a value that is
  // present and not understood throws, so a misspelt shape does not pass as the default one.
  if (auto it = j.find("color"); it != j.end()) {
    if (!it->is_string() || !ColorUtility::TryParseHtmlString(it->get<std::string>(), sprite.placeholderColor))
      throw std::runtime_error("\"color\" is not a colour like \"#RRGGBB\"");
  }
  if (auto it = j.find("shape"); it != j.end()) {
    static const std::pair<const char*, SpriteShape> kShapes[] = {
        {"roundedRectangle", SpriteShape::RoundedRectangle}, {"circle", SpriteShape::Circle}, {"diamond", SpriteShape::Diamond}};
    bool known = false;
    for (auto& [name, shape] : kShapes)
      if (it->is_string() && it->get<std::string>() == name) {
        sprite.placeholderShape = shape;
        known = true;
      }
    if (!known) throw std::runtime_error("\"shape\" is not one of roundedRectangle, circle, diamond");
  }
}

// The sprite shares its path with the picture, so the texture is loaded by resource path and the
// file name goes unused. The default is the whole picture, centred pivot, 100 pixels per unit; a
// ".sprite.json" beside it may override any of these.
std::shared_ptr<Asset> LoadSpriteFile(const std::string&, const std::string& resourcePath) {
  // A texture that failed to load has already said why.
  auto texture = Resources::Load<Texture2D>(resourcePath);
  if (!texture) return nullptr;
  Rect rect(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height));
  Vector2 pivot(0.5f, 0.5f);
  Vector4 border;
  float ppu = 100.0f;
  if (auto sidecar = Resources::Resolve(resourcePath, {".sprite.json"})) {
    json j = ParseJsonText(ReadFile(*sidecar));
    if (!j.is_object()) throw std::runtime_error("the sprite settings are not a JSON object");
    ReadSpriteFields(j, rect, pivot, border, ppu);
  }
  return Sprite::Create(texture, rect, pivot, ppu, border);
}

std::shared_ptr<Asset> LoadAtlas(const std::string& file, const std::string& resourcePath) {
  return SpriteAtlas::FromJson(ReadFile(file), resourcePath);
}

// The constant exists for its initialiser, which registers the loaders during static
// initialisation. Texture2D and Sprite take the same extensions, and the requested type decides
// which loader runs.
const bool loadersRegistered = [] {
  Resources::RegisterLoader<Texture2D>({".png", ".jpg", ".jpeg"}, LoadTexture);
  Resources::RegisterLoader<Sprite>({".png", ".jpg", ".jpeg"}, LoadSpriteFile);
  Resources::RegisterLoader<SpriteAtlas>({".atlas.json"}, LoadAtlas);
  return true;
}();

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view text, const std::string& resourcePath) {
  json j = ParseJsonText(text);  // throws with the position of the fault
  if (!j.is_object()) throw std::runtime_error("an atlas is a JSON object");
  auto atlas = std::make_shared<SpriteAtlas>();
  if (auto it = j.find("name"); it != j.end()) atlas->name = it->get<std::string>();
  // The texture comes before the entries because its size is their default rectangle and the limit
  // Sprite::Create checks them against. A null value counts as no texture.
  if (auto it = j.find("texture"); it != j.end() && !it->is_null()) {
    std::string path = it->get<std::string>();
    // Resource paths carry no extension, so "UI/Main.png" is loaded as "UI/Main".
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) path.resize(path.size() - 4);
    atlas->texture = Resources::Load<Texture2D>(path);
    if (!atlas->texture) throw std::runtime_error("the atlas texture \"" + path + "\" is missing");
  }
  auto sprites = j.find("sprites");
  // An atlas without a "sprites" key is valid and empty.
  if (sprites == j.end()) return atlas;
  if (!sprites->is_array()) throw std::runtime_error("\"sprites\" is not a list");
  for (const auto& entry : *sprites) {
    std::string spriteName;
    Rect rect;
    if (atlas->texture)
      rect = Rect(0.0f, 0.0f, static_cast<float>(atlas->texture->width), static_cast<float>(atlas->texture->height));
    Vector2 pivot(0.5f, 0.5f);
    Vector4 border;
    float ppu = 100.0f;
    // A bare string is shorthand for an entry with all defaults, which in an atlas with a texture
    // means the whole texture.
    if (entry.is_string()) {
      spriteName = entry.get<std::string>();
    } else if (entry.is_object() && entry.contains("name")) {
      spriteName = entry["name"].get<std::string>();
      ReadSpriteFields(entry, rect, pivot, border, ppu);
    } else {
      throw std::runtime_error("a sprite entry is a name or an object with a name");
    }
    // An entry marked "placeholder" keeps its stand-in even in an atlas with a texture.
    const bool placeholder = entry.is_object() && entry.value("placeholder", false);
    std::shared_ptr<Sprite> sprite;
    try {
      // With a null texture Create skips the bounds check, so a placeholder's rectangle may be of
      // any non-negative size.
      sprite = Sprite::Create(placeholder ? nullptr : atlas->texture, rect, pivot, ppu, border);
    } catch (const std::invalid_argument& e) {
      // Rethrown with the sprite's name, since Create knows only the numbers and an atlas may list
      // many sprites.
      throw std::runtime_error("sprite \"" + spriteName + "\": " + e.what());
    }
    if (entry.is_object()) {
      try {
        ReadPlaceholder(entry, *sprite);
      } catch (const std::runtime_error& e) {
        throw std::runtime_error("sprite \"" + spriteName + "\": " + e.what());
      }
    }
    // The name must be set before Add, which uses it as the key.
    sprite->name = spriteName;
    // The same form FindSprite takes apart: sprite "coin" of atlas "UI/Main" gets the path
    // "UI/Main/coin".
    sprite->path = resourcePath.empty() ? spriteName : resourcePath + "/" + spriteName;
    if (!atlas->Add(sprite))
      Debug::LogWarning("SpriteAtlas " + resourcePath + ": sprite \"" + spriteName + "\" is listed twice; the first is kept");
  }
  return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
  auto it = byName_.find(std::string(spriteName));
  return it == byName_.end() ? nullptr : sprites_[it->second];
}

// Compares identity, not just the name: a sprite of the same name from another atlas, such as a
// low-resolution twin, does not bind.
bool SpriteAtlas::CanBindTo(const std::shared_ptr<Sprite>& sprite) const {
  if (!sprite) return false;
  auto it = byName_.find(sprite->name);
  return it != byName_.end() && sprites_[it->second] == sprite;
}

bool SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
  if (!sprite || byName_.count(sprite->name)) return false;
  // The size before the push is the index the sprite is about to get. Entries of byName_ are
  // positions in sprites_, so the two must change together and sprites_ must keep its order.
  byName_.emplace(sprite->name, sprites_.size());
  sprites_.push_back(std::move(sprite));
  return true;
}

Event<const std::string&, const SpriteAtlasManager::AtlasCallback&>& SpriteAtlasManager::atlasRequested() {
  static Event<const std::string&, const AtlasCallback&> event;
  // A static initialiser runs once, so the reset hook is added on the first call alone, however
  // often the event is fetched. The hook drops all listeners on a reset.
  static bool hooked = (Application::AddResetHook([] { event.RemoveAll(); }), true);
  (void)hooked;
  return event;
}

std::shared_ptr<SpriteAtlas> SpriteAtlasManager::RequestAtlas(const std::string& tag) {
  auto& event = atlasRequested();
  if (event.Empty()) return nullptr;
  // Shared, so a listener that keeps the callback past the request cannot reach a dead frame.
  auto supplied = std::make_shared<std::shared_ptr<SpriteAtlas>>();
  AtlasCallback callback = [supplied](std::shared_ptr<SpriteAtlas> atlas) {
    // The first atlas that is not null wins: a listener passing null leaves the place open for the
    // next one, and later atlases are ignored.
    if (!*supplied) *supplied = std::move(atlas);
  };
  event.Invoke(tag, callback);
  // Read right after Invoke, so an atlas handed over later does not reach this caller.
  return *supplied;
}

namespace {
// Sprites found in a packaged atlas by "Atlas/sprite", until the assets change: prefabs name them at every
// copy, and looking for a sprite file of that name first searches the asset folders each time.
struct AtlasSpriteCache {
  // The transparent hash lets the map be searched with a string_view, without building a string
  // for each lookup.
  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  uint64_t generation = 0;
  // Weak, so the cache does not keep sprites of a dropped atlas alive; an expired entry just falls
  // through to the full lookup.
  std::unordered_map<std::string, std::weak_ptr<Sprite>, Hash, std::equal_to<>> sprites;
};
AtlasSpriteCache& atlasSprites() {
  static AtlasSpriteCache cache;
  return cache;
}
}  // namespace

std::shared_ptr<Sprite> FindSprite(std::string_view path) {
  auto& cache = atlasSprites();
  // Checked before any lookup, as an entry from an older generation could hide a sprite that has
  // since changed or a file that now takes its place.
  if (cache.generation != Resources::generation()) {
    cache.sprites.clear();
    cache.generation = Resources::generation();
  }
  if (auto it = cache.sprites.find(path); it != cache.sprites.end())
    if (auto sprite = it->second.lock()) return sprite;
  if (auto sprite = Resources::Load<Sprite>(path)) return sprite;
  // The last slash splits atlas from sprite: "UI/Main/coin" asks atlas "UI/Main" for "coin". Paths
  // such as "coin", "/coin" and "UI/" lack one of the halves and give null.
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == path.size()) return nullptr;
  std::string tag(path.substr(0, slash));
  if (auto atlas = Resources::Load<SpriteAtlas>(tag)) {
    auto sprite = atlas->GetSprite(path.substr(slash + 1));
    if (sprite) cache.sprites[std::string(path)] = sprite;
    // Returned even when null: once the resources hold the atlas, listeners are not asked for a
    // sprite it lacks.
    return sprite;
  }
  // An atlas another part supplies on request is asked again each time: it may hand over another one.
  auto atlas = SpriteAtlasManager::RequestAtlas(tag);
  return atlas ? atlas->GetSprite(path.substr(slash + 1)) : nullptr;
}

// A missing sprite draws as nothing at all, so it is said once per lookup, with the path asked for.
std::shared_ptr<Sprite> LoadSprite(std::string_view path) {
  auto sprite = FindSprite(path);
  if (!sprite) Debug::LogWarning("no sprite at \"" + std::string(path) + "\"");
  return sprite;
}

}  // namespace engine
