// The routine scheduler: tasks per host, the after-Update and end-of-frame resumption lists, stops and failures.
#include "engine/routines/Routine.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::detail {

enum class WaitKind : uint8_t { None, Child, Frames, Seconds, Realtime, Predicate, Async, Ready, EndOfFrame, Task };

// One started routine: a stack of coroutine frames (nested routines on top) and what the top waits for.
struct Task : std::enable_shared_from_this<Task> {
  uint64_t id = 0;
  std::vector<RoutineHandle> stack;
  Ref<Behaviour> host;
  const Behaviour* hostKey = nullptr;
  WaitKind wait = WaitKind::None;
  int32_t dueFrame = 0;
  float dueTime = 0.0f;
  PredicateWait* predicate = nullptr;  // lives in the suspended frame
  const AsyncOperation* op = nullptr;  // kept alive by the awaiter in the suspended frame
  std::vector<std::shared_ptr<Task>> waiters;  // routines awaiting this one's end
  bool executing = false;
  bool stopRequested = false;
  bool done = false;
};

namespace {

using TaskList = std::vector<std::shared_ptr<Task>>;

struct State {
  std::unordered_map<const Behaviour*, TaskList> byHost;
  // Filled while the phase runs; swapped with the work list at the phase start, so what
  // is queued during a phase waits for the next one.
  TaskList afterUpdate, afterUpdateWork;
  TaskList endOfFrame, endOfFrameWork;
  uint64_t lastId = 0;
  bool hooked = false;
};

State& state() {
  static State s;
  return s;
}

// Time comparisons forgive float rounding so a 0.1 s wait at 60 fps is not a frame late.
constexpr float kTimeSlack = 1e-6f;

void LogFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& ex) {
    Debug::LogException(ex);
  } catch (...) {
    Debug::LogException(std::runtime_error("a routine threw something that is not an exception"));
  }
}

void Resume(std::shared_ptr<Task> task);

void Unregister(const Task& task) {
  auto& byHost = state().byHost;
  auto it = byHost.find(task.hostKey);
  if (it == byHost.end()) return;
  auto& list = it->second;
  for (auto i = list.begin(); i != list.end(); ++i) {
    if (i->get() == &task) {
      list.erase(i);
      break;
    }
  }
  if (list.empty()) byHost.erase(it);
}

// Ends a task that is not running a step: its frames are destroyed (innermost first, so
// locals unwind), and whoever awaited it resumes — at once when it returned, after the next
// Update when it was stopped from outside.
void End(const std::shared_ptr<Task>& task, bool returned) {
  if (task->done) return;
  task->done = true;
  Unregister(*task);
  while (!task->stack.empty()) {
    RoutineHandle h = task->stack.back();
    task->stack.pop_back();
    h.destroy();
  }
  TaskList waiters = std::move(task->waiters);
  for (auto& waiter : waiters) {
    if (waiter->done) continue;
    if (returned) {
      Resume(waiter);
    } else {
      waiter->wait = WaitKind::Ready;
      state().afterUpdate.push_back(waiter);
    }
  }
}

void StopTask(const std::shared_ptr<Task>& task) {
  if (task->done) return;
  // A routine stopped during its own step ends at its next suspension.
  if (task->executing) {
    task->stopRequested = true;
    return;
  }
  End(task, false);
}

// Runs the task's top frame until it suspends on a wait; a finished nested frame hands
// control back to the one below it, a failed one is logged first.
void Resume(std::shared_ptr<Task> task) {
  if (task->done || task->executing) return;
  if (!task->host) {  // destroyed without notice
    End(task, false);
    return;
  }
  task->executing = true;
  task->wait = WaitKind::None;
  bool returned = false;
  while (!task->stopRequested) {
    if (task->stack.empty()) {
      returned = true;
      break;
    }
    RoutineHandle h = task->stack.back();
    h.resume();
    if (task->stopRequested) break;
    if (!h.done()) {
      if (task->wait == WaitKind::Child) {
        task->wait = WaitKind::None;
        continue;
      }
      break;
    }
    std::exception_ptr error = h.promise().exception;
    task->stack.pop_back();
    h.destroy();
    if (error) LogFailure(error);
  }
  task->executing = false;
  if (task->stopRequested || returned) End(task, returned && !task->stopRequested);
}

bool Due(Task& task, int32_t frame) {
  switch (task.wait) {
    case WaitKind::Frames:
      return frame >= task.dueFrame;
    case WaitKind::Seconds:
      return frame >= task.dueFrame && Time::time() + kTimeSlack >= task.dueTime;
    case WaitKind::Realtime:
      return frame >= task.dueFrame && Time::realtimeSinceStartup() + kTimeSlack >= task.dueTime;
    case WaitKind::Predicate:
      return frame >= task.dueFrame && task.predicate->Poll();
    case WaitKind::Async:
      return task.op->isDone();
    case WaitKind::Ready:
      return true;
    default:
      return false;
  }
}

void RunPhase(TaskList& queue, TaskList& work, bool afterUpdate) {
  work.swap(queue);
  int32_t frame = Time::frameCount();
  for (auto& entry : work) {
    std::shared_ptr<Task> task = std::move(entry);
    if (task->done) continue;
    if (afterUpdate && !Due(*task, frame)) {
      queue.push_back(std::move(task));
      continue;
    }
    Resume(std::move(task));
  }
  work.clear();
}

void OnHostStopped(Behaviour* host) {
  auto& byHost = state().byHost;
  auto it = byHost.find(host);
  if (it == byHost.end()) return;
  TaskList tasks = std::move(it->second);
  byHost.erase(it);
  for (auto& task : tasks) StopTask(task);
}

// Drops every routine without resuming anyone; frames are destroyed so locals unwind.
void ResetAll() {
  auto& s = state();
  // Destructors run here may start routines of their own; a few rounds catch those.
  for (int round = 0; round < 4 && !s.byHost.empty(); ++round) {
    auto hosts = std::move(s.byHost);
    s.byHost.clear();
    for (auto& [host, tasks] : hosts) {
      for (auto& task : tasks) {
        task->waiters.clear();
        if (task->executing) {
          task->stopRequested = true;
          continue;
        }
        task->done = true;
        while (!task->stack.empty()) {
          RoutineHandle h = task->stack.back();
          task->stack.pop_back();
          h.destroy();
        }
      }
    }
  }
  s.afterUpdate.clear();
  s.afterUpdateWork.clear();
  s.endOfFrame.clear();
  s.endOfFrameWork.clear();
}

void EnsureHooked() {
  auto& s = state();
  if (s.hooked) return;
  s.hooked = true;
  Application::AddLoopHook(LoopPhase::AfterUpdate, [] {
    auto& st = state();
    RunPhase(st.afterUpdate, st.afterUpdateWork, true);
  });
  Application::AddLoopHook(LoopPhase::EndOfFrame, [] {
    auto& st = state();
    RunPhase(st.endOfFrame, st.endOfFrameWork, false);
  });
  Behaviour::HostStopped().Add(OnHostStopped);
  Application::AddResetHook(ResetAll);
}

Task& TaskOf(RoutineHandle h) { return *h.promise().task; }

void Queue(RoutineHandle h, WaitKind kind, int32_t dueFrame, float dueTime = 0.0f) {
  Task& task = TaskOf(h);
  task.wait = kind;
  task.dueFrame = dueFrame;
  task.dueTime = dueTime;
  auto& s = state();
  (kind == WaitKind::EndOfFrame ? s.endOfFrame : s.afterUpdate).push_back(task.shared_from_this());
}

}  // namespace

Coroutine Runner::Start(Behaviour& host, Routine routine) {
  EnsureHooked();
  RoutineHandle h = routine.Release();
  if (!h) {
    Debug::LogError("StartCoroutine was given an empty routine (already started or moved from).");
    return {};
  }
  Ref<Behaviour> ref(&host);
  if (!ref || !host.gameObject()) {
    h.destroy();
    Debug::LogError("Coroutine couldn't be started because its behaviour has been destroyed.");
    return {};
  }
  if (!host.gameObject()->activeInHierarchy()) {
    h.destroy();
    Debug::LogError("Coroutine couldn't be started because the the game object '" + host.gameObject()->name +
                    "' is inactive!");
    return {};
  }
  auto& s = state();
  auto it = s.byHost.find(&host);
  if (it != s.byHost.end() && !it->second.empty() && it->second.front()->host.get() != &host) {
    // Left by an earlier behaviour at this address that went without notice.
    TaskList stale = std::move(it->second);
    s.byHost.erase(it);
    for (auto& task : stale) StopTask(task);
  }
  auto task = std::make_shared<Task>();
  task->id = ++s.lastId;
  task->host = ref;
  task->hostKey = &host;
  h.promise().task = task.get();
  task->stack.push_back(h);
  s.byHost[&host].push_back(task);
  Coroutine handle(task, task->id);
  Resume(std::move(task));
  return handle;
}

void Runner::Stop(const Coroutine& handle, const Behaviour* host) {
  auto task = handle.task_.lock();
  if (!task || (host && task->hostKey != host)) return;
  StopTask(task);
}

void Runner::StopAll(const Behaviour& host) {
  auto& byHost = state().byHost;
  auto it = byHost.find(&host);
  if (it == byHost.end()) return;
  TaskList tasks = std::move(it->second);
  byHost.erase(it);
  for (auto& task : tasks) StopTask(task);
}

}  // namespace engine::detail

namespace engine {

using detail::Queue;
using detail::WaitKind;

bool Coroutine::IsRunning() const {
  auto task = task_.lock();
  return task && !task->done && !task->stopRequested;
}

void NextFrame::await_suspend(detail::RoutineHandle h) const {
  Queue(h, WaitKind::Frames, Time::frameCount() + 1);
}

void WaitFrames::await_suspend(detail::RoutineHandle h) const {
  Queue(h, WaitKind::Frames, Time::frameCount() + count);
}

void WaitForEndOfFrame::await_suspend(detail::RoutineHandle h) const { Queue(h, WaitKind::EndOfFrame, 0); }

// Negative or NaN lengths wait for the next frame rather than forever.
static float Length(float seconds) { return seconds > 0.0f ? seconds : 0.0f; }

void WaitForSeconds::await_suspend(detail::RoutineHandle h) const {
  Queue(h, WaitKind::Seconds, Time::frameCount() + 1, Time::time() + Length(seconds));
}

void WaitForSecondsRealtime::await_suspend(detail::RoutineHandle h) const {
  Queue(h, WaitKind::Realtime, Time::frameCount() + 1, Time::realtimeSinceStartup() + Length(seconds));
}

void detail::PredicateWait::await_suspend(RoutineHandle h) {
  detail::TaskOf(h).predicate = this;
  Queue(h, WaitKind::Predicate, Time::frameCount() + 1);
}

bool detail::PredicateWait::Poll() noexcept {
  try {
    return predicate() == wanted;
  } catch (...) {
    error = std::current_exception();
    return true;
  }
}

void detail::AsyncOperationAwaiter::await_suspend(RoutineHandle h) const {
  detail::TaskOf(h).op = op.get();
  // Polled from this frame's after-Update pass on: a load finishes before Update.
  Queue(h, WaitKind::Async, 0);
}

void detail::NestedRoutineAwaiter::await_suspend(RoutineHandle h) {
  Task& task = detail::TaskOf(h);
  RoutineHandle child = routine.Release();
  child.promise().task = &task;
  task.stack.push_back(child);
  task.wait = WaitKind::Child;
}

bool detail::CoroutineAwaiter::await_suspend(RoutineHandle h) {
  Task& self = detail::TaskOf(h);
  auto target = this->target.task_.lock();
  if (!target || target->done || target->stopRequested) return false;
  if (target.get() == &self) {
    Debug::LogError("A routine cannot wait for its own end; it goes on instead.");
    return false;
  }
  self.wait = WaitKind::Task;
  target->waiters.push_back(self.shared_from_this());
  return true;
}

}  // namespace engine
