// Gold coins and collectables flying to their icon.
#include "match3/effects/CommonFlyEffect.h"

#include "engine/core/Transform.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

void CommonFlyEffect::FlyTo(engine::Vector3 pos, float start_v, float gravity) {
  m_Curve.emplace();
  m_Curve->Init(transform()->position(), pos, start_v, gravity);
  m_Curve->Simulate(ConstData::LogicFrameTime(), false);
}

void CommonFlyEffect::GameUpdate(MatchGameMain& main) {
  if (!m_Curve || IsFinished) return;
  if (!m_Curve->IsEmpty()) {
    FlyEffect::Step(*this, *m_Curve);
    return;
  }
  IsFinished = true;
  main.GoalStepMng().TargetShowUpdate(m_Type);
  main.GoalStepMng().UpdateGoldCoin();
}

}  // namespace MatchGame
