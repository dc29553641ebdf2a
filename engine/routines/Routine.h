// Routines: C++20 coroutines run by the player loop on a host behaviour, and the handle to a started one.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/routines/Wait.h"

namespace engine {

class Behaviour;
class Routine;
class Coroutine;

namespace detail {
struct Task;
class Runner;

// `co_await SomeRoutine()`: runs it at once on the same host; the caller resumes when it ends.
struct NestedRoutineAwaiter;
// `co_await handle`: resumes when that started routine has ended.
struct CoroutineAwaiter;

struct RoutinePromise {
  Task* task = nullptr;  // set when the runner takes the frame
  std::exception_ptr exception;

  Routine get_return_object() noexcept;
  // The body waits for the runner: StartCoroutine registers it, then runs the first step.
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { exception = std::current_exception(); }

  template <typename A>
    requires std::is_base_of_v<RoutineAwaitable, std::remove_cvref_t<A>>
  A&& await_transform(A&& awaitable) noexcept {
    return std::forward<A>(awaitable);
  }
  template <typename T>
    requires std::is_base_of_v<AsyncOperation, T>
  AsyncOperationAwaiter await_transform(std::shared_ptr<T> op) {
    return AsyncOperationAwaiter{{}, std::move(op)};
  }
  NestedRoutineAwaiter await_transform(Routine&& routine) noexcept;
  CoroutineAwaiter await_transform(const Coroutine& handle) noexcept;
};
}  // namespace detail

// The return type of a routine body. Owns the coroutine frame until it is started or awaited.
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // False once started, awaited or moved from.
  bool IsValid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(detail::RoutineHandle h) : handle_(h) {}
  detail::RoutineHandle Release() noexcept { return std::exchange(handle_, {}); }
  detail::RoutineHandle handle_;
  friend struct detail::RoutinePromise;
  friend struct detail::NestedRoutineAwaiter;
  friend class detail::Runner;
};

// A started routine: compare it, ask whether it still runs, pass it to StopCoroutine or
// `co_await` it. An empty handle (the start failed) reads as false.
class Coroutine {
 public:
  Coroutine() = default;
  bool IsRunning() const;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const Coroutine& other) const { return id_ == other.id_; }

 private:
  Coroutine(std::weak_ptr<detail::Task> task, uint64_t id) : task_(std::move(task)), id_(id) {}
  std::weak_ptr<detail::Task> task_;
  uint64_t id_ = 0;
  friend struct detail::CoroutineAwaiter;
  friend class detail::Runner;
};

namespace detail {
struct NestedRoutineAwaiter : RoutineAwaitable {
  Routine routine;
  bool await_ready() const noexcept { return !routine.IsValid(); }
  void await_suspend(RoutineHandle h);
  void await_resume() const noexcept {}
};

struct CoroutineAwaiter : RoutineAwaitable {
  Coroutine target;
  bool await_ready() const { return !target.IsRunning(); }
  bool await_suspend(RoutineHandle h);
  void await_resume() const noexcept {}
};

inline Routine RoutinePromise::get_return_object() noexcept { return Routine(RoutineHandle::from_promise(*this)); }
inline NestedRoutineAwaiter RoutinePromise::await_transform(Routine&& routine) noexcept {
  return NestedRoutineAwaiter{{}, std::move(routine)};
}
inline CoroutineAwaiter RoutinePromise::await_transform(const Coroutine& handle) noexcept {
  return CoroutineAwaiter{{}, handle};
}

// The scheduler behind StartCoroutine and the awaitables.
class Runner {
 public:
  static Coroutine Start(Behaviour& host, Routine routine);
  // Stops the routine if it runs on `host`; stops it wherever it runs when `host` is null.
  static void Stop(const Coroutine& handle, const Behaviour* host);
  static void StopAll(const Behaviour& host);
};
}  // namespace detail

// Routines for code that is not a behaviour: they run on a hidden object, "[RoutineRunner]",
// kept across scene loads and made again when it has been destroyed.
class RoutineRunner {
 public:
  static Coroutine Start(Routine routine);
  static void Stop(const Coroutine& handle);
};

}  // namespace engine
