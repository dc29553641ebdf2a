// A camera's frame handed over after it is drawn: a component on the camera's object that is a
// RenderImageReceiver gets the drawn frame as `source` and the camera's own target (null: the screen) as
// `destination`, and copies into the destination what is to be shown (Graphics::Blit), as an image effect
// does. It runs after every render of the camera: an on-demand render into an off-screen target, and each
// frame once the back end has drawn it.
#pragma once
#include <vector>

namespace engine {

class Camera;
class RenderTexture;

class RenderImageReceiver {
 public:
  virtual ~RenderImageReceiver() = default;
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

namespace Graphics {
// Copies what `source` holds into `destination` (null: the screen), through the drawing back end when there is
// one; without one the target takes the source's contents as the engine keeps them.
void Blit(RenderTexture* source, RenderTexture* destination);
}  // namespace Graphics

namespace RenderImage {
// Hands the camera's frame to its receivers; nothing when it has none. Camera::Render runs it, and each
// frame runs HandOverFrame for the enabled cameras once the frame is drawn.
void HandOver(Camera& camera);
void HandOverFrame();
}  // namespace RenderImage

}  // namespace engine
