// Which contact calls a behaviour class takes, registered once per class: the physics world raises a
// contact only to the behaviours whose class registered its call, and skips the pairs of objects that
// have none. ENGINE_CONTACT_CALLBACKS(T, ContactCalls::CollisionEnter | ContactCalls::TriggerExit), once,
// in T's .cpp at namespace scope; a subclass that registers nothing takes what its base registered.
#pragma once
#include <cstdint>
#include <type_traits>
#include <typeindex>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

namespace ContactCalls {
constexpr uint8_t CollisionEnter = 1 << 0;
constexpr uint8_t CollisionStay = 1 << 1;
constexpr uint8_t CollisionExit = 1 << 2;
constexpr uint8_t TriggerEnter = 1 << 3;
constexpr uint8_t TriggerStay = 1 << 4;
constexpr uint8_t TriggerExit = 1 << 5;
constexpr uint8_t Collision = CollisionEnter | CollisionStay | CollisionExit;
constexpr uint8_t Trigger = TriggerEnter | TriggerStay | TriggerExit;
constexpr uint8_t All = Collision | Trigger;
}  // namespace ContactCalls

namespace detail {
struct ContactCallsRegistration {
  // The classes registered: with none, no contact is ever raised and the world tracks no pairs.
  static inline int registered = 0;
  ContactCallsRegistration(std::type_index type, uint8_t calls) {
    ComponentRegistry::SetContactCalls(type, calls);
    ++registered;
  }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_CONTACT_CALLBACKS(T, calls)                                                              \
  static_assert(std::is_base_of_v<::engine::Behaviour, T>, "contact calls go to behaviours: " #T);     \
  static ::engine::detail::ContactCallsRegistration ENGINE_CONCAT(engineContactReg_, __LINE__)(typeid(T), \
                                                                                               (calls))
