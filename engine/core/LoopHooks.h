// Loop hooks of the running game, beside the process-long ones of Application::AddLoopHook.
#pragma once
#include <functional>

#include "engine/core/Application.h"

namespace engine::LoopHooks {

// A hook of the running game (a pending delay): Application::RemoveLoopHook removes it, and a test reset
// removes it with the world, so none runs in the next test.
EventToken AddUntilReset(LoopPhase phase, std::function<void()> hook);

}  // namespace engine::LoopHooks
