// Single-instance bases: Manager<T> lives as a component on its own kept object; Singleton<T> is a plain one.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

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
      m_Instance = engine::FindObjectOfType<T>();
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

 private:
  static inline std::recursive_mutex m_Lock;
  static inline engine::Ref<T> m_Instance;
};

template <typename T>
class Singleton {
 public:
  static T* Instance() {
    if (!Nested::instance) {
      static bool hooked = (detail::RegisterSingletonReset([] { Nested::instance.reset(); }), true);
      (void)hooked;
      Nested::instance.reset(new T());
    }
    return Nested::instance.get();
  }
  virtual ~Singleton() = default;

 protected:
  Singleton() = default;

 private:
  struct Nested {
    static inline std::unique_ptr<T> instance;
  };
};

}  // namespace Framework
