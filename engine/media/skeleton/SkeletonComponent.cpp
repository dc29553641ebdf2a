// Skeleton components: building the animation state, the starting animation and the frame advance.
#include "engine/media/skeleton/SkeletonComponent.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/media/MediaCommon.h"

namespace engine::skeleton {

ENGINE_REGISTER_COMPONENT_BASE(SkeletonComponent);

AnimationState* SkeletonComponent::animationState() {
  if (!state_ && skeletonDataAsset) Initialize(false);
  return state_.get();
}

void SkeletonComponent::Initialize(bool overwrite) {
  if (state_ && !overwrite) return;
  state_.reset();
  if (!skeletonDataAsset) return;
  state_ = std::make_unique<AnimationState>(skeletonDataAsset);
  std::string starting = startingAnimationName();
  if (starting.empty()) return;
  // A starting name the skeleton lacks leaves the track empty, as the runtime does.
  if (auto anim = skeletonDataAsset->FindAnimation(starting)) state_->SetAnimation(0, anim, startingAnimationLoops());
}

bool SkeletonComponent::SetSkeletonData(const std::string& resourcePath) {
  auto data = Resources::Load<SkeletonData>(resourcePath);
  if (!data) {
    Debug::LogError("Skeleton data \"" + resourcePath + "\" could not be loaded");
    return false;
  }
  skeletonDataAsset = std::move(data);
  Initialize(true);
  return true;
}

void SkeletonComponent::Awake() { Initialize(false); }

void SkeletonComponent::LateUpdate() {
  if (freeze) return;
  if (AnimationState* state = animationState()) state->Update(MediaDeltaTime(unscaledTime) * timeScale);
}

}  // namespace engine::skeleton
