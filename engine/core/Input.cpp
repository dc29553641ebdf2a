// Input state per frame: the injected event queue, its application at the start of a frame, the queries.
#include "engine/core/Input.h"
#include "engine/core/InputCapture.h"

#include <algorithm>
#include <bitset>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Turns input events queued from any thread into a state that holds still for one frame. Injected
// events wait in a queue under a mutex; ApplyFrame, hooked into the loop's Input phase, ends the
// last frame's facts, applies the queue, sets the touch times and runs the capture hooks. The
// queries then read that state without a lock, so they belong on the thread that runs ApplyFrame.
// Capture only makes queries answer as if nothing happened; the state beneath keeps its values.
constexpr int kKeySlots = 512;
constexpr int kMouseButtons = 3;
// A touch that goes down this soon and this near after the last tap ended counts as the next tap.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapDistance = 50.0f;

enum class RawType { TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseMove, KeyDown, KeyUp, Scroll };

struct RawEvent {
  RawType type;
  int id = 0;  // finger id or key code
  Vector2 value;
};

// lastChange is the time of the last frame that changed the touch, and changed says whether this
// frame did; the last pass of ApplyFrame turns them into deltaTime.
struct TouchState {
  Touch touch;
  double lastChange = 0;
  bool changed = false;
};

struct InputState {
  // Guards queue alone; the fields below are read and written without it.
  std::mutex queueMutex;
  std::vector<RawEvent> queue;

  std::vector<TouchState> active;  // in the order the fingers went down
  // held lasts from press to release, while down and up mark this frame's changes and are cleared
  // by the next ApplyFrame.
  std::bitset<kKeySlots> held, down, up;
  Vector2 mouse;
  Vector2 scroll;
  bool multiTouch = true;
  // Empty until a back end answers; touchSupported() then falls back on the platform.
  std::optional<bool> touchSupported;

  bool hasLastTap = false;
  Vector2 lastTapPosition;
  double lastTapTime = 0;
  int lastTapCount = 0;
  bool captured = false;  // for the rest of this frame
  Event<> captureHooks;
};

InputState& state() {
  // Built on first use, which C++ makes thread-safe, so an injecting thread may be the first to
  // get here.
  static InputState s;
  return s;
}

void Queue(RawEvent e) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.queueMutex);
  s.queue.push_back(e);
}

// Shuts out KeyCode::None and keeps the index inside the bitsets, whose operator[] does not check
// it.
bool ValidKey(int code) { return code > 0 && code < kKeySlots; }
// Mouse buttons live in the same bitsets as keys: button 1 is 323 + 1 = 324, Mouse1. That is why
// anyKey() sees them too.
int MouseKey(int button) { return static_cast<int>(KeyCode::Mouse0) + button; }

// The key, button or finger an event changes (none for the pointer position and scroll).
std::optional<int64_t> ItemOf(const RawEvent& e) {
  switch (e.type) {
    case RawType::KeyDown:
    case RawType::KeyUp:
      return e.id;
    case RawType::TouchBegin:
    case RawType::TouchMove:
    case RawType::TouchEnd:
    case RawType::TouchCancel:
      // The offset keeps fingers apart from key codes: finger 8 becomes 4294967304, while
      // Backspace stays 8.
      return (int64_t{1} << 32) + e.id;
    default:
      return std::nullopt;
  }
}

// The pointer goes into active, so it is good only until that vector grows or shrinks. A finger
// that ended this frame is still found.
TouchState* FindTouch(InputState& s, int fingerId) {
  for (auto& t : s.active)
    if (t.touch.fingerId == fingerId) return &t;
  return nullptr;
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// Applies one event; true when it changed the state of its key or finger (a transition).
bool Apply(InputState& s, const RawEvent& e, double now) {
  switch (e.type) {
    case RawType::KeyDown:
      if (!ValidKey(e.id) || s.held[e.id]) return false;
      s.held[e.id] = true;
      s.down[e.id] = true;
      return true;
    case RawType::KeyUp:
      if (!ValidKey(e.id) || !s.held[e.id]) return false;
      s.held[e.id] = false;
      s.up[e.id] = true;
      return true;
    case RawType::MouseMove:
      s.mouse = e.value;
      return false;
    case RawType::Scroll:
      s.scroll += e.value;
      return false;
    case RawType::TouchBegin: {
      if (FindTouch(s, e.id) || (!s.multiTouch && !s.active.empty())) return false;
      TouchState t;
      t.touch.fingerId = e.id;
      t.touch.phase = TouchPhase::Began;
      t.touch.position = e.value;
      // Both times are frame times. After a first tap that ended at 10.0, a touch at 10.4 and 30
      // units away gets tapCount 2; at 10.6 it starts again at 1.
      bool nextTap = s.hasLastTap && now - s.lastTapTime <= kMultiTapSeconds &&
                     Vector2::Distance(e.value, s.lastTapPosition) <= kMultiTapDistance;
      t.touch.tapCount = nextTap ? s.lastTapCount + 1 : 1;
      t.lastChange = now;
      s.active.push_back(t);
      return true;
    }
    case RawType::TouchMove: {
      TouchState* t = FindTouch(s, e.id);
      if (!t || IsOver(t->touch.phase)) return false;
      // A touch that began this frame stays Began with no delta; a move only corrects where it is.
      if (t->touch.phase != TouchPhase::Began) {
        if (e.value == t->touch.position) return false;
        // Summed, because several moves can arrive in one frame: from x 10 to 14 to 13 adds 4 and
        // then -1, a delta of 3.
        t->touch.deltaPosition += e.value - t->touch.position;
        t->touch.phase = TouchPhase::Moved;
        t->changed = true;
      }
      t->touch.position = e.value;
      return false;
    }
    case RawType::TouchEnd:
    case RawType::TouchCancel: {
      TouchState* t = FindTouch(s, e.id);
      if (!t || IsOver(t->touch.phase)) return false;
      if (e.type == RawType::TouchEnd) {
        t->touch.deltaPosition += e.value - t->touch.position;
        t->touch.position = e.value;
        t->touch.phase = TouchPhase::Ended;
        s.hasLastTap = true;
        s.lastTapPosition = e.value;
        s.lastTapTime = now;
        s.lastTapCount = t->touch.tapCount;
      } else {
        // A cancel keeps the last position and does not count as a tap, so lastTap stays as it
        // was.
        t->touch.phase = TouchPhase::Canceled;
      }
      t->changed = true;
      return true;
    }
  }
  return false;
}

// Start of a frame: last frame's one-frame facts end, then the queue is applied.
void ApplyFrame() {
  auto& s = state();
  double now = Time::realtimeSinceStartup();
  // Finished touches were kept for one frame so the game could read their end. They must go before
  // the loop below, which would turn them back into Stationary.
  std::erase_if(s.active, [](const TouchState& t) { return IsOver(t.touch.phase); });
  for (auto& t : s.active) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = Vector2::zero();
    t.changed = false;
  }
  s.down.reset();
  s.up.reset();
  s.scroll = Vector2::zero();
  s.captured = false;

  std::vector<RawEvent> events;
  {
    std::lock_guard<std::mutex> lock(s.queueMutex);
    // Swapping keeps the lock short, and events injected while this frame is applied land in the
    // emptied queue.
    events.swap(s.queue);
  }
  std::vector<RawEvent> later;
  std::vector<int64_t> changed, waiting;
  auto has = [](const std::vector<int64_t>& v, int64_t item) { return std::find(v.begin(), v.end(), item) != v.end(); };
  for (const RawEvent& e : events) {
    auto item = ItemOf(e);
    if (item) {
      // A second change of one item waits for the next frame, with everything after it.
      bool transition = e.type != RawType::TouchMove;
      // Down, up, down of one key queued together take three frames: the first is applied and the
      // others wait, then the up is applied and the last waits again. A move may follow its own
      // begin in the same frame, but not overtake an event that waits.
      if (has(waiting, *item) || (transition && has(changed, *item))) {
        if (!has(waiting, *item)) waiting.push_back(*item);
        later.push_back(e);
        continue;
      }
    }
    // An event that Apply refuses does not use up the item's one change for this frame.
    if (Apply(s, e, now) && item) changed.push_back(*item);
  }
  if (!later.empty()) {
    std::lock_guard<std::mutex> lock(s.queueMutex);
    // Put in front, since newer events may have been queued meanwhile and must stay behind these.
    s.queue.insert(s.queue.begin(), later.begin(), later.end());
  }

  for (auto& t : s.active) {
    if (t.touch.phase == TouchPhase::Began) {
      t.touch.deltaTime = 0;
      continue;
    }
    // Measured before lastChange moves on: a touch last changed at 2.00 that moves at 2.05 reports
    // 0.05, and if it rests at 2.08 it reports 0.03.
    t.touch.deltaTime = static_cast<float>(now - t.lastChange);
    if (t.changed) t.lastChange = now;
  }
  // Last, so that hooks read the finished frame. captured was cleared above, so a panel must
  // capture again each frame.
  s.captureHooks.Invoke();
}

// The initialiser is run for its effect, registering both hooks during static initialisation; the
// value itself says nothing.
const bool hooked = [] {
  Application::AddLoopHook(LoopPhase::Input, ApplyFrame);
  Application::AddResetHook([] { Input::Reset(); });
  return true;
}();

}  // namespace

int Input::touchCount() { return state().captured ? 0 : static_cast<int>(state().active.size()); }

Touch Input::GetTouch(int index) {
  auto& active = state().active;
  // touchCount() is 0 while captured, so then every index throws.
  if (index < 0 || index >= touchCount()) throw std::out_of_range("Index out of bounds.");
  return active[static_cast<size_t>(index)].touch;
}

std::vector<Touch> Input::touches() {
  std::vector<Touch> out;
  if (state().captured) return out;
  for (auto& t : state().active) out.push_back(t.touch);
  return out;
}

bool Input::multiTouchEnabled() { return state().multiTouch; }

void Input::SetMultiTouchEnabled(bool enabled) {
  auto& s = state();
  s.multiTouch = enabled;
  // Only the first finger stays; the others are ignored until they go down again.
  if (!enabled && s.active.size() > 1) s.active.resize(1);
}

bool Input::touchSupported() {
  auto& s = state();
  return s.touchSupported.value_or(Application::isMobilePlatform());
}

Vector3 Input::mousePosition() { return Vector3(state().mouse.x, state().mouse.y, 0.0f); }

bool Input::GetMouseButton(int button) {
  // The range test comes first, so a wrong button number never becomes an index.
  return button >= 0 && button < kMouseButtons && !state().captured && state().held[MouseKey(button)];
}
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kMouseButtons && !state().captured && state().down[MouseKey(button)];
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < kMouseButtons && !state().captured && state().up[MouseKey(button)];
}
Vector2 Input::mouseScrollDelta() { return state().captured ? Vector2::zero() : state().scroll; }

bool Input::GetKey(KeyCode key) {
  int code = static_cast<int>(key);
  return ValidKey(code) && !state().captured && state().held[code];
}
bool Input::GetKeyDown(KeyCode key) {
  int code = static_cast<int>(key);
  return ValidKey(code) && !state().captured && state().down[code];
}
bool Input::GetKeyUp(KeyCode key) {
  int code = static_cast<int>(key);
  return ValidKey(code) && !state().captured && state().up[code];
}
bool Input::anyKey() { return !state().captured && state().held.any(); }
bool Input::anyKeyDown() { return !state().captured && state().down.any(); }

bool Input::captured() { return state().captured; }
void Input::SetCaptured(bool captured) { state().captured = captured; }
EventToken InputCapture::AddHook(std::function<void()> hook) { return state().captureHooks.Add(std::move(hook)); }
void InputCapture::RemoveHook(EventToken token) { state().captureHooks.Remove(token); }

// Leaves captureHooks in place, so registered panels go on working. The last tap's place and time
// can stay, as they are read only when hasLastTap is set.
void Input::Reset() {
  auto& s = state();
  {
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.queue.clear();
  }
  s.active.clear();
  s.held.reset();
  s.down.reset();
  s.up.reset();
  s.mouse = Vector2::zero();
  s.scroll = Vector2::zero();
  s.multiTouch = true;
  s.touchSupported.reset();
  s.hasLastTap = false;
  s.lastTapCount = 0;
  s.captured = false;
}

void InputInjector::TouchBegin(int fingerId, Vector2 position) { Queue({RawType::TouchBegin, fingerId, position}); }
void InputInjector::TouchMove(int fingerId, Vector2 position) { Queue({RawType::TouchMove, fingerId, position}); }
void InputInjector::TouchEnd(int fingerId, Vector2 position) { Queue({RawType::TouchEnd, fingerId, position}); }
void InputInjector::TouchCancel(int fingerId) { Queue({RawType::TouchCancel, fingerId, {}}); }

void InputInjector::MouseMove(Vector2 position) { Queue({RawType::MouseMove, 0, position}); }
void InputInjector::MouseButtonDown(int button) {
  // Checked here because button 3 would become code 326, which ValidKey accepts as a key.
  if (button >= 0 && button < kMouseButtons) Queue({RawType::KeyDown, MouseKey(button), {}});
}
void InputInjector::MouseButtonUp(int button) {
  if (button >= 0 && button < kMouseButtons) Queue({RawType::KeyUp, MouseKey(button), {}});
}
void InputInjector::MouseScroll(Vector2 delta) { Queue({RawType::Scroll, 0, delta}); }

// Not checked here: a code outside the slots is queued and then refused by Apply.
void InputInjector::KeyDown(KeyCode key) { Queue({RawType::KeyDown, static_cast<int>(key), {}}); }
void InputInjector::KeyUp(KeyCode key) { Queue({RawType::KeyUp, static_cast<int>(key), {}}); }

void InputInjector::SetTouchSupported(bool supported) { state().touchSupported = supported; }

}  // namespace engine
