// An animation clip as data: its length, looping and the animation events it raises.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/media/SendMessage.h"

namespace engine {

class GameObject;
class Sprite;

// A component whose float values a clip may animate by name; told once a sample has changed them.
class IAnimatedProperties {
 public:
  virtual ~IAnimatedProperties() = default;
  // False for a name it does not know.
  virtual bool SetAnimatedFloat(std::string_view field, float value) = 0;
  virtual void OnDidApplyAnimationProperties() = 0;
};

// What a clip changes on one node of the animated object over time: its sprite (held from each key to the
// next) and its colour (blended between keys), on the node's sprite renderer or UI graphic, and named float
// values (blended between keys) of its components that take them.
struct AnimationTrack {
  struct SpriteKey {
    float time = 0.0f;
    std::shared_ptr<Sprite> sprite;
  };
  struct ColorKey {
    float time = 0.0f;
    Color color;
  };
  std::string path;  // below the animated object, "a/b"; empty for the object itself
  struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
  };
  struct FloatCurve {
    std::string field;
    std::vector<FloatKey> keys;  // kept sorted by time
  };
  std::vector<SpriteKey> sprites;  // kept sorted by time
  std::vector<ColorKey> colors;    // kept sorted by time
  std::vector<FloatCurve> floats;
};

// How a legacy animation behaves at the end of its clip.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationClip : public Asset {
 public:
  float length = 0.0f;  // seconds
  float frameRate = 60.0f;
  bool isLooping = false;
  WrapMode wrapMode = WrapMode::Default;
  std::vector<AnimationEvent> events;  // kept sorted by time
  std::vector<AnimationTrack> tracks;

  void AddEvent(AnimationEvent ev);

  // Reads {"name", "length", "frameRate", "loop", "wrapMode", "legacy", "events": [...], "tracks": [...]};
  // throws std::runtime_error naming the fault for bad data.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, const std::string& fallbackName = {});

  // Sends, in time order, the events whose time lies in the stretch of clip time from
  // `from` to `to` (seconds, `to` >= `from`, both may run past the length for a looping
  // clip: each pass through the clip raises its events again). `includeStart` also raises
  // events exactly at `from` (the first update after a start). The events go to `target`
  // by SendMessage; a receiver that throws is logged and the other events still run.
  void RaiseEvents(GameObject* target, double from, double to, bool includeStart, bool loop) const;
  // Sets the tracks' sprites and colours as they stand at clip time `time` (wrapped when `loop`, else held
  // at the end). A track whose node is missing is skipped.
  void Sample(GameObject* target, double time, bool loop) const;
  ENGINE_ASSET_CLONE(AnimationClip)
};

}  // namespace engine
