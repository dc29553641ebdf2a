// Calling a behaviour function by name: the registry of receivable functions and SendMessage.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;
class Component;

// What an animation clip raises at a time: the function to call and its parameters.
struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  int32_t intParameter = 0;
  float floatParameter = 0.0f;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// The argument of a message: none, an int, a float, a text or an animation event.
using MessageArg = std::variant<std::monostate, int32_t, float, std::string, AnimationEvent>;

// Data (clips, design tables) names functions by text; only functions registered here can
// be reached that way. A class registers each receivable function once, at start-up:
//   ENGINE_MESSAGE_RECEIVER(MyBehaviour, OnAnimationEvent);
// Accepted signatures: void(), void(int32_t), void(float), void(const std::string&),
// void(const AnimationEvent&). A function without parameters accepts any message; an
// animation event reaches a typed function through its matching parameter field.
class MessageReceivers {
 public:
  using Invoker = std::function<void(Behaviour&, const MessageArg&)>;
  // The behaviour as the registering class, or null when it is not one.
  using Caster = std::function<Behaviour*(Behaviour&)>;

  template <typename T>
  static bool Register(const std::string& name, void (T::*fn)()) {
    return Add<T>(name, 0, [fn](T& t, const MessageArg&) { (t.*fn)(); });
  }
  template <typename T>
  static bool Register(const std::string& name, void (T::*fn)(int32_t)) {
    return Add<T>(name, 1, [fn](T& t, const MessageArg& a) { (t.*fn)(std::get<int32_t>(a)); });
  }
  template <typename T>
  static bool Register(const std::string& name, void (T::*fn)(float)) {
    return Add<T>(name, 2, [fn](T& t, const MessageArg& a) { (t.*fn)(std::get<float>(a)); });
  }
  template <typename T>
  static bool Register(const std::string& name, void (T::*fn)(const std::string&)) {
    return Add<T>(name, 3, [fn](T& t, const MessageArg& a) { (t.*fn)(std::get<std::string>(a)); });
  }
  template <typename T>
  static bool Register(const std::string& name, void (T::*fn)(const AnimationEvent&)) {
    return Add<T>(name, 4, [fn](T& t, const MessageArg& a) { (t.*fn)(std::get<AnimationEvent>(a)); });
  }

  // Whether some class registered a function of that name.
  static bool Has(const std::string& name);
  // Calls the function `name` on one behaviour when its class registered it. Returns true
  // when it was called; false when the class has no such function or its parameter does
  // not fit the argument (which is logged as an error). What the function throws passes on.
  static bool Deliver(Behaviour& target, const std::string& name, const MessageArg& arg);

 private:
  template <typename T>
  static bool Add(const std::string& name, size_t kind, std::function<void(T&, const MessageArg&)> call) {
    static_assert(std::is_base_of_v<Behaviour, T>, "message receivers are behaviours");
    return AddEntry(name, typeid(T), kind, [](Behaviour& b) -> Behaviour* { return dynamic_cast<T*>(&b); },
                    [call = std::move(call)](Behaviour& b, const MessageArg& a) { call(static_cast<T&>(b), a); });
  }
  static bool AddEntry(const std::string& name, std::type_index type, size_t kind, Caster caster, Invoker invoker);
};

// Calls the function `name` on every behaviour of the object whose class registered it
// (disabled behaviours included, as the engine does; nothing for an inactive object).
// Returns whether any behaviour received it; with RequireReceiver, none is an error line.
bool SendMessage(GameObject* target, const std::string& name, const MessageArg& arg,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);
bool SendMessage(GameObject* target, const std::string& name,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);
bool SendMessage(GameObject* target, const std::string& name, int32_t value,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);
bool SendMessage(GameObject* target, const std::string& name, float value,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);
bool SendMessage(GameObject* target, const std::string& name, const std::string& value,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);
bool SendMessage(GameObject* target, const std::string& name, const char* value,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);
bool SendMessage(GameObject* target, const std::string& name, const AnimationEvent& value,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);

}  // namespace engine

// Registers T::fn as receivable by the name "fn". Use once, in T's .cpp file, at namespace scope.
#define ENGINE_MESSAGE_RECEIVER(T, fn)                                                   \
  static const bool ENGINE_MESSAGE_CONCAT(engineMessageReg_, __LINE__) =                 \
      ::engine::MessageReceivers::Register<T>(#fn, &T::fn)
#define ENGINE_MESSAGE_CONCAT_INNER(a, b) a##b
#define ENGINE_MESSAGE_CONCAT(a, b) ENGINE_MESSAGE_CONCAT_INNER(a, b)
