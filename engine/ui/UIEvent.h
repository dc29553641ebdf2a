// The click and value-changed events of widgets: listeners added by token, removed one by one or all.
#pragma once
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  EventToken AddListener(Listener listener) { return event_.Add(std::move(listener)); }
  bool RemoveListener(EventToken token) { return event_.Remove(token); }
  void RemoveAllListeners() { event_.RemoveAll(); }
  size_t GetListenerCount() const { return event_.Count(); }
  void Invoke(Args... args) const { event_.Invoke(args...); }

 private:
  Event<Args...> event_;
};

}  // namespace engine
