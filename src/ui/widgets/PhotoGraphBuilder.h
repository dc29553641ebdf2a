// Renders one camera into a texture and encodes it as the bytes of an image file.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Camera.h"

class PhotoGraphBuilder {
 public:
  enum class ImageFormat { JPG = 0, TGA = 1, PNG = 2 };

  PhotoGraphBuilder(engine::Camera* camera, ImageFormat format);
  void SetImageFormat(ImageFormat format);
  void SetCamera(engine::Camera* camera);
  void ResetImage();
  std::pair<int32_t, int32_t> GetTextureSize() const;
  std::shared_ptr<engine::Texture2D> CamCapture2Texture();
  // None when the capture or the encoding fails (logged).
  std::optional<std::vector<uint8_t>> CamCapture();
  const std::shared_ptr<engine::Texture2D>& Image() const { return _image; }

 private:
  void DeriveTextureFormat();

  engine::Ref<engine::Camera> _camera;
  std::shared_ptr<engine::Texture2D> _image;
  ImageFormat _format = ImageFormat::PNG;
  engine::TextureFormat _tFormat = engine::TextureFormat::RGBA32;
  std::shared_ptr<engine::RenderTexture> _rt;
};
