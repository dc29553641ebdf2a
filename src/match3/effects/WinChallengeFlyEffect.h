// A win-streak reward flying from the head-up display onto a reserved colour piece, which it turns into the
// reward's special.
#pragma once
#include <optional>

#include "match3/effects/FlyEffectSupport.h"

namespace MatchGame {

class GameBaseObject;

class WinChallengeFlyEffect : public ManualEffect {
 public:
  // The holder under which the pre-level items take the board's input for the rewards; the last reward's
  // arrival gives it back.
  static constexpr const char* InputHolder = "WinChallenge";
  static constexpr const char* GenerateEffectPath = "Prefabs/MatchEffect/ep_Common_Generate01";
  // The fly asset of a reward type; empty for a type without one.
  static const char* FlyAssetPath(BlockType bt);

  void FlyTo(GameBaseObject* gbo, BlockType change_type);
  void SetLast() { m_IsLast = true; }
  void GameUpdate(MatchGameMain& main) override;
  float StartSpeed() const { return m_StartV; }

 private:
  bool m_IsLast = false;
  std::optional<ThrowCurve> m_CurveSim;
  BlockType m_ChangeType = BlockType::Empty;
  int32_t m_ChangeObj = 0;  // by id: the piece may leave the board during the flight
  int32_t m_CellX = 0, m_CellY = 0;
  float m_StartV = 0;
};

}  // namespace MatchGame
