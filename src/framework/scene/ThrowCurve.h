// A thrown arc sampled once per time step: x moves linearly, y follows a constant acceleration, and the last
// point is exactly the end. The following form keeps each point relative to the way from start to end and
// places it against where a moving destination is when the point is used.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

class ThrowCurve {
 public:
  void Init(engine::Vector3 start, engine::Vector3 end, float vy, float gravity);
  void Simulate(float time_interval, bool with_scale);
  void SimulateWithGameObject(engine::Ref<engine::GameObject> dest, float time_interval, bool with_scale);

  // The next point (and scale), removed from the queue; z is the start's.
  engine::Vector3 GetPos();
  // 1.0 once the scales are used up (or none were asked for).
  float GetScale();
  // Keeps every `ratio`-th point and the last; the scales stay as they were. Below 1, or on an empty curve,
  // a warning and no change.
  void SpeedUp(int ratio);
  bool IsEmpty() const { return m_Next >= m_Points.size(); }
  size_t PointCount() const { return m_Points.size() - m_Next; }

 private:
  // The flight time; NaN when the arc never reaches the end's height.
  float FlightTime() const;
  void QueueScales(bool with_scale);

  struct Point {
    float x = 0, y = 0;
    // Following form: y is a fraction of the way, or, when start and end share their height, an offset from
    // the start's height (the fraction would be 0 / 0).
    bool y_is_offset = false;
    float t = 0;  // fraction of the flight time
  };
  engine::Vector3 m_Start{0, 0, 0}, m_End{0, 0, 0};
  float m_Vy = 0, m_Gravity = 0;
  bool m_Follow = false;
  engine::Ref<engine::GameObject> m_Dest;
  std::vector<Point> m_Points;
  std::vector<float> m_Scales;
  size_t m_Next = 0, m_NextScale = 0;
};
