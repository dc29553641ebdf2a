// Test helpers that play taps, drags and key presses through the input injector.
#pragma once
#include <functional>

#include "engine/core/Input.h"

namespace engine::testing {

// Queues a tap: the finger is down in the next frame and up in the frame after.
void Tap(Vector2 position, int fingerId = 0);

// Queues a key press: the key goes down in the next frame and up in the frame after.
void PressKey(KeyCode key);

// Plays a drag, running one frame at a time with `runFrame` (Application::Tick(1/60) when
// empty): the finger goes down at `from`, moves towards `to` in `moves` equal steps, one a
// frame, and is lifted at `to`. Runs moves + 2 frames; `afterFrame` (if set) runs after each.
void Drag(Vector2 from, Vector2 to, int moves, const std::function<void()>& runFrame = {},
          const std::function<void()>& afterFrame = {}, int fingerId = 0);

}  // namespace engine::testing
