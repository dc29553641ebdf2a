// One worker thread for work items off the main thread: it starts when a task is queued, runs one task per
// 16 ms step in queue order, hands each finished task back to the main thread one per frame, and stops
// after 300 s with empty queues.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace QuenlowSDK::AsyncTask {

enum class Priority : int32_t { Low = 0, Normal = 1, High = 2 };

// A work item: `Execute` runs on the worker thread, `OnFinish` later on the main thread. The manager
// reads neither `Priority` nor `ThreadSafe`.
class Task {
 public:
  virtual ~Task() = default;
  virtual AsyncTask::Priority Priority() const = 0;
  virtual bool ThreadSafe() const = 0;
  virtual void Execute() = 0;
  virtual void OnFinish() = 0;
  // What `Execute` threw, or none; written by the worker before the task is handed back.
  std::exception_ptr exception;

 protected:
  Task() = default;
};

class AsyncTaskManager : public engine::Behaviour {
 public:
  static constexpr float kIdleStopSeconds = 300.0f;
  static AsyncTaskManager* Instance();
  ~AsyncTaskManager() override;

  // Main thread: queues `item`; when no worker runs, one starts no earlier than the next frame.
  void AddTask(std::shared_ptr<Task> item);

  void Update() override;
  void OnDestroy() override { Shutdown(); }

  // Counts read under the queues' lock, and whether a worker thread is alive.
  size_t QueuedCount();
  size_t FinishedCount();
  bool WorkerAlive() const { return workerAlive.load(); }
  // Worker threads alive in the process, of every instance (a test leaves none behind).
  static int LiveWorkerCount() { return liveWorkers.load(); }

 private:
  engine::Routine StartThread();
  void _StartThread();
  void StopThread();
  void WorkerLoop();
  void Shutdown();  // stops the worker and waits for it

  static inline engine::Ref<AsyncTaskManager> m_Instance;
  static inline std::atomic<int> liveWorkers{0};
  std::mutex _lock;
  std::condition_variable wake_;  // cuts a worker's pause short when it is told to stop
  std::deque<std::shared_ptr<Task>> tasks;
  std::deque<std::shared_ptr<Task>> finishs;
  float idleTime = 0;
  std::atomic<bool> terminate{true};
  std::atomic<bool> workerAlive{false};
  std::thread thread;
  engine::Coroutine checkStartCoroutine;
};

}  // namespace QuenlowSDK::AsyncTask
