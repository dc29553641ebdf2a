// Arms and disarms the four boosters of a level: a button tap arms one after 10 logic frames, and the next board
// tap is handed to its mode.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "match3/BlockType.h"
#include "match3/InputData.h"
#include "match3/MatchLayoutJson.h"
#include "match3/boosters/PowerBase.h"

namespace MatchGame {

class MatchGameMain;

class PowerManager {
 public:
  static constexpr int32_t ArmFrames = 10;
  static constexpr const char* InputHolder = "PowerManager";

  explicit PowerManager(MatchGameMain& main);

  // Allows the booster in this level.
  void ActivatePower(BlockType pw);
  // Arms it: ignored while one is being armed or is armed, or while a piece is not at rest.
  void UsePower(BlockType pw);
  void CancelUse();
  // -1 for a type that is no booster.
  int32_t GetUseCount(BlockType bt) const;
  void SetHammerStartPos(engine::Vector3 screen_pos) { m_HammerStartPos = ToWorld(screen_pos); }
  void SetRocketStartPos(engine::Vector3 screen_pos) { m_RocketStartPos = ToWorld(screen_pos); }
  engine::Vector3 GetHammerStartPos() const { return m_HammerStartPos; }
  float GetRocketStartY() const { return m_RocketStartPos.y; }
  // A tutorial's use of the booster at the tap, at once and without arming.
  void GuideSimUse(BlockType pw, const InputData& ipd);
  PowerBase* CurPower() const { return m_CurPower; }
  bool IsArming() const { return m_Arming; }
  // The plane sweeps columns -6 to 5 and the vertical booster rows -8 to 7; a wider layout is warned about.
  bool FitsSweeps(const MatchLayoutJson& layout) const;

 private:
  engine::Vector3 ToWorld(engine::Vector3 screen_pos) const;
  PowerBase* Mode(BlockType bt) const;

  MatchGameMain& m_Main;
  std::map<BlockType, std::unique_ptr<PowerBase>> m_PowerDic;
  std::vector<BlockType> m_ActivePowers;
  PowerBase* m_CurPower = nullptr;
  engine::Vector3 m_HammerStartPos{0, -6, 0};
  engine::Vector3 m_RocketStartPos{0, -8, 0};
  bool m_Arming = false;
};

}  // namespace MatchGame
