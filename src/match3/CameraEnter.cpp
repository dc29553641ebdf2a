// The board camera's entrance.
#include "match3/CameraEnter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace MatchGame {

// Flies the camera along x: Fly arms the flight, and LateUpdate then drives Step each frame until
// it lands.
ENGINE_REGISTER_COMPONENT(CameraEnter);

void CameraEnter::Reset2Start() { transform()->SetPosition(engine::Vector3(XStart, 0.0f, 0.0f)); }

void CameraEnter::Fly(std::function<void()> cb) {
  m_EndCB = std::move(cb);
  m_IsFly = true;
  m_FlyTime = 0;
}

void CameraEnter::LateUpdate() { Step(engine::Time::deltaTime()); }

void CameraEnter::Step(float dt) {
  if (!m_IsFly) return;
  m_FlyTime += dt;
  // With FlyTime at zero or below the first step lands at once, without a division by zero.
  float t = FlyTime > 0 ? m_FlyTime / FlyTime : 1.0f;
  if (t < 1.0f) {
    transform()->SetPosition(engine::Vector3(XStart + Curve.Evaluate(t) * (m_EndPos.x - XStart), m_EndPos.y, m_EndPos.z));
    return;
  }
  // Lands exactly on the target, whatever Curve gives near its end.
  transform()->SetPosition(m_EndPos);
  m_IsFly = false;
  // Cleared before it runs: the landing may start the next flight.
  auto cb = std::move(m_EndCB);
  m_EndCB = nullptr;
  if (cb) cb();
}

}  // namespace MatchGame
