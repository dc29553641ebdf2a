// The hammer booster on the board.
#include "match3/boosters/GamePowerHammer.h"

#include "match3/MatchGameMain.h"

namespace MatchGame {

// Flies the hammer from its start position to the chosen cell, lets the animation's events drive
// the effect, the hit and the return, and releases the object when it is back. Movement advances
// in logic frames, while the hooked callbacks act through the board pointer kept here. Input stays
// paused from this call until the board blocks are released.
void GamePowerHammer::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson&, GameBaseObjectAppearState) {
  m_Main = &main;
  m_CurBoardX = BoardPosX = x;
  m_CurBoardY = BoardPosY = y;
  m_StartPos = main.PWMng().GetHammerStartPos();
  m_Moveable = true;
  MoveToImmediately(m_StartPos);
  main.PauseInput(true, InputHolder);
  m_Clock.Load(View.get(), ControllerPath);
  m_Clock.Hook("Burst", [this] { Burst(); });
  m_Clock.Hook("Broken", [this] { Broken(); });
  m_Clock.Hook("Fly", [this] { Fly(); });
  m_Clock.Play("Open");
  main.PlaySound("Sfx_boosts_hammer_use");
  m_TotalFrame = 10;
}

void GamePowerHammer::GameUpdate(MatchGameMain& main) {
  // After ten outward frames the counter rests at the total, which holds the hammer on the cell
  // until Fly sets it back to 0.
  if (m_FrameCount < m_TotalFrame) {
    ++m_FrameCount;
    const float t = static_cast<float>(m_FrameCount) / static_cast<float>(m_TotalFrame);
    const engine::Vector3 cell(static_cast<float>(m_CurBoardX), static_cast<float>(m_CurBoardY), 0.0f);
    if (m_FlyForward) {
      SetPos(m_StartPos + (cell - m_StartPos) * t);
    } else {
      SetPos(cell + (m_StartPos - cell) * t);
      if (m_FrameCount == m_TotalFrame) main.ReleaseGameItem(this);
    }
  }
  m_Clock.Step();
}

void GamePowerHammer::Burst() { m_Main->EffMng().PlayEffect(BurstEffectPath, m_CurBoardX, m_CurBoardY, 100); }

void GamePowerHammer::Broken() {
  BoardBlock* bb = m_Main->GetBlock(m_CurBoardX, m_CurBoardY);
  // A missing block or an empty cell leaves nothing to hit.
  if (GameBaseObject* top = bb ? bb->GetFilledObjectFromTop() : nullptr) top->OnSmashed(*m_Main, 0, BlockType::PowerHammer);
}

void GamePowerHammer::Fly() {
  m_FlyForward = false;
  m_FrameCount = 0;
}

void GamePowerHammer::ReleaseBoardBlocks(MatchGameMain& main) { main.PauseInput(false, InputHolder); }

}  // namespace MatchGame
