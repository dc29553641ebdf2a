// Base of loaded assets (text, prefabs, sprites, clips...), shared by every holder; and text assets.
#pragma once
#include <memory>
#include <string>

// The copy of an asset kind whose members copy as they should.
#define ENGINE_ASSET_CLONE(T) \
  std::shared_ptr<::engine::Asset> Clone() const override { return std::make_shared<T>(*this); }

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  // What instantiating an asset makes: a new asset of the same kind and contents that nobody else holds.
  virtual std::shared_ptr<Asset> Clone() const = 0;
  std::string name;  // the file name without folders and extension
  std::string path;  // the resource path it was loaded by
};

class TextAsset : public Asset {
 public:
  std::string text;  // the whole file, as bytes (UTF-8 for text)
  const std::string& bytes() const { return text; }
  ENGINE_ASSET_CLONE(TextAsset)
};

}  // namespace engine
