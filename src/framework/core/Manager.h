// Single-instance bases: Manager<T> lives as a component on its own kept object; Singleton<T> is a plain one.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/core/SubSystem.h"

namespace Framework {

namespace detail {
std::string TypeFullName(const std::type_info& type);
}

template <typename T>
class Manager : public engine::Behaviour {
 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Instance) {
      m_Instance = FindLive();
      if (!m_Instance) {
        auto go = engine::GameObject::Create(detail::TypeFullName(typeid(T)) + " (Singleton)");
        m_Instance = go->template AddComponent<T>();
        engine::DontDestroyOnLoad(go);
        m_Instance->InitImmediately();
      }
    }
    return m_Instance.get();
  }
  static bool HasInstance() { return static_cast<bool>(m_Instance); }
  virtual void InitImmediately() {}
  // Set when the application quits; `Instance` does not look at it. A subclass that handles the quit
  // itself calls this too.
  void OnApplicationQuit() override { applicationIsQuitting = true; }
  static inline std::atomic<bool> applicationIsQuitting{false};

 protected:
  Manager() {
    static bool hooked = (detail::RegisterSingletonReset([] { applicationIsQuitting = false; }), true);
    (void)hooked;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Live().push_back(this);
  }
  ~Manager() override {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto& live = Live();
    for (auto it = live.begin(); it != live.end(); ++it)
      if (*it == this) {
        live.erase(it);
        break;
      }
  }

 private:
  // An instance someone else made (a scene or prefab), found from the live ones rather than by
  // searching the scene; with several candidates the scene order decides, as a search would.
  static engine::Ref<T> FindLive() {
    Manager* only = nullptr;
    int candidates = 0;
    for (Manager* m : Live())
      if (!m->IsDestroyed() && m->enabled() && m->gameObject() && m->gameObject()->activeInHierarchy()) {
        only = m;
        ++candidates;
      }
    if (candidates == 0) return nullptr;
    if (candidates > 1) return engine::FindObjectOfType<T>();
    return engine::Ref<T>(static_cast<T*>(only));
  }
  // Never freed: instances may outlive it at exit.
  static std::vector<Manager*>& Live() {
    static auto* live = new std::vector<Manager*>();
    return *live;
  }
  static inline std::recursive_mutex m_Lock;
  static inline engine::Ref<T> m_Instance;
};

// The one instance of T, made on first use from any thread and deleted by a test reset.
template <typename T>
class SingleInstance {
 public:
  template <typename Create>
  static T* Get(Create create) {
    T* current = instance_.load(std::memory_order_acquire);
    if (current) return current;
    std::lock_guard<std::mutex> guard(lock_);
    current = instance_.load(std::memory_order_relaxed);
    if (!current) {
      static bool hooked = (detail::RegisterSingletonReset([] {
                              std::lock_guard<std::mutex> g(lock_);
                              delete instance_.exchange(nullptr);
                            }),
                            true);
      (void)hooked;
      current = create();
      instance_.store(current, std::memory_order_release);
    }
    return current;
  }
  // The instance if one exists; never creates it.
  static T* Peek() { return instance_.load(std::memory_order_acquire); }

 private:
  static inline std::atomic<T*> instance_{nullptr};
  static inline std::mutex lock_;
};

template <typename T>
class Singleton {
 public:
  static T* Instance() {
    return SingleInstance<T>::Get([] { return new T(); });
  }
  virtual ~Singleton() = default;

 protected:
  Singleton() = default;
};

}  // namespace Framework
