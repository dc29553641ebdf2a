// Component classes by name (prefabs and windows create them from text), their bases, and execution order per class.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;

class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject&)>;

  // Registers under the full name and, for "ns::Name", also under "Name". A null factory records
  // the class (and its base) without making it creatable by name.
  static void Register(std::string_view name, std::type_index type, std::type_index base, Factory factory);
  static bool Has(std::string_view name);
  // Adds a component of the named class; null (and nothing added) for an unknown name.
  static Component* Create(std::string_view name, GameObject& owner);
  static const std::string& NameOf(std::type_index type);
  static std::vector<std::string> Names();
  // The class registered under a name, creatable or not.
  static std::optional<std::type_index> TypeOf(std::string_view name);
  // The registered base of a class; none for Component and for classes the registry does not know.
  static std::optional<std::type_index> BaseOf(std::type_index type);

  static void SetExecutionOrder(std::type_index type, int order);
  static int ExecutionOrderOf(std::type_index type);
  // The contact calls a class takes (engine/physics/ContactCallbacks.h): its own registration, else its
  // nearest registered base's, else none.
  static void SetContactCalls(std::type_index type, uint8_t calls);
  static uint8_t ContactCallsOf(std::type_index type);
};

namespace detail {

// Without a named base: Behaviour for behaviours, else Component.
template <typename T>
using DefaultComponentBase = std::conditional_t<std::is_base_of_v<Behaviour, T>, Behaviour, Component>;
template <typename T, typename Base = DefaultComponentBase<T>>
using ComponentBaseOr = Base;

// Reaches what ENGINE_SERIALIZE declares, in whatever access section it stands (the macro makes
// this a friend).
struct SerialAccess {
  // A class whose serialised fields come from a base must not be registered past that base.
  template <typename T, typename Base>
  static constexpr bool ReachesSerialBase() {
    if constexpr (requires { typename T::EngineSerialSelf_; }) {
      using S = typename T::EngineSerialSelf_;
      return std::is_same_v<S, T> || std::is_same_v<S, Base> || std::is_base_of_v<S, Base>;
    } else {
      return true;
    }
  }
  // Registers the fields T declares itself; inherited ones are registered with their class.
  template <typename T>
  static void RegisterOwnFields() {
    if constexpr (requires { typename T::EngineSerialSelf_; })
      if constexpr (std::is_same_v<typename T::EngineSerialSelf_, T>) T::EngineRegisterFields_();
  }
};

struct ComponentRegistration {
  ComponentRegistration(std::string_view name, std::type_index type, std::type_index base,
                        ComponentRegistry::Factory f, void (*registerFields)()) {
    ComponentRegistry::Register(name, type, base, std::move(f));
    registerFields();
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

#define ENGINE_REGISTER_CLASS_(T, factory, ...)                                                               \
  static_assert(std::is_base_of_v<::engine::detail::ComponentBaseOr<T __VA_OPT__(, ) __VA_ARGS__>, T> &&     \
                    !std::is_same_v<::engine::detail::ComponentBaseOr<T __VA_OPT__(, ) __VA_ARGS__>, T>,      \
                "the base must be a base class of " #T);                                                      \
  static_assert(::engine::detail::SerialAccess::ReachesSerialBase<T, ::engine::detail::ComponentBaseOr<T __VA_OPT__(, ) __VA_ARGS__>>(), \
                "name the nearest base with serialised fields as the base of " #T);                          \
  static ::engine::detail::ComponentRegistration ENGINE_CONCAT(engineComponentReg_, __LINE__)(                \
      #T, typeid(T), typeid(::engine::detail::ComponentBaseOr<T __VA_OPT__(, ) __VA_ARGS__>), factory,        \
      &::engine::detail::SerialAccess::RegisterOwnFields<T>)

// Makes T creatable by its class name, and registers its serialised fields. Use once, in T's .cpp
// file, at namespace scope: ENGINE_REGISTER_COMPONENT(T) or ENGINE_REGISTER_COMPONENT(T, Base).
// Base is T's nearest registered ancestor (Behaviour or Component when omitted): documents read the
// fields of T and of every class up that chain, so a base with fields of its own must be named.
#define ENGINE_REGISTER_COMPONENT(T, ...)                                                         \
  ENGINE_REGISTER_CLASS_(T, [](::engine::GameObject& go) -> ::engine::Component* {                \
    return go.AddComponent<T>().get();                                                            \
  } __VA_OPT__(, ) __VA_ARGS__)

// Registers a class that documents never name but whose fields and base its subclasses inherit
// (Graphic, Renderer, ...): ENGINE_REGISTER_COMPONENT_BASE(T) or ENGINE_REGISTER_COMPONENT_BASE(T, Base).
#define ENGINE_REGISTER_COMPONENT_BASE(T, ...) ENGINE_REGISTER_CLASS_(T, nullptr __VA_OPT__(, ) __VA_ARGS__)

// Sets the update order of behaviour class T (lower runs first; default 0).
#define ENGINE_EXECUTION_ORDER(T, order)                                                  \
  static ::engine::detail::ExecutionOrderRegistration ENGINE_CONCAT(engineOrderReg_,      \
                                                                    __LINE__)(typeid(T), order)
