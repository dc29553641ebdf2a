// The state-machine animator: plays the states of a controller, follows its transitions and raises clip events.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/media/MediaCommon.h"
#include "engine/media/RuntimeAnimatorController.h"

namespace engine {

struct AnimatorStateInfo {
  int32_t fullPathHash = 0;
  int32_t shortNameHash = 0;
  int32_t nameHash = 0;  // the full path hash, as the engine's older name for it
  int32_t tagHash = 0;
  float length = 0.0f;          // seconds the state takes at its speed
  float normalizedTime = 0.0f;  // 0..1 over one pass; counts on past 1 (the loops, or the held end)
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;

  bool IsName(const std::string& name) const;  // the short name or "<layer>.<name>"
  bool IsTag(const std::string& tag) const;
};

struct AnimatorClipInfo {
  std::shared_ptr<AnimationClip> clip;
  float weight = 1.0f;
};

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

// Timing rules: the animator advances once a frame, in LateUpdate ahead of game behaviours
// (by Time::deltaTime × speed, or the unscaled delta in UnscaledTime mode). Play and
// CrossFade take effect at that next advance, and the new state then runs for that frame.
// After advancing, the transitions are tried (the transition taken by a trigger or an exit
// time switches at once when its duration is 0, and the new state starts running from the
// next frame). Clip events fire in the advance whose time passes their time, once per pass
// through the clip; during a cross-fade both clips raise theirs.
class Animator : public Behaviour, public MediaRequestLog {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // When false (the default), disabling the animator or its object returns it to the
  // default states and parameter values, as the engine does.
  bool keepAnimatorStateOnDisable = false;
  // Prefabs name the controller by resource path: "runtimeAnimatorController": "Animations/UI/UIPopup".
  ENGINE_SERIALIZE(Animator, (runtimeAnimatorController, SetRuntimeAnimatorController), speed,
                   keepAnimatorStateOnDisable);

  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Swapping the controller starts its default states with default parameters.
  void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
  bool isInitialized() const { return controller_ != nullptr; }

  int32_t layerCount() const;
  std::string GetLayerName(int32_t layer) const;
  int32_t GetLayerIndex(const std::string& name) const;  // -1 when absent
  float GetLayerWeight(int32_t layer) const;
  void SetLayerWeight(int32_t layer, float weight);

  // Layer -1: the first layer that has the state. normalizedTime kKeepTime: a state that is
  // already playing goes on; another starts at 0.
  void Play(const std::string& stateName, int32_t layer = -1, float normalizedTime = kKeepTime);
  void Play(int32_t stateNameHash, int32_t layer = -1, float normalizedTime = kKeepTime);
  void PlayInFixedTime(const std::string& stateName, int32_t layer = -1, float fixedTime = kKeepTime);
  void PlayInFixedTime(int32_t stateNameHash, int32_t layer = -1, float fixedTime = kKeepTime);
  // Cross-fades over a part of the current state's length.
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int32_t layer = -1,
                 float normalizedTimeOffset = kKeepTime);
  void CrossFade(int32_t stateNameHash, float normalizedTransitionDuration, int32_t layer = -1,
                 float normalizedTimeOffset = kKeepTime);
  // Cross-fades over seconds.
  void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int32_t layer = -1,
                            float fixedTimeOffset = 0.0f);
  void CrossFadeInFixedTime(int32_t stateNameHash, float fixedTransitionDuration, int32_t layer = -1,
                            float fixedTimeOffset = 0.0f);

  void SetTrigger(const std::string& name);
  void SetTrigger(int32_t id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int32_t id);
  void SetBool(const std::string& name, bool value);
  void SetBool(int32_t id, bool value);
  bool GetBool(const std::string& name) const;
  bool GetBool(int32_t id) const;
  void SetInteger(const std::string& name, int32_t value);
  void SetInteger(int32_t id, int32_t value);
  int32_t GetInteger(const std::string& name) const;
  int32_t GetInteger(int32_t id) const;
  void SetFloat(const std::string& name, float value);
  void SetFloat(int32_t id, float value);
  float GetFloat(const std::string& name) const;
  float GetFloat(int32_t id) const;
  int32_t parameterCount() const;
  std::vector<AnimatorControllerParameter> parameters() const;

  bool HasState(int32_t layer, int32_t stateID) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;  // zeros outside a transition
  bool IsInTransition(int32_t layer) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int32_t layer) const;
  std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int32_t layer) const;

  // Back to the default states and parameter values.
  void Rebind();
  // Advances by deltaTime seconds now (manual stepping); the frame's own advance still runs.
  // It is not the frame's update, which Behaviour keeps private, so hiding that one is intended.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  void Update(float deltaTime);
#ifdef __clang__
#pragma clang diagnostic pop
#endif

  // The name hash used by every *Hash argument (FNV-1a, 32 bits).
  static int32_t StringToHash(const std::string& name) { return AnimatorStringToHash(name); }

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Playing {
    int32_t state = -1;
    double time = 0.0;   // clip seconds since the state started
    bool fresh = true;   // not advanced yet: events at its start time are still due
  };
  struct Pending {
    int32_t state = -1;
    bool keepIfPlaying = false;
    double startTime = 0.0;       // clip seconds
    bool startNormalized = false;  // startTime is normalised
    double fade = 0.0;
    bool fadeNormalized = false;
  };
  struct Layer {
    Playing current;
    std::optional<Playing> next;
    double transitionDuration = 0.0;
    double transitionElapsed = 0.0;
    float weight = 1.0f;
    std::optional<Pending> pending;
  };
  struct Value {
    float f = 0.0f;
    int32_t i = 0;
    bool b = false;
  };

  void ResetToDefaults();
  void Request(int32_t hash, int32_t layer, double start, bool startNormalized, double fade, bool fadeNormalized,
               const char* action, const std::string& label, float value);
  int32_t ParameterIndex(int32_t id, const std::string& label, AnimatorControllerParameterType type) const;
  Value* Param(int32_t id, const std::string& label, AnimatorControllerParameterType type);
  const Value* Param(int32_t id, const std::string& label, AnimatorControllerParameterType type) const;
  void SetTriggerValue(int32_t id, const std::string& label, bool value);
  void SetBoolValue(int32_t id, const std::string& label, bool value);
  void SetIntegerValue(int32_t id, const std::string& label, int32_t value);
  void SetFloatValue(int32_t id, const std::string& label, float value);
  const AnimatorStateData* StateOf(int32_t layer, int32_t state) const;
  AnimatorStateInfo InfoOf(int32_t layer, const Playing& playing) const;
  void Advance(int32_t layerIndex, Playing& playing, double delta);
  bool TryTransitions(int32_t layerIndex, double prevNormalized);
  bool ConditionsHold(const AnimatorTransitionData& transition) const;
  std::string NameOfHash(int32_t hash) const;

  std::shared_ptr<RuntimeAnimatorController> controller_;
  std::vector<Layer> layers_;
  std::vector<Value> values_;
  uint64_t generation_ = 0;  // raised by every reset
};

}  // namespace engine
