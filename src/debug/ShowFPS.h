// The frame-rate and device-id overlay of a debug build: "FPS:" once per measuring window of at least 1 s,
// the Android and device ids, shown while the debug-information flag is set. Hidden with the release
// configuration.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class ShowFPS : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> mFpsText;
  engine::Ref<engine::Text> mAndroidIDText;
  engine::Ref<engine::Text> mDeviceIDText;
  float fpsMeasuringDelta = 1.0f;

  void Awake() override;
  void Update() override;
  float fps() const { return mFps; }

 private:
  int32_t mFrameCount = 30;
  float mFps = 0.0f;
  float mTime = 1.0f;
};
