// Moves a scene node from one point to another over one logic frame of rendered time.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace MatchGame {

class PosRenderer {
 public:
  void Init(engine::Transform* t, engine::Vector3 from, engine::Vector3 to, bool is_local);
  void Update(float dt);

 private:
  engine::Ref<engine::Transform> m_Trans;
  engine::Vector3 m_Start, m_End;
  bool m_UseLocal = false;
  float m_TimeCount = 0;
};

}  // namespace MatchGame
