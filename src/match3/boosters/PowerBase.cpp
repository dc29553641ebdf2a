// The four booster modes.
#include "match3/boosters/PowerBase.h"

#include <memory>
#include <stdexcept>

#include "framework/core/EventDispatcher.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

// Carries a booster from arming to use. Start routes board clicks to OnInput, where the mode sorts
// the tap with Locate and then applies itself, cancels or keeps waiting. Listeners learn of each
// stage through events that carry the booster's type as an integer.
void PowerBase::Queue(const char* event) const {
  auto ed = std::make_shared<Framework::EventData>();
  ed->Integer = static_cast<int32_t>(PowerType);
  Framework::EventDispatcher::Instance()->DispatchEvent(event, ed);
}

void PowerBase::Start() {
  // When the click route is refused, the mode stays unarmed and no start event goes out.
  if (!m_Main.HookInput(InputType::Click, [this](const InputData& ipd) { OnInput(ipd); })) return;
  m_Armed = true;
  Queue(ConstData::EventPowerStart);
}

void PowerBase::Cancel() {
  // Only an armed mode owns the click route. The end event is queued either way, so a simulated
  // use also reports its end.
  if (m_Armed) m_Main.UnHookInput(InputType::Click);
  m_Armed = false;
  Queue(ConstData::EventPowerEnd);
}

void PowerBase::AddUseCount() {
  ++UseCount;
  Queue(ConstData::EventPowerConsume);
}

void PowerBase::OnInput(const InputData&) { throw std::logic_error("PowerBase::OnInput is not implemented"); }

PowerBase::Tapped PowerBase::Locate(const InputData& ipd, int32_t& x, int32_t& y) const {
  x = ipd.CellX;
  y = ipd.CellY;
  // A simulated tap already names its cell; a real one is converted from its screen position.
  if (!ipd.Simulated && !m_Main.ScreenToCell(ipd.Pos, x, y)) return Tapped::Outside;
  if (!m_Main.IsXYInBound(x, y)) return Tapped::Outside;
  BoardBlock* bb = m_Main.GetBlock(x, y);
  return !bb || bb->IsHole ? Tapped::Hole : Tapped::Cell;
}

void PowerBase::Apply(int32_t x, int32_t y) {
  MatchDataInBlockJson data;
  data.data_content = static_cast<int32_t>(PowerType);
  m_Main.Factory().GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Appear);
  // The consume event is queued before the end event that Cancel sends.
  AddUseCount();
  Cancel();
}

void PowerHammer::OnInput(const InputData& ipd) {
  int32_t x = 0, y = 0;
  if (Locate(ipd, x, y) == Tapped::Cell)
    Apply(x, y);
  else
    Cancel();
}

void PowerStaysOnHole::OnInput(const InputData& ipd) {
  int32_t x = 0, y = 0;
  switch (Locate(ipd, x, y)) {
    // Only the column can change: with PowerHorizonX at -6, a tap on (3, 2) makes the plane at
    // (-6, 2).
    case Tapped::Cell: Apply(ObjectX(x), y); break;
    case Tapped::Hole: break;
    case Tapped::Outside: Cancel(); break;
  }
}

int32_t PowerHorizon::ObjectX(int32_t) const { return ConstData::PowerHorizonX; }

}  // namespace MatchGame
