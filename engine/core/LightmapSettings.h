// The light maps of the loaded scene: baked textures, one colour and one direction map per entry.
#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace engine {

struct LightmapData {
  std::shared_ptr<Texture2D> lightmapColor;
  std::shared_ptr<Texture2D> lightmapDir;
};

class LightmapSettings {
 public:
  // Empty: the scene has no light-map array.
  static const std::vector<LightmapData>& lightmaps();
  static void SetLightmaps(std::vector<LightmapData> maps);
};

}  // namespace engine
