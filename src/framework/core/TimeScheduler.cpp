// Delayed tasks on the routine host.
#include "framework/core/TimeScheduler.h"

#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"

namespace Framework {

// Wraps a task in a coroutine that waits and then calls it; the returned handle is what Stop takes
// to cancel it.
engine::Coroutine TimeScheduler::Schedule(float delay, Task task) {
  return CoroutineManager::Instance()->StartCoroutine(DoTask(std::move(task), delay));
}

void TimeScheduler::Stop(const engine::Coroutine& handle) { CoroutineManager::Instance()->StopCoroutine(handle); }

// The task is taken by value so that the coroutine frame owns it across the wait.
engine::Routine TimeScheduler::DoTask(Task task, float delay) {
  co_await engine::WaitForSeconds{delay};
  // Calling an empty std::function would throw, so it is skipped.
  if (task) task();
}

}  // namespace Framework
