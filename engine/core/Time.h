// Frame time: scaled and unscaled deltas, totals, frame count, time scale and the fixed step.
#pragma once
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();           // scaled; the fixed step inside FixedUpdate
  static float unscaledDeltaTime();
  static float time();                // scaled time since start
  static float unscaledTime();
  static float realtimeSinceStartup();  // uncapped real time driven by the back end
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float value);
  static float fixedTime();
  static float maximumDeltaTime();    // cap on one frame's delta
  static float timeScale();
  static void SetTimeScale(float value);
  static int32_t frameCount();
  static bool inFixedTimeStep();
  static float smoothDeltaTime();

  // Player loop.
  static void BeginFrame(float rawDelta);
  static bool NextFixedStep();  // true while a fixed step is due; advances fixed time
  static void EndFixedSteps();
  static void Reset();
};

}  // namespace engine
