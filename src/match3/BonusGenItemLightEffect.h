// The end-of-level bonus trail: flies from the step counter to a piece and turns it into a special.
#pragma once
#include <cstdint>

#include "match3/BlockType.h"
#include "match3/GameEffectManager.h"

namespace MatchGame {

class GameBaseObject;
class MatchGameMain;

class BonusGenItemLightEffect : public ManualEffect {
 public:
  static constexpr float SpeedPerFrame = 0.8f;  // board units per logic frame

  void SetDest(MatchGameMain& main, engine::Vector3 start, engine::Vector3 end, BlockType special, GameBaseObject* piece);
  bool GameUpdate() override;

 private:
  void Arrive();

  MatchGameMain* m_Main = nullptr;
  engine::Vector3 m_End;
  BlockType m_Special = BlockType::Rocket;
  int32_t m_PieceID = 0;
  int32_t m_X = 0, m_Y = 0;
};

}  // namespace MatchGame
