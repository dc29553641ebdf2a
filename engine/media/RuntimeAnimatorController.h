// An animator controller as data: parameters, layers of states with their clips, and transitions.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/media/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  int32_t nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int32_t defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorStateData {
  std::string name;
  int32_t nameHash = 0;      // of the name
  int32_t fullPathHash = 0;  // of "<layer name>.<name>"
  std::shared_ptr<AnimationClip> motion;  // null for an empty state
  float speed = 1.0f;
  std::string tag;
  std::optional<bool> loopOverride;  // the state's own "loop", over its clip's
  // Length and looping of the state: its clip's, or zero and not looping without one.
  float length() const { return motion ? motion->length : 0.0f; }
  bool loop() const { return loopOverride ? *loopOverride : (motion && motion->isLooping); }
};

struct AnimatorTransitionData {
  int32_t from = -1;  // state index; -1 for any state
  int32_t to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;       // normalised time of the source state
  float duration = 0.0f;       // cross-fade length
  bool hasFixedDuration = true;  // duration in seconds; else in normalised time of the source
  float offset = 0.0f;           // normalised start time of the destination
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorLayerData {
  std::string name;
  int32_t defaultState = 0;  // index into states; -1 when the layer has none
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransitionData> transitions;
  float defaultWeight = 1.0f;

  int32_t FindState(int32_t hash) const;  // by short or full path hash; -1 when absent
};

class RuntimeAnimatorController : public Asset {
 public:
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorLayerData> layers;
  std::vector<std::shared_ptr<AnimationClip>> animationClips;  // every clip, in file order

  // Reads the controller form documented in RuntimeAnimatorController.cpp; throws
  // std::runtime_error naming the fault for bad data.
  static std::shared_ptr<RuntimeAnimatorController> FromJson(const nlohmann::json& json,
                                                             const std::string& fallbackName = {});
  ENGINE_ASSET_CLONE(RuntimeAnimatorController)
};

// A stable 32-bit hash of a state or parameter name: FNV-1a over the UTF-8 bytes.
int32_t AnimatorStringToHash(const std::string& name);

}  // namespace engine
