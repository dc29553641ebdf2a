// An operation that completes on a later frame (scene loads, resource requests).
#pragma once
#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return isDone_; }
  float progress() const { return progress_; }
  bool allowSceneActivation = true;
  int priority = 0;
  Event<AsyncOperation*> completed;

  // Called by the operation's owner.
  void SetProgress(float p) { progress_ = p; }
  void Complete() {
    if (isDone_) return;
    progress_ = 1.0f;
    isDone_ = true;
    completed.Invoke(this);
  }

 private:
  bool isDone_ = false;
  float progress_ = 0.0f;
};

}  // namespace engine
