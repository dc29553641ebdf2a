// The hand-over of a camera's drawn frame to the image receivers on its object.
#include "engine/core/RenderImage.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/assets/RenderTexture.h"
#include "engine/backends/RenderDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace engine {

void Graphics::Blit(RenderTexture* source, RenderTexture* destination) {
  if (!source) return;
  if (RenderDevice* device = RenderDevice::Current())
    if (device->Blit(source, destination)) return;
  if (destination) destination->Clear(source->contents());
}

namespace RenderImage {

void HandOver(Camera& camera) {
  // Read in place: a frame whose cameras have no receiver allocates nothing.
  std::vector<RenderImageReceiver*> receivers;
  for (const auto& component : camera.gameObject()->components()) {
    if (!component || component->IsDestroyed()) continue;
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (behaviour && !behaviour->isActiveAndEnabled()) continue;
    if (auto* receiver = dynamic_cast<RenderImageReceiver*>(component.get())) receivers.push_back(receiver);
  }
  if (receivers.empty()) return;
  RenderTexture* target = camera.targetTexture.get();
  const int32_t width = target ? target->width : std::max(1, Screen::width());
  const int32_t height = target ? target->height : std::max(1, Screen::height());
  // The frame as drawn, apart from the target, which the receivers write.
  auto source = RenderTexture::GetTemporary(width, height);
  source->Create();
  if (target)
    Graphics::Blit(target, source.get());
  else if (RenderDevice* device = RenderDevice::Current(); !device || !device->Blit(nullptr, source.get()))
    source->Clear(camera.backgroundColor);
  for (RenderImageReceiver* receiver : receivers) {
    try {
      receiver->OnRenderImage(source.get(), target);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  RenderTexture::ReleaseTemporary(source);
}

void HandOverFrame() {
  // The list keeps its capacity from frame to frame; taken out while in use, so a nested call has its own.
  static std::vector<Camera*> kept;
  std::vector<Camera*> cameras = std::move(kept);
  Camera::GetAllCameras(cameras);
  for (Camera* camera : cameras)
    if (camera) HandOver(*camera);
  kept = std::move(cameras);
}

// Each frame's cameras hand their frames over once the frame is drawn, before its end-of-frame work.
const bool hooked = [] {
  Application::AddLoopHook(LoopPhase::EndOfFrame, HandOverFrame);
  return true;
}();

}  // namespace RenderImage

}  // namespace engine
