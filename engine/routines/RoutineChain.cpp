// Chain steps as small routines awaited in order.
#include "engine/routines/RoutineChain.h"

#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"

namespace engine {

namespace {
// Builds a list of step functions and runs them as one routine on a host. The builder methods only
// store functions that make small routines; Run starts Body, which calls each function when its
// turn comes and awaits the routine it returns. A step's values are copied into its routine, so
// they outlive the builder call.
engine::Routine WaitScaled(float seconds) { co_await engine::WaitForSeconds{seconds}; }
engine::Routine WaitReal(float seconds) { co_await engine::WaitForSecondsRealtime{seconds}; }
engine::Routine WaitSomeFrames(int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) co_await engine::NextFrame{};
}
engine::Routine RunCall(std::function<void()> action) {
  if (action) action();
  co_return;
}
}  // namespace

RoutineChain& RoutineChain::Wait(float seconds) {
  if (seconds > 0.0f) steps_.push_back([seconds] { return WaitScaled(seconds); });
  return *this;
}
RoutineChain& RoutineChain::WaitRealtime(float seconds) {
  if (seconds > 0.0f) steps_.push_back([seconds] { return WaitReal(seconds); });
  return *this;
}
RoutineChain& RoutineChain::WaitFrames(int32_t frames) {
  if (frames > 0) steps_.push_back([frames] { return WaitSomeFrames(frames); });
  return *this;
}
RoutineChain& RoutineChain::Call(std::function<void()> action) {
  steps_.push_back([action = std::move(action)] { return RunCall(action); });
  return *this;
}
RoutineChain& RoutineChain::Play(std::function<engine::Routine()> makeRoutine) {
  if (makeRoutine) steps_.push_back(std::move(makeRoutine));
  return *this;
}

engine::Coroutine RoutineChain::Run() {
  if (started_ || !host_ || !host_->gameObject()->activeInHierarchy()) return {};
  // Set before the start, because the first step runs inside StartCoroutine and may itself call
  // Run.
  started_ = true;
  return host_->StartCoroutine(Body(shared_from_this()));
}

// The shared pointer lives in the coroutine frame, so the chain and its steps last as long as the
// routine, even when the caller drops the chain.
engine::Routine RoutineChain::Body(std::shared_ptr<RoutineChain> self) {
  // By index: a step may add further steps to the chain.
  for (size_t i = 0; i < self->steps_.size(); ++i) co_await self->steps_[i]();
}

}  // namespace engine
