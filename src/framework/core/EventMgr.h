// A static bus keyed by enumeration values; listeners run at once with zero to four typed arguments.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Framework {

// Names an enumeration member in EventMgr's error lines; overload for an enumeration to show names.
template <typename E>
std::string EventKeyName(E value) {
  return std::to_string(static_cast<int64_t>(value));
}

class EventMgr {
 public:
  using Handle = uint64_t;

  template <typename E, typename... Args>
  static Handle AddEvent(E eventID, std::function<void(Args...)> callBack) {
    // The kind is that of the values Brocast passes, so a callback taking `const T&` is one of kind T.
    using Kind = void(std::decay_t<Args>...);
    Entry& entry = table()[Key(eventID)];
    // One kind per key; a key whose callbacks were all removed takes a new kind.
    if (entry.callbacks.empty()) entry.signature = typeid(Kind);
    if (entry.signature != typeid(Kind)) {
      engine::Debug::LogError("EventMgr: a callback of another kind cannot be added to the event " +
                              EventKeyName(eventID));
      return 0;
    }
    Handle handle = ++lastHandle();
    entry.callbacks.push_back({handle, std::make_shared<std::function<Kind>>(
                                              callBack ? std::function<Kind>(std::move(callBack)) : nullptr)});
    return handle;
  }
  template <typename E, typename F>
  static Handle AddEvent(E eventID, F callBack) {
    return AddEvent(eventID, std::function(std::move(callBack)));
  }

  template <typename E, typename... Args>
  static void Brocast(E eventID, Args... args) {
    auto it = table().find(Key(eventID));
    if (it == table().end()) {
      static const char* const messages[] = {
          "事件未注册，请先注册相关事件： ", "事件未注册，请先注册相关事件并传入一个参数： ",
          "事件未注册，请先注册相关事件并传入两个参数： ", "事件未注册，请先注册相关事件并传入三个参数： ",
          "事件未注册，请先注册相关事件并传入四个参数： "};
      engine::Debug::LogError(std::string(messages[sizeof...(Args) < 5 ? sizeof...(Args) : 4]) + EventKeyName(eventID));
      return;
    }
    if (it->second.signature != typeid(void(std::decay_t<Args>...))) return;
    // Over a copy: callbacks may add or remove callbacks of this key.
    auto callbacks = it->second.callbacks;
    for (auto& c : callbacks) {
      auto* fn = static_cast<std::function<void(std::decay_t<Args>...)>*>(c.callback.get());
      if (*fn) (*fn)(args...);
    }
  }

  template <typename E>
  static void RemoveEvent(E eventID, Handle callBack) {
    auto it = table().find(Key(eventID));
    if (it == table().end()) {
      engine::Debug::LogError("事件列表里没有要移除的事件：" + EventKeyName(eventID));
      return;
    }
    auto& list = it->second.callbacks;
    for (auto c = list.begin(); c != list.end(); ++c)
      if (c->handle == callBack) {
        list.erase(c);
        break;
      }
  }

  template <typename E>
  static void RemoveEvent(E eventID) {
    auto it = table().find(Key(eventID));
    if (it == table().end()) {
      engine::Debug::LogError("事件列表里没有要移除的事件：" + EventKeyName(eventID));
      return;
    }
    table().erase(it);
  }

  static void Clear() { table().clear(); }

 private:
  struct Callback {
    Handle handle;
    std::shared_ptr<void> callback;
  };
  struct Entry {
    std::type_index signature = typeid(void);
    std::vector<Callback> callbacks;
  };
  using KeyType = std::pair<std::type_index, int64_t>;
  template <typename E>
  static KeyType Key(E id) {
    static_assert(std::is_enum_v<E>, "keys are enumeration values");
    return {typeid(E), static_cast<int64_t>(id)};
  }
  static std::map<KeyType, Entry>& table();
  static Handle& lastHandle();
};

}  // namespace Framework
