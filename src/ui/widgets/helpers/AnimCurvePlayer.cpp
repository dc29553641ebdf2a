// Moves its element towards a target along a timing curve.
#include "ui/widgets/helpers/AnimCurvePlayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void AnimCurvePlayer::Start() {
  isPlay = false;
  isPlaying = false;
  initiallyPosition = transform()->position();
}

void AnimCurvePlayer::Update() {
  if (!isPlay || !targetTransform) {
    // Without a target there is nowhere to go: the run ends.
    isPlay = false;
    isPlaying = false;
    playTimer = 0.0f;
    return;
  }
  isPlaying = true;
  const engine::Vector3 target = targetTransform->position();
  if ((target - initiallyPosition).magnitude() > 0.05f) {
    playTimer += engine::Time::deltaTime();
    const float k = engine::Mathf::Clamp01(TimeAnimationCurve.Evaluate(playTimer));
    transform()->SetPosition(initiallyPosition + (target - initiallyPosition) * k);
  } else {
    transform()->SetPosition(target);
  }
  if ((transform()->position() - target).sqrMagnitude() < 9.99999944e-11f) {
    isPlay = false;
    isPlaying = false;
    playTimer = 0.0f;
  }
}

ENGINE_REGISTER_COMPONENT(AnimCurvePlayer);
