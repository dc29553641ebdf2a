// The hammer booster on the board: flies from its button to the chosen cell, strikes on its animation's events
// and flies back.
#pragma once
#include <cstdint>

#include "match3/boosters/LogicAniClock.h"
#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class GamePowerHammer : public GameBaseObject {
 public:
  static constexpr const char* InputHolder = "GamePowerHammer";
  static constexpr const char* ControllerPath = "Animations/Match/PowerHammer";
  static constexpr const char* BurstEffectPath = "Prefabs/MatchEffect/ep_PowerHammer";

  explicit GamePowerHammer(BlockType type) : GameBaseObject(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  int32_t GetBoardPosX() const override { return m_CurBoardX; }
  int32_t GetBoardPosY() const override { return m_CurBoardY; }

  // Animation events of the template.
  void Burst();
  void Broken();
  void Fly();

 private:
  int32_t m_CurBoardX = 0, m_CurBoardY = 0;
  int32_t m_FrameCount = 0;
  engine::Vector3 m_StartPos;
  bool m_FlyForward = true;
  int32_t m_TotalFrame = 10;
  MatchGameMain* m_Main = nullptr;
  LogicAniClock m_Clock;
};

}  // namespace MatchGame
