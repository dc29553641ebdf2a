// Back-key callbacks, offered the key from the input phase of the player loop.
#include "engine/platform/BackButton.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

Event<>& callbacks() {
  static Event<> all;
  return all;
}

void OfferPress() {
  if (callbacks().Empty() || !Input::GetKeyDown(KeyCode::Escape)) return;
  callbacks().Invoke();
}

// Registered on first use, so it runs after the input hook has applied the frame's key events.
void EnsureHooked() {
  static const bool hooked = [] {
    Application::AddLoopHook(LoopPhase::Input, OfferPress);
    Application::AddResetHook([] { BackButton::Reset(); });
    return true;
  }();
  (void)hooked;
}

}  // namespace

EventToken BackButton::AddCallback(std::function<void()> callback) {
  EnsureHooked();
  return callbacks().Add([callback = std::move(callback)] {
    try {
      if (callback) callback();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  });
}

bool BackButton::RemoveCallback(EventToken token) { return callbacks().Remove(token); }

size_t BackButton::CallbackCount() { return callbacks().Count(); }

void BackButton::Reset() { callbacks().RemoveAll(); }

}  // namespace engine
