// The skeletal animation switch.
#include "ui/effects/SpineAnimationChange.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

// References that are already set are kept. The forced apply restarts the animation on each
// enable, even when track 0 already plays it with the same loop setting.
void SpineAnimationChange::OnEnable() {
  if (!m_skeletonGraphic) m_skeletonGraphic = gameObject()->GetComponent<engine::skeleton::SkeletonGraphic>();
  if (!m_SkeletonAnimation) m_SkeletonAnimation = gameObject()->GetComponent<engine::skeleton::SkeletonAnimation>();
  DidApplyAnimation(true);
}

// Compares the fields with the pair last seen, not with what is playing, so a frame without a
// change does no lookup.
void SpineAnimationChange::LateUpdate() {
  if (AnimationIndex_Int != m_AppliedIndex || AnimationLoop_Bool != m_AppliedLoop) DidApplyAnimation(false);
}

// The graphic wins when both components exist. GetAnimationState must keep the same order, or a
// name from one skeleton would be started on the other.
std::shared_ptr<engine::skeleton::SkeletonData> SpineAnimationChange::Data() const {
  if (m_skeletonGraphic) return m_skeletonGraphic->skeletonDataAsset;
  if (m_SkeletonAnimation) return m_SkeletonAnimation->skeletonDataAsset;
  return nullptr;
}

// Missing data, an index out of range and a null entry all give an empty name, which
// DidApplyAnimation treats as a failure.
std::string SpineAnimationChange::GetAnimationName(int32_t animationIndex) const {
  auto data = Data();
  if (!data || animationIndex < 0 || static_cast<size_t>(animationIndex) >= data->animations.size() ||
      !data->animations[static_cast<size_t>(animationIndex)])
    return "";
  return data->animations[static_cast<size_t>(animationIndex)]->name;
}

int32_t SpineAnimationChange::GetAnimationCount() const {
  auto data = Data();
  return data ? static_cast<int32_t>(data->animations.size()) : 0;
}

engine::skeleton::AnimationState* SpineAnimationChange::GetAnimationState() const {
  if (m_skeletonGraphic) return m_skeletonGraphic->animationState();
  if (m_SkeletonAnimation) return m_SkeletonAnimation->animationState();
  return nullptr;
}

bool SpineAnimationChange::DidApplyAnimation(bool force) {
  // The fields are taken as seen whatever comes of them, so a refused index is said once.
  m_AppliedIndex = AnimationIndex_Int;
  m_AppliedLoop = AnimationLoop_Bool;
  // Without skeleton data the count is 0, so even index 0 is refused here; with three animations 0
  // to 2 pass.
  if (AnimationIndex_Int < 0 || AnimationIndex_Int >= GetAnimationCount()) {
    engine::Debug::Log("DidApplyAnimation error AnimationIndex_Int: " + std::to_string(AnimationIndex_Int));
    return false;
  }
  const std::string name = GetAnimationName(AnimationIndex_Int);
  if (name.empty()) {
    engine::Debug::Log("DidApplyAnimation error animationName: " + name);
    return false;
  }
  auto* state = GetAnimationState();
  if (!state) {
    engine::Debug::Log("DidApplyAnimation error state null animationName: " + name);
    return false;
  }
  if (!force)
    if (auto current = state->GetCurrent(0))
      if (current->animation() && current->animation()->name == name && current->loop == AnimationLoop_Bool) {
        engine::Debug::Log("DidApplyAnimation same name: " + name);
        return false;
      }
  PlayName = name;
  // Clearing has to come before SetAnimation, or it would remove the animation just started.
  state->ClearTracks();
  state->SetAnimation(0, PlayName, AnimationLoop_Bool);
  // A zero step runs the state's update right after the switch without advancing its time.
  UpdateSkeletonAnimation(0);
  return true;
}

// Steps both components when both are set, unlike the lookups above, which stop at the graphic.
void SpineAnimationChange::UpdateSkeletonAnimation(float deltaTime) {
  if (m_skeletonGraphic)
    if (auto* state = m_skeletonGraphic->animationState()) state->Update(deltaTime);
  if (m_SkeletonAnimation)
    if (auto* state = m_SkeletonAnimation->animationState()) state->Update(deltaTime);
}

ENGINE_REGISTER_COMPONENT(SpineAnimationChange);
