// One routine at a time on the framework's shared runner, so that it outlives whatever started it;
// starting another stops the one running.
#pragma once
#include "engine/routines/Routine.h"
#include "framework/core/CoroutineManager.h"

class SharedRoutine {
 public:
  SharedRoutine() = default;
  ~SharedRoutine() { Stop(); }
  SharedRoutine(const SharedRoutine&) = delete;
  SharedRoutine& operator=(const SharedRoutine&) = delete;

  void Start(engine::Routine routine) {
    Stop();
    _handle = Framework::CoroutineManager::Instance()->StartCoroutine(std::move(routine));
  }
  void Stop() {
    if (_handle && Framework::CoroutineManager::HasInstance())
      Framework::CoroutineManager::Instance()->StopCoroutine(_handle);
    _handle = {};
  }
  bool IsRunning() const { return _handle.IsRunning(); }

 private:
  engine::Coroutine _handle;
};
