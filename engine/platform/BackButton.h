// The device back key (Escape on the desktop): callbacks run once per press, in the frame the key goes down.
#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace engine {

class BackButton {
 public:
  // Callbacks run in the order they were added, right after the frame's input is applied; one that
  // throws is logged and the others still run.
  static EventToken AddCallback(std::function<void()> callback);
  // False when the token is unknown (already removed).
  static bool RemoveCallback(EventToken token);
  static size_t CallbackCount();
  // Drops every callback (also run by Application::ResetForTests).
  static void Reset();
};

}  // namespace engine
