// The game's haptic tick for presses and blasts.
#pragma once

class HapticService {
 public:
  // HapticsManager.Vibrate(35), unless the player switched vibration off (the main behaviour's tick, for the
  // layers below it). Needs no scene object, so windows and the board can vibrate before the roots exist.
  static void Vibrate();
};
