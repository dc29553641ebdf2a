// Paths for tweens: straight or Catmull-Rom curves through waypoints, walked at constant speed.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/routines/Tween.h"

namespace engine {

enum class PathType { Linear, CatmullRom };
// Paths move in all three axes; the mode exists for the call shape (no orientation is applied).
enum class PathMode { Full3D };

// The geometry of a path. Its length is measured with `resolution` samples per segment
// (straight paths are exact), and PointAt walks it at constant speed.
class TweenPath {
 public:
  TweenPath() = default;
  TweenPath(PathType type, std::vector<Vector3> points, int resolution = 10);

  float length() const { return static_cast<float>(length_); }
  const std::vector<Vector3>& points() const { return points_; }
  // The point at a share of the length, clamped to [0, 1]; 0 and 1 are exactly the ends.
  Vector3 PointAt(float percentage) const;

 private:
  Vector3 SegmentPoint(size_t segment, float t) const;
  PathType type_ = PathType::Linear;
  std::vector<Vector3> points_;
  // Samples along the path: cumulative length and the segment parameter they sit at.
  std::vector<double> sampleLength_;
  std::vector<float> sampleParam_;  // segment index + t
  double length_ = 0;
};

// A tween of a position along a path that starts at the position read when the tween starts.
class PathTweener final : public Tween {
 public:
  PathTweener(PrivateKey, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
              std::vector<Vector3> waypoints, float duration, PathType type, int resolution);

  static std::shared_ptr<PathTweener> Create(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                             std::vector<Vector3> waypoints, float duration,
                                             PathType type = PathType::Linear, int resolution = 10);

  // Valid once the tween has started.
  const TweenPath& path() const { return path_; }

 protected:
  void Startup() override;
  void Apply(int32_t previousLoop, int32_t loop, double position, bool callbacks) override;
  void Release() override;

 private:
  std::function<Vector3()> getter_;
  std::function<void(Vector3)> setter_;
  std::vector<Vector3> waypoints_;
  PathType type_;
  int resolution_;
  TweenPath path_;
};

}  // namespace engine
