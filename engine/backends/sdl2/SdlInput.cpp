// Mouse, touch and key events fed to the engine's input injector.
#include "engine/backends/sdl2/SdlInput.h"

#include <SDL.h>

#include "engine/core/Input.h"

namespace engine {

namespace {
// A window pixel's centre in engine screen points (origin bottom-left).
Vector2 FromWindow(int32_t x, int32_t y, int32_t height) {
  return Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(height - y) - 0.5f);
}

int MouseButton(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Escape is the device's back key; letters, digits, space, backspace, return and shift are the keys a
// typed name needs; F1, arrows, tab, delete, minus and period serve the tool panel's fields. Their key codes
// share their ASCII values with the engine's.
KeyCode Key(SDL_Keycode key) {
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return KeyCode::Escape;
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE ||
      key == SDLK_BACKSPACE || key == SDLK_RETURN)
    return static_cast<KeyCode>(key);
  if (key == SDLK_KP_ENTER) return KeyCode::Return;
  if (key == SDLK_F1) return KeyCode::F1;  // opens the tool panel of a debug build
  if (key == SDLK_MINUS || key == SDLK_PERIOD || key == SDLK_TAB || key == SDLK_DELETE) return static_cast<KeyCode>(key);
  if (key == SDLK_LEFT) return KeyCode::LeftArrow;
  if (key == SDLK_RIGHT) return KeyCode::RightArrow;
  if (key == SDLK_UP) return KeyCode::UpArrow;
  if (key == SDLK_DOWN) return KeyCode::DownArrow;
  if (key == SDLK_LSHIFT) return KeyCode::LeftShift;
  if (key == SDLK_RSHIFT) return KeyCode::RightShift;
  return KeyCode::None;
}
}  // namespace

bool SdlInput::Handle(const SDL_Event& e, int32_t width, int32_t height) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // a touch, seen as a finger already
      Vector2 p = FromWindow(e.motion.x, e.motion.y, height);
      InputInjector::MouseMove(p);
      if (mouseDown_) InputInjector::TouchMove(0, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      int button = MouseButton(e.button.button);
      if (button < 0) return true;
      Vector2 p = FromWindow(e.button.x, e.button.y, height);
      InputInjector::MouseMove(p);
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      down ? InputInjector::MouseButtonDown(button) : InputInjector::MouseButtonUp(button);
      if (button == 0 && down != mouseDown_) {
        mouseDown_ = down;
        down ? InputInjector::TouchBegin(0, p) : InputInjector::TouchEnd(0, p);
      }
      return true;
    }
    case SDL_MOUSEWHEEL:
      InputInjector::MouseScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are normalised to the window.
      Vector2 p(e.tfinger.x * static_cast<float>(width), (1.0f - e.tfinger.y) * static_cast<float>(height));
      int64_t key = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (fingers_.count(key)) return true;
        int id = 1;  // the lowest free one
        for (bool taken = true; taken;) {
          taken = false;
          for (auto& [k, v] : fingers_) taken = taken || v == id;
          if (taken) ++id;
        }
        fingers_[key] = id;
        InputInjector::TouchBegin(id, p);
        return true;
      }
      auto it = fingers_.find(key);
      if (it == fingers_.end()) return true;
      if (e.type == SDL_FINGERMOTION) {
        InputInjector::TouchMove(it->second, p);
      } else {
        InputInjector::TouchEnd(it->second, p);
        fingers_.erase(it);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      KeyCode k = Key(e.key.keysym.sym);
      if (k == KeyCode::None) return true;
      e.type == SDL_KEYDOWN ? InputInjector::KeyDown(k) : InputInjector::KeyUp(k);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
