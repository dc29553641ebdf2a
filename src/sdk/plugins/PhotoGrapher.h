// Renders a camera into its render texture once and returns the picture as JPEG bytes.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Camera.h"

class PhotoGrapher {
 public:
  // The camera renders into a render texture; the picture has its size.
  explicit PhotoGrapher(engine::Camera* camera);
  // None on failure (no camera or render texture), after an error line.
  std::optional<std::vector<uint8_t>> CamCapture();

 private:
  engine::Ref<engine::Camera> _camera;
  std::shared_ptr<engine::Texture2D> _image;
};
