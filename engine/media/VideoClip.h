// Video clips as assets: length, frame rate, frame count and picture size, from a JSON description.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace engine {

class VideoClip : public Asset {
 public:
  double length = 0.0;  // seconds
  double frameRate = 30.0;
  uint64_t frameCount = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::string originalPath;
  std::string audio;  // resource path of the audio clip that sounds with the picture; empty for none

  // Reads {"length", "frameRate", "frameCount", "width", "height", "audio"}: frameCount defaults to
  // length × frameRate, length to frameCount / frameRate. Throws std::runtime_error for bad data.
  static std::shared_ptr<VideoClip> FromJson(const nlohmann::json& json, const std::string& name = {});
  // Reads a ".video.json" file; null when the file cannot be opened.
  static std::shared_ptr<VideoClip> FromFile(const std::string& file);
  ENGINE_ASSET_CLONE(VideoClip)
};

}  // namespace engine
