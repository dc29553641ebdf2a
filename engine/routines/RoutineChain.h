// A chain of steps run one after another as one routine of a host component: waits, calls and nested routines.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"

namespace engine {

class RoutineChain : public std::enable_shared_from_this<RoutineChain> {
 public:
  explicit RoutineChain(Behaviour* host) : host_(host) {}

  // Seconds of scaled game time; nothing for 0 or less.
  RoutineChain& Wait(float seconds);
  RoutineChain& WaitRealtime(float seconds);
  RoutineChain& WaitFrames(int32_t frames);
  RoutineChain& Call(std::function<void()> action);
  // A routine made when the step is reached, awaited to its end.
  RoutineChain& Play(std::function<Routine()> makeRoutine);

  // Starts the steps on the host; the chain ends with the host (destroyed or deactivated), like any of its
  // routines. An empty handle when the host is gone or inactive, or the chain already ran.
  Coroutine Run();
  size_t stepCount() const { return steps_.size(); }

 private:
  static Routine Body(std::shared_ptr<RoutineChain> self);
  std::vector<std::function<Routine()>> steps_;
  Ref<Behaviour> host_;
  bool started_ = false;
};

}  // namespace engine
