// What a routine can wait for: frames, the end of the frame, scaled and real seconds, predicates, async operations.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

namespace detail {
struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;
// Base of the runner's own awaitables: a routine may await nothing the runner cannot resume.
struct RoutineAwaitable {};

// Shared by WaitUntil and WaitWhile. A failing predicate ends the wait and rethrows in the routine.
struct PredicateWait : RoutineAwaitable {
  PredicateWait(std::function<bool()> p, bool want) : predicate(std::move(p)), wanted(want) {}
  bool await_ready() { return predicate() == wanted; }
  void await_suspend(RoutineHandle h);
  void await_resume() const {
    if (error) std::rethrow_exception(error);
  }
  // Runner: true when the routine should resume.
  bool Poll() noexcept;

  std::function<bool()> predicate;
  bool wanted;
  std::exception_ptr error;
};
}  // namespace detail

// Resumes in the next frame, after Update.
struct NextFrame : detail::RoutineAwaitable {
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Resumes after this frame's LateUpdate and drawing; in the next frame's when awaited at the end of a frame.
struct WaitForEndOfFrame : detail::RoutineAwaitable {
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Resumes after Update in the first frame whose scaled time has reached now + seconds (never this frame).
struct WaitForSeconds : detail::RoutineAwaitable {
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const;
  void await_resume() const noexcept {}
  float seconds;
};

// As WaitForSeconds on real time: runs on while the time scale is 0.
struct WaitForSecondsRealtime : detail::RoutineAwaitable {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const;
  void await_resume() const noexcept {}
  float seconds;
};

// Resumes after Update, `count` frames later; 0 or less does not wait.
struct WaitFrames : detail::RoutineAwaitable {
  explicit WaitFrames(int n) : count(n) {}
  bool await_ready() const noexcept { return count <= 0; }
  void await_suspend(detail::RoutineHandle h) const;
  void await_resume() const noexcept {}
  int count;
};

// Checked at once, then after every Update until the predicate holds.
struct WaitUntil : detail::PredicateWait {
  explicit WaitUntil(std::function<bool()> p) : PredicateWait(std::move(p), true) {}
};

// Checked at once, then after every Update while the predicate holds.
struct WaitWhile : detail::PredicateWait {
  explicit WaitWhile(std::function<bool()> p) : PredicateWait(std::move(p), false) {}
};

namespace detail {
// `co_await op` on a scene load or resource request: resumes after Update in the frame it is done.
struct AsyncOperationAwaiter : RoutineAwaitable {
  std::shared_ptr<AsyncOperation> op;
  bool await_ready() const noexcept { return !op || op->isDone(); }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

}  // namespace engine
