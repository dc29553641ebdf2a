// Debounce and throttle by key, each wait on a one-shot timer thread.
#include "sdk/core/DelayAction.h"

#include <chrono>
#include <condition_variable>
#include <thread>
#include <unordered_map>

#include "engine/core/Application.h"

namespace QuenlowSDK {

// Fires its expiry once on its own thread when started and not stopped or restarted for its interval.
class DelayAction::OneShotTimer : public std::enable_shared_from_this<OneShotTimer> {
 public:
  // A negative interval counts as 0.
  OneShotTimer(int32_t ms, std::function<void()> expiry) : ms_(ms < 0 ? 0 : ms), expiry_(std::move(expiry)) {}

  // Sets or moves the due time. The thread is made at the first start and reused by later ones; it
  // holds a shared pointer to the timer, so the timer lives until Run returns. An object not owned
  // by a shared_ptr cannot be started.
  void Start() {
    std::lock_guard<std::mutex> guard(m_);
    if (disposed_) return;
    due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms_);
    running_ = true;
    if (!threadStarted_) {
      threadStarted_ = true;
      std::thread([self = shared_from_this()] { self->Run(); }).detach();
    }
    cv_.notify_all();
  }
  void Stop() {
    std::lock_guard<std::mutex> guard(m_);
    running_ = false;
    cv_.notify_all();
  }
  // Final: Run leaves its loop and later starts are ignored. Dropping the expiry also frees what
  // it captured.
  void Dispose() {
    std::lock_guard<std::mutex> guard(m_);
    disposed_ = true;
    running_ = false;
    expiry_ = nullptr;
    cv_.notify_all();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    while (!disposed_) {
      if (!running_) {
        cv_.wait(lock);
        continue;
      }
      // Any wake-up before the due time goes back to the top, where a stop, a disposal or a moved
      // due time is read afresh.
      if (cv_.wait_until(lock, due_) != std::cv_status::timeout) continue;
      // A stop or restart can slip in between the timeout and getting the lock back, so the state
      // is checked again.
      if (!running_ || disposed_ || std::chrono::steady_clock::now() < due_) continue;
      running_ = false;
      // A copy, because the expiry may dispose this timer while it runs, and that clears expiry_.
      auto expiry = expiry_;
      // The expiry calls Dispose, which takes this same mutex, so holding it here would deadlock.
      lock.unlock();
      if (expiry) expiry();
      lock.lock();
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  int32_t ms_;
  std::function<void()> expiry_;
  std::chrono::steady_clock::time_point due_{};
  bool running_ = false;
  bool disposed_ = false;
  bool threadStarted_ = false;
};

namespace {
using Dic = std::unordered_map<std::string, std::shared_ptr<DelayAction>>;
// The lock covers the two maps only; each entry guards its timers with its own lock_.
struct Maps {
  std::mutex lock;
  Dic debounce, throttle;
};
// Never destroyed: a timer thread may still look at it while the process ends.
Maps& Shared() {
  static Maps* maps = [] {
    auto* m = new Maps();
    engine::Application::AddResetHook([m] {
      std::lock_guard<std::mutex> guard(m->lock);
      m->debounce.clear();
      m->throttle.clear();
    });
    return m;
  }();
  return *maps;
}

// Finds or creates the entry for a key. The returned shared pointer keeps the entry alive even if
// the key is removed right after the lock is released.
std::shared_ptr<DelayAction> EntryOf(Dic& dic, const std::string& key) {
  std::lock_guard<std::mutex> guard(Shared().lock);
  auto& entry = dic[key];
  if (!entry) entry = std::make_shared<DelayAction>();
  return entry;
}

// Compares the entry too, so a late expiry cannot remove a newer entry filed under the same key.
void Remove(Dic& dic, const std::string& key, const DelayAction* entry) {
  std::lock_guard<std::mutex> guard(Shared().lock);
  auto it = dic.find(key);
  if (it != dic.end() && it->second.get() == entry) dic.erase(it);
}
}  // namespace

DelayAction::~DelayAction() {
  // A forgotten entry (a reset) ends its waits, so their threads end too.
  if (_timerDbc) _timerDbc->Dispose();
  if (_timerTrt) _timerTrt->Dispose();
}

void DelayAction::Debounce(const std::string& key, int32_t timeMs, std::function<void()> action) {
  EntryOf(Shared().debounce, key)->Debounce(key, timeMs, nullptr, std::move(action));
}

void DelayAction::Throttle(const std::string& key, int32_t timeMs, std::function<void()> action) {
  EntryOf(Shared().throttle, key)->Throttle(key, timeMs, nullptr, std::move(action));
}

// Runs the action once requests have been quiet for the interval. With 300 ms and requests at 0,
// 200 and 400 ms, it runs once at about 700 ms.
void DelayAction::Debounce(const std::string& key, int32_t timeMs, IInvoker* invoker, std::function<void()> action) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!_timerDbc) {
    // The first request's interval, action and invoker hold; later ones only restart the wait.
    std::weak_ptr<DelayAction> weak = weak_from_this();
    // The entry owns the timer, so the callback holds only a weak pointer; a strong one would keep
    // both alive in a cycle. If the entry is gone, the action is dropped.
    _timerDbc = std::make_shared<OneShotTimer>(timeMs, [weak, key, action = std::move(action), invoker] {
      auto self = weak.lock();
      if (!self) return;
      {
        std::lock_guard<std::mutex> inner(self->lock_);
        if (self->_timerDbc) self->_timerDbc->Dispose();
        self->_timerDbc.reset();
      }
      // Done before the action and with lock_ released, so the action can debounce the same key
      // again and start a new wait.
      Remove(Shared().debounce, key, self.get());
      InvokeAction(action, invoker);
    });
  }
  _timerDbc->Stop();
  _timerDbc->Start();
}

// Runs the action at once on the calling thread and drops further requests until the interval
// ends. With 1000 ms, a request at 0 runs, one at 400 is dropped, and one after the expiry runs
// again.
void DelayAction::Throttle(const std::string& key, int32_t timeMs, IInvoker* invoker, std::function<void()> action) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (_timerTrt) return;
    std::weak_ptr<DelayAction> weak = weak_from_this();
    // This expiry only reopens the key; dropped requests are not made up for.
    _timerTrt = std::make_shared<OneShotTimer>(timeMs, [weak, key] {
      auto self = weak.lock();
      if (!self) return;
      {
        std::lock_guard<std::mutex> inner(self->lock_);
        if (self->_timerTrt) self->_timerTrt->Dispose();
        self->_timerTrt.reset();
      }
      Remove(Shared().throttle, key, self.get());
    });
    _timerTrt->Start();
  }
  // Outside the lock, so an action that throttles the same key returns early instead of
  // deadlocking.
  InvokeAction(action, invoker);
}

// Without an invoker the action runs on the current thread, which for a debounce is the timer's
// thread.
void DelayAction::InvokeAction(const std::function<void()>& action, IInvoker* invoker) {
  if (!action) return;
  if (invoker && invoker->InvokeRequired())
    invoker->Invoke(action);
  else
    action();
}

bool DelayAction::IsDebouncing(const std::string& key) {
  std::lock_guard<std::mutex> guard(Shared().lock);
  return Shared().debounce.count(key) > 0;
}

bool DelayAction::IsThrottling(const std::string& key) {
  std::lock_guard<std::mutex> guard(Shared().lock);
  return Shared().throttle.count(key) > 0;
}

}  // namespace QuenlowSDK
