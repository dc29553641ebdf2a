// Player input as data: touches, mouse, keys per frame, and the injector that back ends and tests feed.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the last frame
  float deltaTime = 0;    // seconds since the touch last changed
  int tapCount = 1;
};

// The engine's usual key numbers.
enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // also the device's back key
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Minus = 45,
  Period = 46,
  Delete = 127,
  UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306,
  Mouse0 = 323, Mouse1 = 324, Mouse2 = 325,
};

// What the player did, as seen by this frame. Events queued through InputInjector are
// applied at the start of the next frame, before time advances, and stay readable until
// the start of the frame after. Queries belong to the main thread.
class Input {
 public:
  static int touchCount();
  // Throws std::out_of_range outside 0..touchCount()-1.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  // Off: a finger that goes down while another is down is ignored. On by default.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  static bool touchSupported();

  static Vector3 mousePosition();
  // Buttons 0 (left), 1 (right), 2 (middle); any other number reads as up.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mouseScrollDelta();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Any key or mouse button held / gone down this frame.
  static bool anyKey();
  static bool anyKeyDown();

  // While captured (a tool panel over the game takes the input), the game reads no touch, button, key or
  // scroll; the position stays readable. The panel reads the frame first, then captures it.
  static bool captured();
  static void SetCaptured(bool captured);

  // Nothing held, nothing queued, multi-touch on (also run by Application::ResetForTests).
  static void Reset();
};

// Queues raw events for the next frame. One key, button or finger changes at most once a
// frame: a press and its release queued together show as down in one frame and up in the
// next. Moves of one finger within a frame add up. Events that make no sense (a move or end
// of a finger that is not down, a second press of a held key) are dropped. Safe to call
// from any thread.
class InputInjector {
 public:
  static void TouchBegin(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchEnd(int fingerId, Vector2 position);
  static void TouchCancel(int fingerId);

  static void MouseMove(Vector2 position);
  static void MouseButtonDown(int button);
  static void MouseButtonUp(int button);
  static void MouseScroll(Vector2 delta);

  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);

  // Back ends say whether the device has a touch screen (default: the mobile platform's answer).
  static void SetTouchSupported(bool supported);
};

}  // namespace engine
