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
  // After FlyTo: shown from `drawn` and drawn back onto the flight by its last point; the course and the landing
  // frame stay those of the logic's start.
  void StartDrawnAt(engine::Vector3 drawn);
  engine::Vector3 DrawnOffset() const { return m_DrawnOffset; }
  void GameUpdate(MatchGameMain& main) override;

 private:
  std::optional<ThrowCurve> m_Curve;
  engine::Vector3 m_DrawnOffset{0, 0, 0};
  size_t m_DrawnPoints = 0;  // the flight's points when the offset was taken; 0 for none
  BlockType m_Type = BlockType::Empty;
};

}  // namespace MatchGame
