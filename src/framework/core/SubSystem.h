// Sub-systems: the base, the interfaces through which they ask to be called, and GlobalSystem<T>.
#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "engine/core/Application.h"

namespace Framework {

class IInitable {
 public:
  virtual ~IInitable() = default;
  virtual void Init() = 0;
  virtual void Release() = 0;
};

class IGlobal {
 public:
  virtual ~IGlobal() = default;
  virtual void ToGlobal() = 0;
};

class IStart {
 public:
  virtual ~IStart() = default;
  virtual void Start() = 0;
};

class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void Update(float deltaTime) = 0;
};

class IOnApplicationPause {
 public:
  virtual ~IOnApplicationPause() = default;
  virtual void OnApplicationPause(bool pauseStatus) = 0;
};

class SubSystem : public std::enable_shared_from_this<SubSystem> {
 public:
  virtual ~SubSystem() = default;
  bool Enable = true;
  // Called by nobody; not the per-frame update.
  virtual void Update() {}
  // Waits on a timer and completes on the main thread's next frame with Enable.
  void DelayCareDestory(int millisecondsDelay, std::function<void(bool)> then);
};

namespace detail {
void RegisterSingletonReset(std::function<void()> reset);
}

template <typename T>
class GlobalSystem : public SubSystem, public IGlobal {
 public:
  static T* Instance() {
    if (!_instance) {
      EnsureResetHook();
      _instance = std::make_shared<T>();
    }
    return _instance.get();
  }
  void ToGlobal() override {
    EnsureResetHook();
    _instance = std::static_pointer_cast<T>(shared_from_this());
  }
  static bool HasInstance() { return static_cast<bool>(_instance); }

 private:
  static void EnsureResetHook() {
    static bool hooked = (detail::RegisterSingletonReset([] { _instance.reset(); }), true);
    (void)hooked;
  }
  static inline std::shared_ptr<T> _instance;
};

}  // namespace Framework
