// A completion a caller can wait on: continuations run inside the call that completes it, or at once
// when it has already completed; a failed task carries its error.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace TMatch {

class TMatchTask {
 public:
  static std::shared_ptr<TMatchTask> Completed() {
    auto t = std::make_shared<TMatchTask>();
    t->done_ = true;
    return t;
  }
  static std::shared_ptr<TMatchTask> Failed(std::exception_ptr error) {
    auto t = std::make_shared<TMatchTask>();
    t->Fail(std::move(error));
    return t;
  }
  bool IsCompleted() const { return done_; }
  std::exception_ptr error() const { return error_; }

  void Complete() { Finish(nullptr); }
  void Fail(std::exception_ptr error) { Finish(std::move(error)); }

  // Runs `then` when the task completes (at once when it has).
  void Then(std::function<void(std::exception_ptr)> then) {
    if (done_) {
      then(error_);
      return;
    }
    waiting_.push_back(std::move(then));
  }

 private:
  void Finish(std::exception_ptr error) {
    if (done_) return;
    done_ = true;
    error_ = std::move(error);
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& then : waiting) then(error_);
  }
  bool done_ = false;
  std::exception_ptr error_;
  std::vector<std::function<void(std::exception_ptr)>> waiting_;
};

using TMatchTaskPtr = std::shared_ptr<TMatchTask>;

}  // namespace TMatch
