// The seam through which a back end that draws renders one camera on request and reads its pixels back.
// Headless none is installed: a camera's render only clears its target, and a read gives that colour.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Camera;
class RenderTexture;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Draws `camera` now, into its target texture or, without one, onto the screen.
  virtual void RenderCamera(const Camera& camera) = 0;
  // The block of `source` (null: the screen) at (x, y), `width` x `height` pixels, bottom-left origin,
  // into `out` bottom row first. The block lies inside the source. False when it cannot be read.
  virtual bool ReadPixels(const RenderTexture* source, int32_t x, int32_t y, int32_t width, int32_t height,
                          std::vector<Color32>& out) = 0;
  // Copies the pixels of `source` (null: the screen) into `destination` (null: the screen), scaled to its
  // size. False when the device cannot; the engine then copies what it keeps of the source.
  virtual bool Blit(const RenderTexture* /*source*/, RenderTexture* /*destination*/) { return false; }
  // `texture` is being destroyed: the device lets go of what it keeps for it.
  virtual void Forget(const RenderTexture* /*texture*/) {}

  // The device that draws now, or null.
  static RenderDevice* Current();
  static void Install(RenderDevice* device);
  // Removes `device` if it is the current one (a newer one stays).
  static void Remove(RenderDevice* device);
};

}  // namespace engine
