// Base of loaded assets (text, prefabs, sprites, clips...), shared by every holder; and text assets.
#pragma once
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  // the file name without folders and extension
  std::string path;  // the resource path it was loaded by
};

class TextAsset : public Asset {
 public:
  std::string text;  // the whole file, as bytes (UTF-8 for text)
  const std::string& bytes() const { return text; }
};

}  // namespace engine
