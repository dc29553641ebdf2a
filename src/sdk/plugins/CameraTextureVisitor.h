// On a camera's object: copies one rendered frame of the camera into a render texture on request, and passes
// every frame on unchanged.
#pragma once
#include <memory>

#include "engine/assets/RenderTexture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/RenderImage.h"

class CameraTextureVisitor : public engine::Behaviour, public engine::RenderImageReceiver {
 public:
  std::shared_ptr<engine::RenderTexture> RT;  // the texture the next frame is copied into

  // Reading gives the flag and clears it; setting it captures exactly the next rendered frame.
  bool CopyRTOnce() {
    const bool once = _copyRTOnce;
    _copyRTOnce = false;
    return once;
  }
  void SetCopyRTOnce(bool value) { _copyRTOnce = value; }

  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

 private:
  bool _copyRTOnce = false;
};
