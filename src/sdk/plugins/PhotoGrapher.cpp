// Camera pictures.
#include "sdk/plugins/PhotoGrapher.h"

#include <exception>
#include <stdexcept>

#include "engine/assets/RenderTexture.h"
#include "engine/core/GameObject.h"
#include "sdk/util/DebugUtil.h"

// Takes a camera's picture by rendering it into its own render texture and copying the pixels into
// one image that is reused between captures. The constructor sizes that image from the render
// texture; with no camera, no render texture or an empty size it stays null, and CamCapture then
// logs an error and returns none.
PhotoGrapher::PhotoGrapher(engine::Camera* camera) : _camera(camera) {
  if (camera && camera->targetTexture && camera->targetTexture->width > 0 && camera->targetTexture->height > 0)
    _image = std::make_shared<engine::Texture2D>(camera->targetTexture->width, camera->targetTexture->height,
                                                 engine::TextureFormat::RGB24, false);
}

std::optional<std::vector<uint8_t>> PhotoGrapher::CamCapture() {
  try {
    if (!_camera || !_camera->targetTexture || !_image) throw std::runtime_error("CamCapture: no camera render texture");
    auto previous = engine::RenderTexture::active();
    engine::GameObject* object = _camera->gameObject();
    // The object is switched on just for this render, and its earlier state goes back afterwards
    // together with the earlier active render texture.
    const bool wasActive = object->activeSelf();
    engine::RenderTexture::SetActive(_camera->targetTexture);
    object->SetActive(true);
    _camera->Render();
    _image->ReadPixels(engine::Rect(0, 0, static_cast<float>(_image->width), static_cast<float>(_image->height)), 0, 0);
    _image->Apply();
    engine::RenderTexture::SetActive(previous);
    object->SetActive(wasActive);
    return _image->EncodeToJPG();
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return std::nullopt;
  }
}
