// The quality tier from the platform, processor speed and memory: frame rate and render-texture anti-aliasing.
#pragma once
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "framework/core/SubSystem.h"

class QualitySubSystem : public Framework::GlobalSystem<QualitySubSystem>, public Framework::IStart {
 public:
  enum class QualityLevel : int32_t { VeryLow = 0, Low = 1, Medium = 2, High = 3, MobileHigh = 4, Ultra = 5 };
  static const char* QualityLevelName(QualityLevel level);

  // The device as the tier choice sees it: 0 means the engine cannot tell.
  struct DeviceFacts {
    engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
    int64_t processorFrequencyMHz = 0;
    int64_t memoryMB = 0;
  };
  // This machine: the platform the game runs as, its memory; the desktop does not report a processor speed.
  static DeviceFacts CurrentDevice();
  static QualityLevel _CalculateQualityLevel(const DeviceFacts& device);
  static int32_t TargetFrameRateOf(QualityLevel level);
  static int32_t AntiAliasingOf(QualityLevel level);

  void Start() override;
  void AutoApply();
  void ApplyLevel(QualityLevel level);
  void AdjustForHome(int32_t fps);
  // The black-frame test: true when the main camera draws nothing brighter than 0.1 in red, green or blue
  // over a 20 x 20 picture.
  bool Check();

  QualityLevel AppliedLevel() const { return applied_; }
  int32_t vSyncCount() const { return engine::QualitySettings::vSyncCount(); }

 private:
  QualityLevel applied_ = QualityLevel::MobileHigh;
};
