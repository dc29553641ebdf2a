// The SDK's worker thread: queuing, the starting routine, the worker loop and the per-frame hand-back.
#include "sdk/core/AsyncTaskManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::AsyncTask {

// Carries tasks from the main thread to a worker thread and back. AddTask puts a task in `tasks`
// and, if no worker is running, starts a routine that launches one. WorkerLoop executes the front
// task and moves it to `finishs`, from where Update takes one per frame and calls its OnFinish.
// Both queues are guarded by `_lock`, while `terminate` is the flag that ends the loop.
ENGINE_REGISTER_COMPONENT(AsyncTaskManager);

namespace {
// An exception_ptr can only be read by rethrowing it.
std::string FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}
}  // namespace

AsyncTaskManager* AsyncTaskManager::Instance() {
  if (!m_Instance) {
    m_Instance = engine::FindObjectOfType<AsyncTaskManager>();
    if (!m_Instance) {
      auto go = engine::GameObject::Create(" AsyncTaskManager(Singleton)");
      m_Instance = go->AddComponent<AsyncTaskManager>();
      engine::DontDestroyOnLoad(go);
    }
  }
  return m_Instance.get();
}

AsyncTaskManager::~AsyncTaskManager() { Shutdown(); }

void AsyncTaskManager::Shutdown() {
  {
    std::lock_guard<std::mutex> guard(_lock);
    // Set under the lock so the worker cannot check the flag, miss the notify and then sleep its
    // full pause.
    terminate = true;
  }
  wake_.notify_all();
  // Destroying a joinable std::thread would end the process. After the join a second call finds
  // nothing to wait for, so both OnDestroy and the destructor may call this.
  if (thread.joinable()) thread.join();
}

void AsyncTaskManager::AddTask(std::shared_ptr<Task> item) {
  if (!item) return;
  {
    std::lock_guard<std::mutex> guard(_lock);
    tasks.push_back(std::move(item));
  }
  // The running check keeps several tasks queued in one frame from starting several workers.
  if (terminate && !checkStartCoroutine.IsRunning()) checkStartCoroutine = StartCoroutine(StartThread());
}

engine::Routine AsyncTaskManager::StartThread() {
  co_await engine::NextFrame{};
  while (workerAlive.load()) co_await engine::NextFrame{};  // the last worker finishes its step first
  _StartThread();
  checkStartCoroutine = engine::Coroutine{};
}

void AsyncTaskManager::_StartThread() {
  // Needed before the assignment below, which would end the process if the old thread were still
  // joinable.
  if (thread.joinable()) thread.join();  // a worker that has ended
  terminate = false;
  // Set here and not in the worker, so it already holds before the new thread gets to run.
  workerAlive = true;
  ++liveWorkers;
  thread = std::thread([this] { WorkerLoop(); });
  DebugUtil::Log("StartThread");
}

void AsyncTaskManager::StopThread() {
  {
    std::lock_guard<std::mutex> guard(_lock);
    terminate = true;
  }
  wake_.notify_all();
  DebugUtil::Log("StopThread");
}

size_t AsyncTaskManager::QueuedCount() {
  std::lock_guard<std::mutex> guard(_lock);
  return tasks.size();
}

size_t AsyncTaskManager::FinishedCount() {
  std::lock_guard<std::mutex> guard(_lock);
  return finishs.size();
}

void AsyncTaskManager::WorkerLoop() {
  using Clock = std::chrono::steady_clock;
  while (!terminate) {
    auto start = Clock::now();
    std::shared_ptr<Task> task;
    {
      std::lock_guard<std::mutex> guard(_lock);
      // The task stays at the front while it runs, so Update sees a non-empty queue and does not
      // count a long task as idle time.
      if (!tasks.empty()) task = tasks.front();
    }
    if (task) {
      try {
        task->Execute();
      } catch (...) {
        task->exception = std::current_exception();
      }
      // Both moves share one lock, so Update cannot find the task in neither queue.
      std::lock_guard<std::mutex> guard(_lock);
      tasks.pop_front();
      finishs.push_back(std::move(task));
    }
    // A 16 ms beat: the rest of it, and never less than 1 ms; a stop cuts the pause short.
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // After 5 ms of work the pause is 11 ms; after 40 ms the difference is -24 and the clamp gives
    // 1.
    auto pause = std::chrono::milliseconds(std::clamp<int64_t>(16 - elapsed, 1, 16));
    std::unique_lock<std::mutex> guard(_lock);
    wake_.wait_for(guard, pause, [this] { return terminate.load(); });
  }
  workerAlive = false;
  --liveWorkers;
}

void AsyncTaskManager::Update() {
  std::shared_ptr<Task> finished;
  {
    std::lock_guard<std::mutex> guard(_lock);
    if (!terminate) {
      if (!tasks.empty() || !finishs.empty())
        idleTime = 0;
      else
        idleTime += engine::Time::deltaTime();
    }
    if (!finishs.empty()) {
      finished = std::move(finishs.front());
      finishs.pop_front();
    }
  }
  if (!terminate && idleTime >= kIdleStopSeconds) StopThread();
  if (!finished) return;
  try {
    // Called without the lock held, so OnFinish may queue further tasks through AddTask.
    finished->OnFinish();
  } catch (...) {
    DebugUtil::LogError(FailureText(std::current_exception()));
  }
}

}  // namespace QuenlowSDK::AsyncTask
