// Screen state with its test reset.
#include "engine/ui/Screen.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Holds a single screen state, built from the application's identity on first use, which the
// getters read back field by field. The setters for size, dpi and safe area store first and then
// raise the changed event, so listeners read the new values; they raise it even when the value is
// the same as before. Orientation and sleep timeout are stored without an event.
struct ScreenState {
  int32_t width = 0;
  int32_t height = 0;
  float dpi = 0.0f;
  Rect safeArea;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  int32_t sleepTimeout = SleepTimeout::SystemSetting;
};
// The app's reference screen, the safe area all of it.
ScreenState IdentityScreen() {
  // Orientation and sleep timeout do not come from the identity, so a reset puts them back to
  // Portrait and SystemSetting.
  const AppIdentity& id = Application::identity();
  ScreenState s;
  s.width = id.screenWidth;
  s.height = id.screenHeight;
  s.dpi = id.screenDpi;
  s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(id.screenWidth), static_cast<float>(id.screenHeight));
  return s;
}
ScreenState& state() {
  static ScreenState s = IdentityScreen();
  return s;
}
Event<>& changedEvent() {
  static Event<> e;
  return e;
}
// The initialiser runs for its side effects: it hooks the reset and the identity change into
// Application.
const bool registered = [] {
  Application::AddResetHook([] { Screen::Reset(); });
  // Reset raises no event itself, so this handler does, once the state holds the new identity's
  // values.
  Application::identityChanged().Add([] {
    Screen::Reset();
    changedEvent().Invoke();
  });
  return true;
}();
}  // namespace

int32_t Screen::width() { return state().width; }
int32_t Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
Rect Screen::safeArea() { return state().safeArea; }
ScreenOrientation Screen::orientation() { return state().orientation; }
int32_t Screen::sleepTimeout() { return state().sleepTimeout; }

void Screen::SetResolution(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("Screen resolution must be positive");
    return;
  }
  auto& s = state();
  s.width = width;
  s.height = height;
  s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  changedEvent().Invoke();
}

void Screen::SetDpi(float dpi) {
  // Negative values are stored as 0.
  state().dpi = dpi < 0.0f ? 0.0f : dpi;
  changedEvent().Invoke();
}

void Screen::SetSafeArea(const Rect& area) {
  state().safeArea = area;
  changedEvent().Invoke();
}

void Screen::SetOrientation(ScreenOrientation orientation) { state().orientation = orientation; }
void Screen::SetSleepTimeout(int32_t value) { state().sleepTimeout = value; }

Event<>& Screen::changed() { return changedEvent(); }

void Screen::Reset() {
  // Listeners are engine services installed once; they stay.
  state() = IdentityScreen();
}

}  // namespace engine
