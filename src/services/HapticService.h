// The game's haptic tick for presses and blasts.
#pragma once

class HapticService {
 public:
  // 35 ms, unless the player switched vibration off. Needs no scene object, so windows and the board can
  // vibrate before the roots exist (and in tests).
  static void Vibrate();
};
