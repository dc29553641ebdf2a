// Component classes by name (prefabs and windows create them from text) and execution order per class.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;

class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject&)>;

  // Registers under the full name and, for "ns::Name", also under "Name".
  static void Register(std::string_view name, std::type_index type, Factory factory);
  static bool Has(std::string_view name);
  // Adds a component of the named class; null (and nothing added) for an unknown name.
  static Component* Create(std::string_view name, GameObject& owner);
  static const std::string& NameOf(std::type_index type);
  static std::vector<std::string> Names();

  static void SetExecutionOrder(std::type_index type, int order);
  static int ExecutionOrderOf(std::type_index type);
};

namespace detail {
struct ComponentRegistration {
  ComponentRegistration(std::string_view name, std::type_index type, ComponentRegistry::Factory f) {
    ComponentRegistry::Register(name, type, std::move(f));
  }
};
struct ExecutionOrderRegistration {
  ExecutionOrderRegistration(std::type_index type, int order) {
    ComponentRegistry::SetExecutionOrder(type, order);
  }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Makes T creatable by its class name. Use once, in T's .cpp file, at namespace scope.
#define ENGINE_REGISTER_COMPONENT(T)                                                       \
  static ::engine::detail::ComponentRegistration ENGINE_CONCAT(engineComponentReg_,       \
                                                               __LINE__)(                 \
      #T, typeid(T), [](::engine::GameObject& go) -> ::engine::Component* {               \
        return go.AddComponent<T>().get();                                                 \
      })

// Sets the update order of behaviour class T (lower runs first; default 0).
#define ENGINE_EXECUTION_ORDER(T, order)                                                  \
  static ::engine::detail::ExecutionOrderRegistration ENGINE_CONCAT(engineOrderReg_,      \
                                                                    __LINE__)(typeid(T), order)
