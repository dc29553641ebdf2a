// The board camera's entrance: a flight along x from XStart to the board's centre, in rendered time.
#pragma once
#include <functional>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routines/AnimationCurve.h"

namespace MatchGame {

class CameraEnter : public engine::Behaviour {
 public:
  float XStart = 10.0f;
  float FlyTime = 1.0f;
  // Share of the way flown over the share of FlyTime; the scene may replace the straight line.
  engine::AnimationCurve Curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  void Reset2Start();
  void SetEndPos(engine::Vector3 p) { m_EndPos = p; }
  void Fly(std::function<void()> cb);
  bool IsFlying() const { return m_IsFly; }
  // One step of the flight; the engine calls it once per rendered frame after all per-frame updates.
  void Step(float dt);
  void LateUpdate() override;

  ENGINE_SERIALIZE(CameraEnter, XStart, FlyTime);

 private:
  engine::Vector3 m_EndPos;
  std::function<void()> m_EndCB;
  float m_FlyTime = 0;
  bool m_IsFly = false;
};

}  // namespace MatchGame
