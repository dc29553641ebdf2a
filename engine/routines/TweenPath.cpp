// Path geometry (sampled lengths, constant-speed lookup) and the path tween.
#include "engine/routines/TweenPath.h"

#include <algorithm>

namespace engine {

// Turns a list of points into a path that can be walked by distance, and tweens a position along
// it. The constructor samples the segments into two parallel tables, running length and segment
// index plus t; PointAt searches the first, interpolates in the second and lets SegmentPoint
// compute the position. PathTweener only stores its inputs until Startup reads the start position
// and builds the path, so Apply relies on Startup having run.
TweenPath::TweenPath(PathType type, std::vector<Vector3> points, int resolution)
    : type_(type), points_(std::move(points)) {
  if (points_.empty()) points_.push_back(Vector3::zero());
  const size_t segments = points_.size() - 1;
  const int samples = type_ == PathType::Linear ? 1 : std::max(1, resolution);
  sampleLength_.push_back(0);
  sampleParam_.push_back(0);
  Vector3 previous = points_[0];
  for (size_t s = 0; s < segments; ++s) {
    for (int i = 1; i <= samples; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(samples);
      Vector3 p = SegmentPoint(s, t);
      length_ += (p - previous).magnitude();
      previous = p;
      sampleLength_.push_back(length_);
      sampleParam_.push_back(static_cast<float>(s) + t);
    }
  }
}

// Needs segment + 1 to be a valid index. The curve is at p1 for t = 0 and at p2 for t = 1; with
// just two points the mirrored ends cancel the t2 and t3 terms, leaving a straight line.
Vector3 TweenPath::SegmentPoint(size_t segment, float t) const {
  const Vector3& p1 = points_[segment];
  const Vector3& p2 = points_[segment + 1];
  if (type_ == PathType::Linear) return p1 + (p2 - p1) * t;
  // The ends are mirrored to make the missing outer control points.
  Vector3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
  Vector3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2 * 2.0f - p1;
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Vector3 TweenPath::PointAt(float percentage) const {
  if (percentage <= 0.0f || length_ <= 0 || points_.size() < 2) return points_.front();
  if (percentage >= 1.0f) return points_.back();
  // Linear points (0,0,0), (3,0,0), (3,4,0) have lengths 0, 3, 7. At 0.5 the distance is 3.5, so f
  // is 0.125, param 1.125 and the result (3, 0.5, 0).
  const double distance = percentage * length_;
  // The first entry is 0 and distance is above it, so hi is at least 1 and lo cannot wrap around.
  auto it = std::upper_bound(sampleLength_.begin(), sampleLength_.end(), distance);
  size_t hi = std::min(static_cast<size_t>(it - sampleLength_.begin()), sampleLength_.size() - 1);
  size_t lo = hi - 1;
  double span = sampleLength_[hi] - sampleLength_[lo];
  float f = span > 0 ? static_cast<float>((distance - sampleLength_[lo]) / span) : 0.0f;
  float param = sampleParam_[lo] + (sampleParam_[hi] - sampleParam_[lo]) * f;
  // Rounding can lift param to the last point's index; the cap then yields the last segment with t
  // = 1.
  size_t segment = std::min(static_cast<size_t>(param), points_.size() - 2);
  return SegmentPoint(segment, param - static_cast<float>(segment));
}

PathTweener::PathTweener(PrivateKey, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         std::vector<Vector3> waypoints, float duration, PathType type, int resolution)
    : Tween(duration, Ease::OutQuad),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      type_(type),
      resolution_(resolution) {}

std::shared_ptr<PathTweener> PathTweener::Create(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                                 std::vector<Vector3> waypoints, float duration, PathType type,
                                                 int resolution) {
  auto tween = std::make_shared<PathTweener>(PrivateKey{}, std::move(getter), std::move(setter), std::move(waypoints),
                                             duration, type, resolution);
  Register(tween);
  return tween;
}

void PathTweener::Startup() {
  Vector3 start = getter_ ? getter_() : Vector3::zero();
  std::vector<Vector3> points;
  points.reserve(waypoints_.size() + 1);
  points.push_back(start);
  // Relative waypoints are offsets from the start, not from each other: start x 5 with offsets 1
  // and 2 gives 6 and 7.
  for (const Vector3& w : waypoints_) points.push_back(relative_ ? start + w : w);
  path_ = TweenPath(type_, std::move(points), resolution_);
  if (speedBased_) ApplySpeed(path_.length());
}

void PathTweener::Apply(int32_t, int32_t loop, double position, bool) {
  if (!setter_) return;
  Vector3 p = path_.PointAt(EasedProgress(loop, position));
  // A path from x 0 to x 10 runs from 20 to 30 when loop is 2.
  if (loopType_ == LoopType::Incremental && loop > 0)
    p += (path_.points().back() - path_.points().front()) * static_cast<float>(loop);
  setter_(p);
}

void PathTweener::Release() {
  getter_ = nullptr;
  setter_ = nullptr;
  Tween::Release();
}

}  // namespace engine
