// Moves its element from where it started towards a target along a timing curve, once started.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/routines/AnimationCurve.h"

class AnimCurvePlayer : public engine::Behaviour {
 public:
  engine::AnimationCurve TimeAnimationCurve;
  engine::Ref<engine::Transform> targetTransform;
  engine::Vector3 initiallyPosition;
  float playTimer = 0.0f;
  bool isPlay = false;
  bool isPlaying = false;
  ENGINE_SERIALIZE(AnimCurvePlayer, targetTransform, isPlay);

 protected:
  void Start() override;
  void Update() override;
};
