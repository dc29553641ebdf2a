// Haptics: vibration requests by time or pattern, recorded, with the supported and enabled switches.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct HapticRequest {
  std::vector<int64_t> pattern;      // milliseconds; one entry for a plain vibration, else off/on pairs
  std::vector<int32_t> amplitudes;   // 1..255 per entry, or -1 (the device default); empty for default
  int32_t repeat = -1;               // index to repeat the pattern from; -1 plays it once
  float at = 0.0f;                   // Time::unscaledTime() when asked
};

class Haptics {
 public:
  // Vibrates for a time; amplitude 1..255 or -1 for the device default. Nothing happens
  // (and nothing is recorded) while disabled or unsupported, or for a time of 0 or less.
  static void Vibrate(int64_t milliseconds, int32_t amplitude = -1);
  // A pattern of off/on times in milliseconds, starting with a pause.
  static void Vibrate(std::vector<int64_t> pattern, std::vector<int32_t> amplitudes = {}, int32_t repeat = -1);
  static void Cancel();

  static bool IsSupported();
  static void SetSupported(bool value);
  static bool enabled();
  static void SetEnabled(bool value);
  // A vibration is running now (a repeating pattern runs until Cancel).
  static bool isVibrating();

  // Kept only while MediaRequestLog::recording() is on.
  static const std::vector<HapticRequest>& requests();
  static int32_t cancelCount();
  static void ClearRequests();
  static void Reset();
};

}  // namespace engine
