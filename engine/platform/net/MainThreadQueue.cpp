// The hand-over queue: a locked list swapped out once per frame, so the steady state costs one flag read.
#include "engine/platform/net/MainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine::net {

namespace {
struct QueueState {
  std::mutex mutex;
  std::vector<std::function<void()>> posted;
  std::vector<std::function<void()>> running;  // kept between frames for its capacity
  std::atomic<bool> pending{false};
  void (*collect)() = nullptr;
};
QueueState& queue() {
  static QueueState q;
  return q;
}

const bool hooked = [] {
  Application::AddLoopHook(LoopPhase::Input, [] { MainThreadQueue::Drain(); });
  // Work of the last test's connections must not run in the next one.
  Application::AddResetHook([] {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.posted.clear();
    q.pending = false;
  });
  return true;
}();
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  auto& q = queue();
  std::lock_guard lock(q.mutex);
  q.posted.push_back(std::move(work));
  q.pending.store(true, std::memory_order_release);
}

void MainThreadQueue::Ready() { queue(); }

void MainThreadQueue::SetCollector(void (*collect)()) { queue().collect = collect; }

void MainThreadQueue::Drain() {
  auto& q = queue();
  if (q.collect) q.collect();
  if (!q.pending.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.running);
    batch.swap(q.posted);  // posted now holds the spare capacity
    q.pending.store(false, std::memory_order_relaxed);
  }
  for (auto& work : batch) World::Guard("network callback", work);
  batch.clear();
  std::lock_guard lock(q.mutex);
  if (q.running.capacity() < batch.capacity()) q.running.swap(batch);
}

}  // namespace engine::net
