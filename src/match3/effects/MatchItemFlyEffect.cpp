// A counted colour piece flying to its target icon.
#include "match3/effects/MatchItemFlyEffect.h"

#include "engine/core/Transform.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

void MatchItemFlyEffect::SetMatchType(BlockType bt) {
  FlyEffect::ShowColour(*this, bt);
  m_Type = bt;
}

// The start speed of -10 opposes the positive pull, so the piece first dips and then rises to the
// icon.
void MatchItemFlyEffect::FlyTo(engine::Vector3 pos) {
  m_Curve.emplace();
  m_Curve->Init(transform()->position(), pos, -10.0f, FlyEffect::kUpGravity);
  m_Curve->Simulate(ConstData::LogicFrameTime(), false);
}

void MatchItemFlyEffect::GameUpdate(MatchGameMain& main) {
  if (m_Trail.Fade()) {
    IsFinished = true;
    return;
  }
  if (!m_Curve) return;
  if (!m_Curve->IsEmpty()) {
    FlyEffect::Step(*this, *m_Curve);
    return;
  }
  // Dropping the curve makes the landing run once: later frames only count the fade, and the
  // effect finishes when that is over.
  m_Curve.reset();
  main.GoalStepMng().TargetShowUpdate(m_Type);
  FlyEffect::HideColour(*this, m_Type);
  m_Trail.StartFade();
}

}  // namespace MatchGame
