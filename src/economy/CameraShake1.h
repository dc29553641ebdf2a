// Shakes a scene node about its place for a while: the board camera when a bomb goes off.
#pragma once
#include "engine/core/Transform.h"

class CameraShake1 {
 public:
  // A fixed zig-zag that fades out and ends where it began, so that no random draw of the board's
  // source is spent on a look. A missing node logs "Shake1 null obj".
  static void DoShake(engine::Transform* node, float duration, float magnitude, float frequency);
};
