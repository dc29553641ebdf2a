// Gold coins and collectables flying to their icon.
#include "match3/effects/CommonFlyEffect.h"

#include "engine/core/Transform.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

// The whole flight is computed here from the current position, one step per logic frame, so the
// effect must already stand at its start.
void CommonFlyEffect::FlyTo(engine::Vector3 pos, float start_v, float gravity) {
  m_Curve.emplace();
  m_Curve->Init(transform()->position(), pos, start_v, gravity);
  m_Curve->Simulate(ConstData::LogicFrameTime(), false);
}

// Does nothing without a flight that still has points, so FlyTo has to come first; only x and y
// are shifted.
void CommonFlyEffect::StartDrawnAt(engine::Vector3 drawn) {
  if (!m_Curve || m_Curve->IsEmpty()) return;
  const engine::Vector3 here = transform()->position();
  m_DrawnOffset = engine::Vector3(drawn.x - here.x, drawn.y - here.y, 0.0f);
  m_DrawnPoints = m_Curve->PointCount();
  transform()->SetPosition(here + m_DrawnOffset);
}

void CommonFlyEffect::GameUpdate(MatchGameMain& main) {
  if (!m_Curve || IsFinished) return;
  if (!m_Curve->IsEmpty()) {
    engine::Vector3 p = m_Curve->GetPos();
    // The offset shrinks with the points left: taken at 20 points, an x offset of 2 adds 1 when 10
    // are left and nothing when none is.
    const float left = m_DrawnPoints ? static_cast<float>(m_Curve->PointCount()) / static_cast<float>(m_DrawnPoints) : 0.0f;
    p = p + m_DrawnOffset * left;
    p.z = transform()->position().z;
    SetPos(p);
    return;
  }
  IsFinished = true;
  main.GoalStepMng().TargetShowUpdate(m_Type);
  main.GoalStepMng().UpdateGoldCoin();
}

}  // namespace MatchGame
