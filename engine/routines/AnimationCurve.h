// A curve of keyframes with tangents, evaluated by cubic Hermite interpolation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// Outside its keys the curve holds the first or the last value. An infinite tangent makes
// the segment a step (the value jumps at the next key), as the engine's curves do.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // 0 for a curve without keys.
  float Evaluate(float time) const;

  // Keeps the keys ordered by time; returns the new key's index, or -1 when a key already
  // sits at that time.
  int32_t AddKey(const Keyframe& key);
  int32_t AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  void RemoveKey(int32_t index);  // out-of-range indices are ignored

  const std::vector<Keyframe>& keys() const { return keys_; }
  int32_t length() const { return static_cast<int32_t>(keys_.size()); }
  const Keyframe& operator[](int32_t index) const { return keys_.at(static_cast<size_t>(index)); }

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

}  // namespace engine
