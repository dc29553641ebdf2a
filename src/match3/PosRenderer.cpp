// Moves a scene node from one point to another over one logic frame of rendered time.
#include "match3/PosRenderer.h"

#include <algorithm>

#include "match3/ConstData.h"

namespace MatchGame {

void PosRenderer::Init(engine::Transform* t, engine::Vector3 from, engine::Vector3 to, bool is_local) {
  m_Trans = engine::Ref<engine::Transform>(t);
  m_Start = from;
  m_End = to;
  m_UseLocal = is_local;
  m_TimeCount = 0;
}

void PosRenderer::Update(float dt) {
  const float frame = ConstData::LogicFrameTime();
  if (m_TimeCount >= frame) return;
  m_TimeCount = std::min(m_TimeCount + dt, frame);
  engine::Transform* t = m_Trans.get();
  if (!t) return;
  engine::Vector3 p = m_Start + (m_End - m_Start) * (m_TimeCount / frame);
  m_UseLocal ? t->SetLocalPosition(p) : t->SetPosition(p);
}

}  // namespace MatchGame
