// Runs a task once after a delay of game time, on the framework's routine host.
#pragma once
#include <functional>

#include "engine/routines/Routine.h"

namespace Framework {

class TimeScheduler {
 public:
  using Task = std::function<void()>;
  static engine::Coroutine Schedule(float delay, Task task);
  static void Stop(const engine::Coroutine& handle);
  static engine::Routine DoTask(Task task, float delay);
};

}  // namespace Framework
