// Gold coins and collectables flying to their icon; waits where it was made until it is sent.
#pragma once
#include <optional>

#include "match3/effects/FlyEffectSupport.h"

namespace MatchGame {

class CommonFlyEffect : public ManualEffect {
 public:
  void SeType(BlockType bt) { m_Type = bt; }
  void FlyTo(engine::Vector3 pos, float start_v) { FlyTo(pos, start_v, FlyEffect::kUpGravity); }
  void FlyTo(engine::Vector3 pos, float start_v, float gravity);
  void GameUpdate(MatchGameMain& main) override;

 private:
  std::optional<ThrowCurve> m_Curve;
  BlockType m_Type = BlockType::Empty;
};

}  // namespace MatchGame
