// A thrown arc sampled once per time step.
#include "framework/scene/ThrowCurve.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {
// Solves the flight time of a throw, samples the arc into a queue of points and hands them out one
// per call. Init stores the throw and one of the Simulate methods fills the queue; GetPos and
// GetScale then move separate cursors, so they stay in step only when called equally often. The
// following form stores fractions and turns them into positions at reading time.
std::string Text(engine::Vector3 v) { return fmt::format("({0}, {1}, {2})", v.x, v.y, v.z); }
}  // namespace

void ThrowCurve::Init(engine::Vector3 start, engine::Vector3 end, float vy, float gravity) {
  m_Start = start;
  m_End = end;
  m_Vy = vy;
  m_Gravity = gravity;
  m_Points.clear();
  m_Scales.clear();
  m_Next = m_NextScale = 0;
  m_Follow = false;
  m_Dest = {};
}

float ThrowCurve::FlightTime() const {
  // The later root of start.y + vy t + g t^2 / 2 = end.y, in the one form that also settles zero gravity: a
  // rising end gives minus infinity (the end point alone), vy of 0 or below gives no number.
  const double sign = m_Gravity > 0 ? -1.0 : 1.0;
  const double b = static_cast<double>(m_Vy) * sign;
  const double d = (static_cast<double>(m_End.y) - static_cast<double>(m_Start.y)) * sign;
  double c = 4.0 * b * b, g = 0.0, e = 0.0;
  // True for an upward throw under gravity of either sign. With vy 10, gravity -10 and level ends:
  // b = 10, c = 400, e = 20 + 20, and the time is 40 * 0.5 / 10 = 2.
  if (static_cast<double>(m_Gravity) * b < 0.0) {
    g = std::fabs(static_cast<double>(m_Gravity));
    c -= 8.0 * g * d;
    e = 2.0 * b + std::sqrt(c);
  } else {
    g = static_cast<double>(m_Gravity) * sign;
    c += 8.0 * g * d;
    e = -2.0 * b - std::sqrt(c);
  }
  return static_cast<float>(e * 0.5 / g);
}

void ThrowCurve::Simulate(float time_interval, bool with_scale) {
  m_Points.clear();
  m_Next = 0;
  m_Follow = false;
  m_Dest = {};
  const float T = FlightTime();
  if (std::isnan(T)) {
    engine::Debug::LogWarning(fmt::format("ThrowCurve nan time from {0} to {1} vy {2} g {3}", Text(m_Start), Text(m_End), m_Vy, m_Gravity));
  } else if (time_interval > 0) {
    // Multiplying by k avoids summing up rounding errors. A time of 2 with a step of 0.5 gives
    // points at 0.5, 1 and 1.5, and the end is added after the loop; a time of minus infinity
    // stops at once.
    for (int k = 1;; ++k) {
      const float t = time_interval * static_cast<float>(k);
      if (!(t < T)) break;
      Point p;
      p.t = t / T;
      p.x = m_Start.x + (m_End.x - m_Start.x) * p.t;
      p.y = m_Start.y + m_Vy * t + m_Gravity * t * t * 0.5f;
      m_Points.push_back(p);
    }
  }
  m_Points.push_back(Point{m_End.x, m_End.y, false, 1.0f});
  QueueScales(with_scale);
}

void ThrowCurve::SimulateWithGameObject(engine::Ref<engine::GameObject> dest, float time_interval, bool with_scale) {
  Simulate(time_interval, with_scale);
  // Set after Simulate, which clears both the flag and the destination.
  m_Follow = true;
  m_Dest = std::move(dest);
  const float h = m_End.y - m_Start.y;
  for (Point& p : m_Points) {
    const float offset = p.y - m_Start.y;
    p.x = p.t;
    // With a height difference of 2, a point 3 above the start becomes 1.5; if the destination
    // rises to 4 above the start, that point is placed at 6.
    if (h != 0.0f) {
      p.y = offset / h;
    } else {
      p.y = offset;
      p.y_is_offset = true;
    }
  }
  // The full fraction on both axes makes the last point hit the destination, also in a level
  // flight.
  Point& last = m_Points.back();
  last.x = last.y = 1.0f;
  last.y_is_offset = false;
}

void ThrowCurve::QueueScales(bool with_scale) {
  m_Scales.clear();
  m_NextScale = 0;
  if (!with_scale) return;
  static constexpr float kLast[5] = {0.5f, 0.625f, 0.75f, 0.875f, 1.0f};  // from the end
  const size_t n = m_Points.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t from_end = n - 1 - i;
    // Four points get 0.875, 0.75, 0.625 and 0.5: a short curve starts already shrunk.
    m_Scales.push_back(from_end < 5 ? kLast[from_end] : 1.0f);
  }
}

engine::Vector3 ThrowCurve::GetPos() {
  if (IsEmpty()) return m_End;
  const Point p = m_Points[m_Next++];
  if (!m_Follow) return engine::Vector3(p.x, p.y, m_Start.z);
  engine::Vector3 to = m_End;
  // Read anew for each point; once the destination is gone, the end given to Init is used.
  if (auto* go = m_Dest.get()) to = go->transform()->position();
  const float x = m_Start.x + p.x * (to.x - m_Start.x);
  // A level flight keeps its arc and moves with the destination's height as the time goes on.
  const float y = p.y_is_offset ? m_Start.y + p.y + p.t * (to.y - m_Start.y) : m_Start.y + p.y * (to.y - m_Start.y);
  return engine::Vector3(x, y, m_Start.z);
}

float ThrowCurve::GetScale() { return m_NextScale < m_Scales.size() ? m_Scales[m_NextScale++] : 1.0f; }

void ThrowCurve::SpeedUp(int ratio) {
  if (IsEmpty()) {
    engine::Debug::LogWarning("Speed Up null or empty curve");
    return;
  }
  if (ratio < 1) {
    engine::Debug::LogWarning(fmt::format("Speed Up with {0}", ratio));
    return;
  }
  // Keeps every ratio-th point of what is left, and always the last.
  std::vector<Point> kept;
  // Seven points left at ratio 3 keep the third, sixth and seventh, which is 7 / 3 + 1 = 3.
  kept.reserve((m_Points.size() - m_Next) / static_cast<size_t>(ratio) + 1);
  int counter = 0;
  for (size_t i = m_Next; i < m_Points.size(); ++i) {
    ++counter;
    if (counter >= ratio || i + 1 == m_Points.size()) {
      kept.push_back(m_Points[i]);
      counter = 0;
    }
  }
  m_Points = std::move(kept);
  m_Next = 0;
}
