// The screen the UI lays out on: size, dpi, safe area and orientation, settable by back ends and tests.
#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

struct SleepTimeout {
  static constexpr int32_t NeverSleep = -1;
  static constexpr int32_t SystemSetting = -2;
};

class Screen {
 public:
  // At start and after a reset: the app identity's reference screen, safe area the whole screen.
  static int32_t width();
  static int32_t height();
  static float dpi();
  static Rect safeArea();
  static ScreenOrientation orientation();
  static int32_t sleepTimeout();

  // Resizing also resets the safe area to the full screen; set it afterwards for a notch.
  static void SetResolution(int32_t width, int32_t height);
  static void SetDpi(float dpi);
  static void SetSafeArea(const Rect& area);
  static void SetOrientation(ScreenOrientation orientation);
  static void SetSleepTimeout(int32_t value);

  // Raised after any change of size, dpi or safe area (canvases resize on it).
  static Event<>& changed();
  static void Reset();
};

}  // namespace engine
