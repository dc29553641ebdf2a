// A tool panel over the game reads each frame's input before the game does: its hook runs right after the
// frame's input is applied, ahead of every other work of the frame, and may capture the frame there
// (Input::SetCaptured), so that no back key or tap it takes reaches the game first.
#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace engine::InputCapture {

EventToken AddHook(std::function<void()> hook);
void RemoveHook(EventToken token);

}  // namespace engine::InputCapture
