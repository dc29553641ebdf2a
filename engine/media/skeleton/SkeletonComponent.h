// What skeleton components share: the skeleton data, the animation state and its advance each frame.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/media/skeleton/AnimationState.h"
#include "engine/media/skeleton/SkeletonData.h"

namespace engine::skeleton {

// Timing: the state advances in LateUpdate ahead of game behaviours by Time::deltaTime
// (unscaled with `unscaledTime`) × timeScale, unless frozen.
class SkeletonComponent : public Behaviour {
 public:
  std::shared_ptr<SkeletonData> skeletonDataAsset;
  float timeScale = 1.0f;
  bool freeze = false;
  bool unscaledTime = false;
  std::string initialSkinName;

  // The animation state, built on first use from skeletonDataAsset; null without data.
  AnimationState* animationState();
  bool IsValid() const { return state_ != nullptr; }
  // Builds the state and sets the starting animation on track 0; with overwrite, rebuilds.
  void Initialize(bool overwrite);
  // Sets the data and rebuilds; logs an error and keeps nothing for a missing asset path.
  bool SetSkeletonData(const std::string& resourcePath);

 protected:
  void Awake() override;
  void LateUpdate() override;
  virtual std::string startingAnimationName() const = 0;
  virtual bool startingAnimationLoops() const = 0;

 private:
  std::unique_ptr<AnimationState> state_;

 public:
  ENGINE_SERIALIZE(SkeletonComponent, skeletonDataAsset, timeScale, freeze, unscaledTime, initialSkinName);
};

}  // namespace engine::skeleton
