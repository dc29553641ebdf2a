// A skeleton drawn inside the UI, started on track 0 with its starting animation.
#pragma once
#include <string>

#include "engine/media/skeleton/SkeletonComponent.h"

namespace engine::skeleton {

class SkeletonGraphic : public SkeletonComponent {
 public:
  std::string startingAnimation;  // set on track 0 at initialisation
  bool startingLoop = false;
  bool raycastTarget = false;
  ENGINE_SERIALIZE(SkeletonGraphic, startingAnimation, startingLoop, raycastTarget);

 protected:
  std::string startingAnimationName() const override { return startingAnimation; }
  bool startingAnimationLoops() const override { return startingLoop; }
};

}  // namespace engine::skeleton
