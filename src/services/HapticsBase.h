// The haptic pattern kinds and the base of the haptics handlers: set-up state and the plain device vibration.
#pragma once
#include <cstdint>

enum class HapticTypes : int32_t { Selection = 0, Success = 1, Warning = 2, Failure = 3, Light = 4, Medium = 5, Heavy = 6, None = 7 };

class HapticsBase {
 public:
  virtual ~HapticsBase() = default;
  bool init = false;
  bool Avaiable = false;
  bool IsHapticsSupported = true;

  // False when already set up / not set up.
  virtual bool Init();
  virtual bool Release();
  // The engine's plain vibration of the device's default length; the length asked for is not used.
  virtual void Vibrate(int64_t milliseconds);
  virtual void Haptics(HapticTypes type) { (void)type; }
};
