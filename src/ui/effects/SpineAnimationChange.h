// Lets a keyframe animation pick which animation of a skeleton plays: it changes AnimationIndex_Int and
// AnimationLoop_Bool, and the component starts the skeleton's animation of that index, looping or not.
#pragma once
#include <cstdint>
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/media/skeleton/SkeletonAnimation.h"
#include "engine/media/skeleton/SkeletonGraphic.h"

class SpineAnimationChange : public engine::Behaviour {
 public:
  engine::Ref<engine::skeleton::SkeletonGraphic> m_skeletonGraphic;
  engine::Ref<engine::skeleton::SkeletonAnimation> m_SkeletonAnimation;
  int32_t AnimationIndex_Int = 0;
  bool AnimationLoop_Bool = false;
  std::string PlayName;

  // Starts the animation the fields name; false (with a log line) when it cannot or, without `force`, when
  // track 0 already plays it with that loop setting.
  bool DidApplyAnimation(bool force);
  std::string GetAnimationName(int32_t animationIndex) const;
  int32_t GetAnimationCount() const;
  engine::skeleton::AnimationState* GetAnimationState() const;
  void UpdateSkeletonAnimation(float deltaTime);

  ENGINE_SERIALIZE(SpineAnimationChange, AnimationIndex_Int, AnimationLoop_Bool);

 protected:
  void OnEnable() override;
  // The keyframe animation writes the fields; a change is applied in the same frame.
  void LateUpdate() override;

 private:
  std::shared_ptr<engine::skeleton::SkeletonData> Data() const;
  int32_t m_AppliedIndex = -1;
  bool m_AppliedLoop = false;
};
