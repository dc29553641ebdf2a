// Camera capture into a texture, encoded as JPEG, TGA or PNG bytes; logs through the engine's plain log.
#include "ui/widgets/PhotoGraphBuilder.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "framework/utils/TextFormat.h"

// Renders a camera into a texture it keeps and turns that into file bytes. The format decides the
// pixel layout, and the camera decides the size, so changing either one rebuilds the image.
// CamCapture2Texture fills the image and CamCapture encodes it. Errors in both are caught and
// logged rather than thrown to the caller. The camera is held as a plain pointer, so it must
// outlive its use here.
PhotoGraphBuilder::PhotoGraphBuilder(engine::Camera* camera, ImageFormat format) : _camera(camera), _format(format) {
  DeriveTextureFormat();
  ResetImage();
}

void PhotoGraphBuilder::DeriveTextureFormat() {
  // JPEG has no alpha channel, so its image goes without one; TGA and PNG keep it.
  _tFormat = _format == ImageFormat::JPG ? engine::TextureFormat::RGB24 : engine::TextureFormat::RGBA32;
}

void PhotoGraphBuilder::SetImageFormat(ImageFormat format) {
  _format = format;
  // Comes before ResetImage, which creates the texture with _tFormat.
  DeriveTextureFormat();
  ResetImage();
}

void PhotoGraphBuilder::SetCamera(engine::Camera* camera) {
  _camera = camera;
  ResetImage();
}

std::pair<int32_t, int32_t> PhotoGraphBuilder::GetTextureSize() const {
  // A camera with a target texture is measured by it; without one, or without a camera, the
  // screen's size counts.
  if (_camera && _camera->targetTexture) {
    engine::Debug::Log(TextFormat::Format("{0}.GetTextureSize 1111111111111", "PhotoGraphBuilder"));
    return {_camera->targetTexture->width, _camera->targetTexture->height};
  }
  engine::Debug::Log(TextFormat::Format("{0}.GetTextureSize 3333333333333333", "PhotoGraphBuilder"));
  return {engine::Screen::width(), engine::Screen::height()};
}

void PhotoGraphBuilder::ResetImage() {
  auto [width, height] = GetTextureSize();
  engine::Debug::Log(
      TextFormat::Format("{0}.ResetImage width = {1}, height = {2}", "PhotoGraphBuilder", width, height));
  try {
    _image = std::make_shared<engine::Texture2D>(width, height, _tFormat, false);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    // An empty image stands in, so that _image is not left null for the capture.
    _image = std::make_shared<engine::Texture2D>(0, 0, _tFormat, false);
  }
}

std::shared_ptr<engine::Texture2D> PhotoGraphBuilder::CamCapture2Texture() {
  // Main thread only: nothing here is shared, so no lock is taken.
  try {
    if (!_camera) throw std::runtime_error("PhotoGraphBuilder: no camera to capture");
    auto previous = engine::RenderTexture::active();
    engine::GameObject* go = _camera->gameObject();
    const bool wasActive = go->activeSelf();
    // ReadPixels takes its pixels from the active render texture, so the camera's target has to be
    // active by then.
    engine::RenderTexture::SetActive(_camera->targetTexture);
    go->SetActive(true);
    _camera->Render();
    auto [width, height] = GetTextureSize();
    engine::Debug::Log(TextFormat::Format("Camera Capture: width = {0}, height = {1},  image size ({2}, {3})", width,
                                          height, _image->width, _image->height));
    // The area is measured now, while _image keeps the size of the last ResetImage.
    _image->ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    _image->Apply();
    engine::RenderTexture::SetActive(previous);
    go->SetActive(wasActive);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
  // The builder's own texture, not a copy: the next capture writes over it.
  return _image;
}

std::optional<std::vector<uint8_t>> PhotoGraphBuilder::CamCapture() {
  try {
    auto image = CamCapture2Texture();
    std::vector<uint8_t> bytes;
    switch (_format) {
      case ImageFormat::JPG: bytes = image->EncodeToJPG(); break;
      case ImageFormat::TGA: bytes = image->EncodeToTGA(); break;
      case ImageFormat::PNG: bytes = image->EncodeToPNG(); break;
    }
    // Thrown to reach the catch below, so that an empty result is logged and returned as no value,
    // like other failures.
    if (bytes.empty()) throw std::runtime_error("PhotoGraphBuilder: the image could not be encoded");
    return bytes;
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    return std::nullopt;
  }
}
