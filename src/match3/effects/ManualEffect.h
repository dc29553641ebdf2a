// An effect the board's effect manager advances once per logic frame until it says it is finished; between
// logic positions its drawn position glides like a board piece's.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace MatchGame {

class MatchGameMain;

class ManualEffect : public engine::Behaviour {
 public:
  bool IsFinished = false;

  virtual void GameUpdate(MatchGameMain&) {}
  // Starts a glide from the drawn position to p over one logic frame of drawn time.
  void SetPos(engine::Vector3 p);
  // Where the logic last put the effect: the end of the glide, whatever has been drawn so far.
  engine::Vector3 LogicPos() const { return m_DoPos ? m_End : transform()->position(); }
  // Every drawn frame, late: the glide.
  void LateUpdate() override { Smooth(engine::Time::deltaTime()); }
  void Smooth(float dt);

 protected:
  bool m_DoPos = false;
  engine::Vector3 m_Start{0, 0, 0}, m_End{0, 0, 0};
  float m_TimeCount = 0;
};

}  // namespace MatchGame
