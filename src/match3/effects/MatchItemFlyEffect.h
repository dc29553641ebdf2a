// A counted colour piece flying to its target icon; the shown count goes up when it lands.
#pragma once
#include <optional>

#include "match3/effects/FlyEffectSupport.h"

namespace MatchGame {

class MatchItemFlyEffect : public ManualEffect {
 public:
  void SetMatchType(BlockType bt);
  void FlyTo(engine::Vector3 pos);
  void GameUpdate(MatchGameMain& main) override;

 private:
  std::optional<ThrowCurve> m_Curve;
  BlockType m_Type = BlockType::Empty;
  TrailedFly m_Trail;
};

}  // namespace MatchGame
