// Multicast event: listeners are added with a token and removed by it; delivery runs over a copy.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  EventToken Add(Listener listener) {
    EventToken token = ++lastToken_;
    listeners_.push_back({token, std::move(listener)});
    return token;
  }

  // Removes one listener; false when the token is unknown (already removed).
  bool Remove(EventToken token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->token == token) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }

  void RemoveAll() { listeners_.clear(); }
  bool Empty() const { return listeners_.empty(); }
  size_t Count() const { return listeners_.size(); }

  // Listeners added during delivery wait for the next one; listeners removed during
  // delivery are skipped if they have not run yet.
  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& entry : snapshot) {
      if (!Contains(entry.token)) continue;
      entry.listener(args...);
    }
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    EventToken token;
    Listener listener;
  };
  bool Contains(EventToken token) const {
    for (auto& e : listeners_)
      if (e.token == token) return true;
    return false;
  }
  std::vector<Entry> listeners_;
  EventToken lastToken_ = 0;
};

}  // namespace engine
