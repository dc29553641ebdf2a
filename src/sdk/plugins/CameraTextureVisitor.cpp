// The frame copy of a camera on request.
#include "sdk/plugins/CameraTextureVisitor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "sdk/util/DebugUtil.h"

// Copies the camera's image into RT when asked, and passes it on every frame.
ENGINE_REGISTER_COMPONENT(CameraTextureVisitor);

void CameraTextureVisitor::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  // Reading clears the request, so it is used up even while RT is null.
  if (CopyRTOnce() && RT) {
    engine::Graphics::Blit(source, RT.get());
    QuenlowSDK::DebugUtil::Log("Camera[{0}]:Blit a render texture", gameObject()->name);
  }
  engine::Graphics::Blit(source, destination);
}
