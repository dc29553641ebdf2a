// An animation clip as data: its length, looping and the animation events it raises.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/media/SendMessage.h"

namespace engine {

class GameObject;

// How a legacy animation behaves at the end of its clip.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationClip : public Asset {
 public:
  float length = 0.0f;  // seconds
  float frameRate = 60.0f;
  bool isLooping = false;
  WrapMode wrapMode = WrapMode::Default;
  std::vector<AnimationEvent> events;  // kept sorted by time

  void AddEvent(AnimationEvent ev);

  // Reads {"name", "length", "frameRate", "loop", "wrapMode", "legacy", "events": [...]};
  // throws std::runtime_error naming the fault for bad data.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, const std::string& fallbackName = {});

  // Sends, in time order, the events whose time lies in the stretch of clip time from
  // `from` to `to` (seconds, `to` >= `from`, both may run past the length for a looping
  // clip: each pass through the clip raises its events again). `includeStart` also raises
  // events exactly at `from` (the first update after a start). The events go to `target`
  // by SendMessage; a receiver that throws is logged and the other events still run.
  void RaiseEvents(GameObject* target, double from, double to, bool includeStart, bool loop) const;
  ENGINE_ASSET_CLONE(AnimationClip)
};

}  // namespace engine
