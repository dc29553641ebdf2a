// Turns this rendered frame's touches into at most one finished tap.
#include "match3/Match3Input.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace MatchGame {

// Follows each finger by id from press to release, keeping the held fingers between calls. After
// Clear, a finger still down gives no tap when it lifts.
bool Match3Input::HasInput() {
  bool finished = false;
  int count = engine::Input::touchCount();
  for (int i = 0; i < count; ++i) {
    engine::Touch t = engine::Input::GetTouch(i);
    auto tracked = std::find(m_PressedTouches.begin(), m_PressedTouches.end(), t.fingerId);
    switch (t.phase) {
      case engine::TouchPhase::Began:
        if (tracked == m_PressedTouches.end()) m_PressedTouches.push_back(t.fingerId);
        break;
      case engine::TouchPhase::Ended:
        if (tracked != m_PressedTouches.end()) {
          m_PressedTouches.erase(tracked);
          CurInput = engine::Vector3(t.position.x, t.position.y, 0.0f);
          finished = true;
        }
        break;
      case engine::TouchPhase::Canceled:
        // Dropped without setting `finished`: a touch the system takes away is not a tap, and
        // CurInput keeps its earlier point.
        if (tracked != m_PressedTouches.end()) m_PressedTouches.erase(tracked);
        break;
      default:
        break;
    }
  }
  return finished;
}

}  // namespace MatchGame
