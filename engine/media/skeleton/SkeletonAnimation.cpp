// A scene skeleton: changing its animation name plays the new animation on track 0.
#include "engine/media/skeleton/SkeletonAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/media/MediaCommon.h"

namespace engine::skeleton {

ENGINE_REGISTER_COMPONENT(SkeletonAnimation, SkeletonComponent);
ENGINE_EXECUTION_ORDER(SkeletonAnimation, kMediaUpdateOrder);

void SkeletonAnimation::SetAnimationName(const std::string& name) {
  animationName = name;
  AnimationState* state = animationState();
  if (!state) return;
  if (name.empty()) {
    state->ClearTrack(0);
    return;
  }
  auto current = state->GetCurrent(0);
  if (current && current->animation()->name == name && current->loop == loop) return;
  state->SetAnimation(0, name, loop);
}

}  // namespace engine::skeleton
