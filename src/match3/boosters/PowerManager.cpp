// Arms and disarms the four boosters of a level.
#include "match3/boosters/PowerManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "match3/BlockTypeTable.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

// Owns one mode per booster and decides when a button press may arm it. UsePower checks the press,
// pauses the input for ArmFrames and then starts the mode, which takes the next tap itself. The
// current mode is a plain pointer into the map, valid as long as this manager lives.
PowerManager::PowerManager(MatchGameMain& main) : m_Main(main) {
  m_PowerDic.emplace(BlockType::PowerHammer, std::make_unique<PowerHammer>(main));
  m_PowerDic.emplace(BlockType::PowerHorizon, std::make_unique<PowerHorizon>(main));
  m_PowerDic.emplace(BlockType::PowerVertical, std::make_unique<PowerVertical>(main));
  m_PowerDic.emplace(BlockType::PowerShuffle, std::make_unique<PowerShuffle>(main));
}

PowerBase* PowerManager::Mode(BlockType bt) const {
  auto it = m_PowerDic.find(bt);
  return it == m_PowerDic.end() ? nullptr : it->second.get();
}

void PowerManager::ActivatePower(BlockType pw) {
  if (std::find(m_ActivePowers.begin(), m_ActivePowers.end(), pw) == m_ActivePowers.end()) m_ActivePowers.push_back(pw);
}

void PowerManager::UsePower(BlockType pw) {
  if (std::find(m_ActivePowers.begin(), m_ActivePowers.end(), pw) == m_ActivePowers.end() || !Mode(pw)) {
    engine::Debug::LogError(fmt::format("Use not active power {0}", BlockTypeName(pw)));
    return;
  }
  // A press while pieces are moving is dropped, not remembered.
  if (!m_Main.IsAllObjNormal()) return;
  // A second press while a booster is on its way or waiting for its cell would arm twice.
  if (m_Arming || (m_CurPower && m_CurPower->IsArmed())) return;
  // Set at once, because the mode counts as armed only after the delay; until then this flag alone
  // turns a second press away.
  m_Arming = true;
  m_Main.PauseInput(true, InputHolder);
  m_Main.DelayCall(
      [this, pw] {
        m_Arming = false;
        m_Main.PauseInput(false, InputHolder);
        // Not null here: the press was checked against the same map, which is filled once in the
        // constructor.
        PowerBase* mode = Mode(pw);
        mode->Start();
        // Set even if Start could not take the click route; the mode is then unarmed and does not
        // block the next press.
        m_CurPower = mode;
      },
      ArmFrames);
}

void PowerManager::CancelUse() {
  // A mode that has finished is still the current one, and cancelling it again would queue a
  // second end event.
  if (m_CurPower && m_CurPower->IsArmed()) m_CurPower->Cancel();
  m_CurPower = nullptr;
}

int32_t PowerManager::GetUseCount(BlockType bt) const {
  PowerBase* mode = Mode(bt);
  return mode ? mode->UseCount : -1;
}

void PowerManager::GuideSimUse(BlockType pw, const InputData& ipd) {
  // Skips the active list and the rest check, and leaves the current mode as it is.
  if (PowerBase* mode = Mode(pw)) mode->SimUse(ipd);
}

engine::Vector3 PowerManager::ToWorld(engine::Vector3 screen_pos) const {
  engine::Vector3 p(screen_pos.x, screen_pos.y, 0.0f);
  // Without a camera the screen x and y come back unconverted.
  if (auto* cam = m_Main.GameCamera.get()) p = cam->ScreenToWorldPoint(p);
  return p;
}

bool PowerManager::FitsSweeps(const MatchLayoutJson& layout) const {
  const int32_t bottom = m_Main.GetPowerVerticalStartY();
  // The sweeps run from a negative start s to -s - 1, hence the strict upper bound: with
  // PowerHorizonX at -6 the columns are -6 to 5, and an x_max of 6 does not fit.
  const bool fits = layout.x_min >= ConstData::PowerHorizonX && layout.x_max < -ConstData::PowerHorizonX &&
                    layout.y_min >= bottom && layout.y_max < -bottom;
  if (!fits)
    engine::Debug::LogWarning(fmt::format("Layout spans x {0}..{1}, y {2}..{3}: the plane sweeps x {4}..{5} and the vertical "
                                          "booster y {6}..{7}; the cells beyond are never hit by them",
                                          layout.x_min, layout.x_max, layout.y_min, layout.y_max, ConstData::PowerHorizonX,
                                          -ConstData::PowerHorizonX - 1, bottom, -bottom - 1));
  return fits;
}

}  // namespace MatchGame
