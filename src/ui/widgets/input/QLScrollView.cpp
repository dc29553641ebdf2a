// A scroll view that passes taps to the invisible click areas under the finger.
#include "ui/widgets/input/QLScrollView.h"

#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/widgets/input/QLEmptyButton.h"

// The press stores its position and time, and the release compares against both to decide whether
// it was a tap. OnTapScreen fires on the press itself, before that is known.
void QLScrollView::OnPointerDown(engine::PointerEventData& eventData) {
  IsTouched = true;
  LastTouchPoint = eventData.position;
  _downUtcMs = engine::WallClock::NowUtcMs();
  LastDownTime = engine::WallClock::UtcToLocalMs(_downUtcMs);
  if (OnTapScreen) OnTapScreen();
}

void QLScrollView::OnPointerUp(engine::PointerEventData& eventData) {
  IsTouched = false;
  const int64_t held = engine::WallClock::NowUtcMs() - _downUtcMs;
  // A tap lasts at least 50 ms and ends less than 120 units from the press: 30 ms is too short,
  // and exactly 120 units is too far.
  if (held < MinTapTime || (eventData.position - LastTouchPoint).magnitude() >= 120.0f) return;
  // Goes through all hits, so overlapping click areas each get the tap.
  for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(eventData.position)) {
    if (!hit.gameObject) continue;
    for (auto& button : hit.gameObject->GetComponents<QLEmptyButton>())
      if (button) button->OnClick();
  }
}

ENGINE_REGISTER_COMPONENT(QLScrollView, engine::ScrollRect);
