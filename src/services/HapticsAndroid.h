// The Android haptics handler: the vibrator service through the native bridge, plain vibrations and the
// seven patterns as waveforms (API 26 on) or as legacy off/on patterns.
#pragma once
#include <map>
#include <vector>

#include "services/HapticsBase.h"

class HapticsAndroid : public HapticsBase {
 public:
  static constexpr int64_t DurationLight = 20, DurationMedium = 40, DurationHeavy = 80;
  static constexpr int32_t AmplitudeLight = 40, AmplitudeMedium = 120, AmplitudeHeavy = 255;

  HapticsAndroid();
  int32_t SdkVersion = -1;
  bool CurrentActivity = false;
  bool AndroidVibrator = false;
  bool VibrationEffectClass = false;
  int64_t AndroidVibrateMethodRawClass = 0;
  std::vector<int64_t> AndroidVibrateMethodRawClassParameters;
  std::map<HapticTypes, std::vector<int64_t>> patterns;
  std::map<HapticTypes, std::vector<int32_t>> amplitudes;

  bool Init() override;
  bool Release() override;
  void Vibrate(int64_t milliseconds) override;
  void Haptics(HapticTypes type) override;
  void AndroidVibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitude, int32_t repeat);
};
