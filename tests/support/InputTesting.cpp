// Taps, drags and key presses played through the input injector.
#include "support/InputTesting.h"

#include <stdexcept>

#include "engine/core/Application.h"

namespace engine::testing {

void Tap(Vector2 position, int fingerId) {
  // The injector holds the end back a frame, since the finger already changed in this one.
  InputInjector::TouchBegin(fingerId, position);
  InputInjector::TouchEnd(fingerId, position);
}

void PressKey(KeyCode key) {
  InputInjector::KeyDown(key);
  InputInjector::KeyUp(key);
}

void Drag(Vector2 from, Vector2 to, int moves, const std::function<void()>& runFrame,
          const std::function<void()>& afterFrame, int fingerId) {
  if (moves < 1) throw std::invalid_argument("Drag needs at least one move");
  auto frame = [&] {
    if (runFrame)
      runFrame();
    else
      Application::Tick(1.0f / 60.0f);
    if (afterFrame) afterFrame();
  };
  InputInjector::TouchBegin(fingerId, from);
  frame();
  for (int i = 1; i <= moves; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moves);
    InputInjector::TouchMove(fingerId, from + (to - from) * t);
    frame();
  }
  InputInjector::TouchEnd(fingerId, to);
  frame();
}

}  // namespace engine::testing
