// A piece flying into the window obstacle that took it, following the window's collect node as it moves.
#include "match3/effects/WindowFlyEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/CollectiveGameBaseObject.h"

namespace MatchGame {

void WindowFlyEffect::SetMatchType(BlockType bt) {
  FlyEffect::ShowColour(*this, bt);
  m_Type = bt;
}

// The start speed is worked out from where the tag is now; the simulation is given the tag itself,
// so that the flight can follow it.
void WindowFlyEffect::FlyTo(CollectiveGameBaseObject* window, engine::Vector3 pos, engine::Ref<engine::GameObject> tag) {
  m_Window = window ? window->ID : 0;
  m_Tag = tag;
  const engine::Vector3 to = tag ? tag->transform()->position() : pos;
  float v = -10.0f;
  // The pull is upward here, so a lower target needs enough downward speed to be reached before
  // the flight turns back: sqrt(2 * g * drop), with a fifth added. With a gravity of 25.8, a drop
  // of 4 gives about -17.2, while a drop of 1 gives -8.6 and keeps -10.
  if (pos.y > to.y) v = std::min(-10.0f, -1.2f * std::sqrt(2.0f * ConstData::Gravity * (pos.y - to.y)));
  transform()->SetPosition(pos);
  m_Curve.emplace();
  m_Curve->Init(pos, to, v, ConstData::Gravity);
  m_Curve->SimulateWithGameObject(tag, ConstData::LogicFrameTime(), true);
}

void WindowFlyEffect::GameUpdate(MatchGameMain& main) {
  if (m_Trail.Fade()) {
    IsFinished = true;
    return;
  }
  if (!m_Curve) return;
  if (!m_Curve->IsEmpty()) {
    FlyEffect::Step(*this, *m_Curve, true);
    return;
  }
  m_Curve.reset();
  FlyEffect::HideColour(*this, m_Type);
  // A window that left the board during the flight is not found, and the cast of null stays null:
  // the piece then lands without being shown as collected.
  if (auto* window = dynamic_cast<CollectiveGameBaseObject*>(main.FindLive(m_Window))) window->CollectShow(m_Type);
  m_Trail.StartFade();
}

}  // namespace MatchGame
