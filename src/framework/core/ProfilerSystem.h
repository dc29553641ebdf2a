// Frame-rate meter of the "Framework" group, and the empty recycle sub-system.
#pragma once
#include "framework/core/SubSystem.h"

namespace Framework {

// Counts enabled frames and adds up their time; once more than a second has gathered, frames
// divided by time becomes the rate. FPS() returns 0 until then.
class ProfilerSystem : public GlobalSystem<ProfilerSystem>, public IUpdatable {
 public:
  static constexpr float FpsInterval = 1.0f;
  void Update(float deltaTime) override {
    if (!Enable) return;
    _frameCount += 1;
    _timePass += deltaTime;
    while (_timePass > FpsInterval) {
      _fps = static_cast<float>(_frameCount) / _timePass;
      _frameCount = 0;
      // Carries the excess over: 1.02 s leaves 0.02 s for the next window.
      _timePass -= FpsInterval;
    }
  }
  using SubSystem::Update;
  float FPS() const { return _fps; }

 private:
  int32_t _frameCount = 0;
  float _timePass = 0;
  float _fps = 0;
};

class RecycleSystem : public GlobalSystem<RecycleSystem> {};

}  // namespace Framework
