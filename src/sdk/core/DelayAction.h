// Keyed debounce and throttle on one-shot timers that fire on worker threads: debounce runs the first
// request's action once the requests under its key have stopped for the wait; throttle runs at once and
// drops the requests under its key until the window ends.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace QuenlowSDK {

// Something that runs a handed-over call on a thread of its own.
class IInvoker {
 public:
  virtual ~IInvoker() = default;
  virtual bool InvokeRequired() const = 0;
  // Runs the call to its end before returning.
  virtual void Invoke(const std::function<void()>& call) = 0;
};

class DelayAction : public std::enable_shared_from_this<DelayAction> {
 public:
  class OneShotTimer;
  DelayAction() = default;
  ~DelayAction();

  // The forms the game uses: no invoker, so a debounced action runs on the timer's worker thread.
  static void Debounce(const std::string& key, int32_t timeMs, std::function<void()> action);
  static void Throttle(const std::string& key, int32_t timeMs, std::function<void()> action);
  void Debounce(const std::string& key, int32_t timeMs, IInvoker* invoker, std::function<void()> action);
  void Throttle(const std::string& key, int32_t timeMs, IInvoker* invoker, std::function<void()> action);
  static void InvokeAction(const std::function<void()>& action, IInvoker* invoker);
  // Keys whose debounce or throttle wait is under way.
  static bool IsDebouncing(const std::string& key);
  static bool IsThrottling(const std::string& key);

 private:
  std::mutex lock_;
  std::shared_ptr<OneShotTimer> _timerDbc;
  std::shared_ptr<OneShotTimer> _timerTrt;
};

}  // namespace QuenlowSDK
