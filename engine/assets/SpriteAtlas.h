// A named set of sprites read from "<path>.atlas.json", optionally cut from one texture.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"

namespace engine {

// File form: {"name": "...", "texture": "resource/path" (optional, a PNG),
//             "sprites": ["name", {"name": "...", "rect": [x, y, w, h], "pivot": [x, y],
//                                  "border": [l, b, r, t], "pixelsPerUnit": 100,
//                                  "color": "#RRGGBB[AA]", "shape": "roundedRectangle" | "circle" | "diamond",
//                                  "placeholder": true}]}
// Colour and shape are what a sprite without a texture is drawn as; "placeholder" keeps an entry without
// the atlas texture.
// Low-resolution twins are separate atlases ("UI/Main.SD") with sprites of the same names.
class SpriteAtlas : public Asset {
 public:
  // Parses the file form; `resourcePath` names the atlas in messages. Throws std::runtime_error
  // for malformed text, a missing texture or a sprite outside it; a name listed twice keeps the first.
  static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json, const std::string& resourcePath = "");

  std::shared_ptr<Texture2D> texture;  // null for a data-only atlas

  // The sprite of that exact name, or null.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  int32_t spriteCount() const { return static_cast<int32_t>(sprites_.size()); }
  // In file order.
  const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
  bool CanBindTo(const std::shared_ptr<Sprite>& sprite) const;

  // Adds a sprite; false (nothing added) when one of that name is already there.
  bool Add(std::shared_ptr<Sprite> sprite);

 private:
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::unordered_map<std::string, size_t> byName_;

 public:
  ENGINE_ASSET_CLONE(SpriteAtlas)
};

// Late binding of atlases: when a sprite names an atlas that the resources do not hold, the engine raises
// atlasRequested with the atlas's name and a callback; a listener that can supply the atlas hands it to
// the callback at once (null when it has none). Listeners are removed by their token.
class SpriteAtlasManager {
 public:
  using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  static Event<const std::string&, const AtlasCallback&>& atlasRequested();
  // Raises the request; the first atlas a listener supplied, or null (also with no listener).
  static std::shared_ptr<SpriteAtlas> RequestAtlas(const std::string& tag);
};

// A sprite by resource path: a sprite file ("UI/Icons/coin" -> coin.png), or else a sprite of an
// atlas ("UICommonAtlas/btn_green" -> sprite btn_green of UICommonAtlas.atlas.json, or of the atlas
// that answers the request for "UICommonAtlas" when there is no such file). Null when neither.
std::shared_ptr<Sprite> LoadSprite(std::string_view path);

}  // namespace engine
