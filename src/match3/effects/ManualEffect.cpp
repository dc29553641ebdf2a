// An effect the board's effect manager advances once per logic frame until it says it is finished.
#include "match3/effects/ManualEffect.h"

#include "engine/core/Transform.h"
#include "match3/ConstData.h"

namespace MatchGame {

void ManualEffect::SetPos(engine::Vector3 p) {
  m_Start = transform()->position();
  m_End = p;
  m_TimeCount = 0;
  m_DoPos = true;
}

void ManualEffect::Smooth(float dt) {
  if (!m_DoPos) return;
  m_TimeCount += dt;
  if (m_TimeCount >= ConstData::LogicFrameTime()) {
    transform()->SetPosition(m_End);
    m_DoPos = false;
    return;
  }
  transform()->SetPosition(m_Start + (m_End - m_Start) * (m_TimeCount * static_cast<float>(ConstData::LogicFramePerSecond)));
}

}  // namespace MatchGame
