// The platform's low-memory notice: the back end that hears it from the system passes it on, and the game's
// handlers free what they can (the engine's Application.lowMemory).
#pragma once
#include "engine/core/Event.h"

namespace engine {

class LowMemory {
 public:
  // The handlers; a test reset removes them.
  static Event<>& received();
  // The system is short of memory: every handler runs once, in the order added.
  static void Notify();
};

}  // namespace engine
