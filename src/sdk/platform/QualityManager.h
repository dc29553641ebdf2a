// Low-power devices: decided once when the component is created, from the processor's speed and the memory;
// such a device runs at 30 frames a second and loads the standard-definition atlases.
#pragma once
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"

namespace QuenlowSDK::Quality {

class QualityManager : public engine::Behaviour {
 public:
  // The device as the decision sees it: 0 means the system cannot tell.
  struct DeviceFacts {
    engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
    int64_t processorFrequencyMHz = 0;
    int64_t memoryMB = 0;
  };
  // This machine: the platform the game runs as, its processor speed and memory.
  static DeviceFacts CurrentDevice();
  // An Android device whose known processor speed is under 1,250 MHz or whose known memory is at most 1,199 MB.
  static bool IsLowPower(const DeviceFacts& device);

  static inline bool IsSDTexture = false;
  static bool IsLowPowerDevice() { return IsSDTexture; }

  void Awake() override;
  // The decision for `device`: the flag, the frame rate and the atlas quality.
  static void Decide(const DeviceFacts& device);
};

}  // namespace QuenlowSDK::Quality
