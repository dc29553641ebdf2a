// Small helpers around particle systems, animators, animation events, post-processing components and guarded buttons.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Selectable.h"
#include "framework/scene/GameObjectVisitor.h"

namespace Framework {

class ParticleSystemUtils {
 public:
  static void Play(engine::ParticleSystem* ps, bool withChildren);
  static void Play(const std::vector<engine::ParticleSystem*>* pss, bool withChildren);
  // Stops emitting; particles already out live on.
  static void Stop(engine::ParticleSystem* ps, bool withChildren);
  static void Stop(const std::vector<engine::ParticleSystem*>* pss, bool withChildren);
};

class AnimatorUtils {
 public:
  // Exact name; null when the controller has no such clip.
  static std::shared_ptr<engine::AnimationClip> GetClipInfo(engine::Animator* animator, const std::string& clipName);
};

// Runs the callback registered under an animation event's text parameter; one table for every receiver.
class AnimationEventReceiver : public engine::Behaviour {
 public:
  static void AddCallback(const std::string& param, std::function<void()> callback);
  static void RemoveCallback(const std::string& param);
  void OnAnimationEvent(const std::string& strParam);
};

class PostProcessingUtils {
 public:
  template <typename T>
  static T* AddPostProcessing(engine::Camera* camera) {
    return camera ? GameObject_MonoBehaviour::GetOrCreateComponent<T>(camera->gameObject()) : nullptr;
  }
  template <typename T>
  static void RemovePostProcessing(engine::Camera* camera) {
    if (!camera) return;
    if (auto found = camera->gameObject()->GetComponent<T>()) engine::Destroy(found);
  }
};

// Guards a button with the global click lock: after any guarded click, every guarded button
// ignores clicks for LimitTouchTime seconds of real time.
class ButtonUtils : public engine::Behaviour {
 public:
  static inline bool cannotTouch = false;
  static float LimitTouchTime();
  static void SetLimitTouchTime(float seconds);

  std::function<void()> onClick;
  engine::Ref<engine::Button> btn;
  bool isPlayDefaultAudio = true;

  static ButtonUtils* Add(engine::GameObject* go, std::function<void()> action, bool isPlayDefaultAudio = true);
  static ButtonUtils* Add(engine::Button* button, std::function<void()> action, bool isPlayDefaultAudio = true);

  void Awake() override;
  void OnClick();
};

}  // namespace Framework
