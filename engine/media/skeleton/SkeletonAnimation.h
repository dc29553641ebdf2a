// A skeleton animated in the scene, started on track 0 with its animation name.
#pragma once
#include <string>

#include "engine/media/skeleton/SkeletonComponent.h"

namespace engine::skeleton {

class SkeletonAnimation : public SkeletonComponent {
 public:
  std::string animationName;  // started on track 0 at initialisation
  bool loop = false;
  ENGINE_SERIALIZE(SkeletonAnimation, animationName, loop);

  // Sets track 0 to the animation (clears the track for an empty name) and remembers it.
  void SetAnimationName(const std::string& name);

 protected:
  std::string startingAnimationName() const override { return animationName; }
  bool startingAnimationLoops() const override { return loop; }
};

}  // namespace engine::skeleton
