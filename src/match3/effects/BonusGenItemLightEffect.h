// The streak of light that travels from the top bar to a colour piece and, on arrival, turns it into the drawn special.
#pragma once
#include "match3/BlockType.h"
#include "match3/effects/ManualEffect.h"

namespace MatchGame {

class GameBaseObject;

class BonusGenItemLightEffect : public ManualEffect {
 public:
  static constexpr const char* ResPath = "Prefabs/MatchEffect/ep_LightBallTrail";

  void SetDest(engine::Vector3 start, engine::Vector3 end, BlockType gen_type, GameBaseObject* replace_item);
  void GameUpdate(MatchGameMain& main) override;

 private:
  void Arrive(MatchGameMain& main);

  engine::Vector3 m_Start{0, 0, 0}, m_End{0, 0, 0};
  BlockType m_GT = BlockType::Empty;
  int32_t m_RItemID = 0;  // by id: the piece may leave the board while the light travels
  float m_SpeedPerFrame = 0.4f;
};

}  // namespace MatchGame
