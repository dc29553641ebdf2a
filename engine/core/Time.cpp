// Frame time state, advanced once per frame by the player loop.
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// One instance serves the whole engine. BeginFrame must run first in a frame, then NextFixedStep
// repeats until it returns false; meanwhile inFixed switches what deltaTime() and time() report.
struct TimeState {
  double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
  float timeScale = 1.0f, fixedDeltaTime = 0.02f, maximumDeltaTime = 0.3333333f;
  int32_t frameCount = 0;
  bool inFixed = false;
};
TimeState& state() {
  static TimeState s;
  return s;
}
}  // namespace

float Time::deltaTime() { return state().inFixed ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(state().inFixed ? state().fixedTime : state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// The floor keeps NextFixedStep finite: with a step of zero fixed time would never pass the
// frame's time.
void Time::SetFixedDeltaTime(float value) { state().fixedDeltaTime = std::max(0.0001f, value); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float value) { state().timeScale = std::max(0.0f, value); }
int32_t Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixed; }
float Time::smoothDeltaTime() { return state().smoothDeltaTime; }

void Time::BeginFrame(float rawDelta) {
  auto& s = state();
  rawDelta = std::max(0.0f, rawDelta);
  s.frameCount += 1;
  s.realtime += rawDelta;
  // Capped before scaling, while realtime takes the raw delta: a 1 s stall adds 1 to realtime but
  // about 0.333 to unscaledTime, which is at most 17 fixed steps of 0.02 at scale 1.
  s.unscaledDeltaTime = std::min(rawDelta, s.maximumDeltaTime);
  s.deltaTime = s.unscaledDeltaTime * s.timeScale;
  s.unscaledTime += s.unscaledDeltaTime;
  s.time += s.deltaTime;
  // The first frame seeds the average. Later, 0.02 followed by a 0.04 frame gives 0.016 + 0.008 =
  // 0.024.
  s.smoothDeltaTime = s.frameCount == 1 ? s.deltaTime : s.smoothDeltaTime * 0.8f + s.deltaTime * 0.2f;
}

bool Time::NextFixedStep() {
  auto& s = state();
  // A small tolerance keeps 0.02 steps from drifting a frame late through rounding.
  if (s.fixedTime + s.fixedDeltaTime <= s.time + 1e-6) {
    // The remainder carries over: at time 0.05, steps end at 0.02 and 0.04, and the last 0.01
    // waits for the next frame.
    s.fixedTime += s.fixedDeltaTime;
    s.inFixed = true;
    return true;
  }
  s.inFixed = false;
  return false;
}

void Time::EndFixedSteps() { state().inFixed = false; }

void Time::Reset() { state() = TimeState{}; }

}  // namespace engine
