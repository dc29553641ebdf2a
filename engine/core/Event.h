// Multicast event: listeners are added with a token and removed by it; delivery runs over the live list.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) { CopyFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      RemoveAll();
      CopyFrom(other);
    }
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  EventToken Add(Listener listener) {
    EventToken token = ++lastToken_;
    // Each entry keeps its address, so a listener running now survives the list growing.
    listeners_.push_back(std::make_unique<Entry>(Entry{token, std::move(listener), false}));
    ++live_;
    return token;
  }

  // Removes one listener; false when the token is unknown (already removed).
  bool Remove(EventToken token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      Entry& e = **it;
      if (e.token != token || e.removed) continue;
      --live_;
      if (delivering_ > 0) {
        // Erased once delivery ends: the listener may be the one running.
        e.removed = true;
        hasRemoved_ = true;
      } else {
        listeners_.erase(it);
      }
      return true;
    }
    return false;
  }

  void RemoveAll() {
    if (delivering_ > 0) {
      for (auto& e : listeners_) e->removed = true;
      hasRemoved_ = !listeners_.empty();
    } else {
      listeners_.clear();
    }
    live_ = 0;
  }
  bool Empty() const { return live_ == 0; }
  size_t Count() const { return live_; }

  // Listeners added during delivery wait for the next one; listeners removed during
  // delivery are skipped if they have not run yet.
  void Invoke(Args... args) const {
    Delivery delivery(*this);
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& entry = *listeners_[i];
      if (!entry.removed) entry.listener(args...);
    }
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    EventToken token;
    Listener listener;
    bool removed;
  };
  // Counts nested deliveries and drops removed entries when the outermost one ends.
  struct Delivery {
    const Event& event;
    explicit Delivery(const Event& e) : event(e) { ++event.delivering_; }
    ~Delivery() {
      if (--event.delivering_ > 0 || !event.hasRemoved_) return;
      event.hasRemoved_ = false;
      auto& list = event.listeners_;
      list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->removed; }), list.end());
    }
  };
  void CopyFrom(const Event& other) {
    for (auto& e : other.listeners_)
      if (!e->removed) listeners_.push_back(std::make_unique<Entry>(Entry{e->token, e->listener, false}));
    live_ = other.live_;
    lastToken_ = other.lastToken_;
  }

  mutable std::vector<std::unique_ptr<Entry>> listeners_;
  mutable int delivering_ = 0;
  mutable bool hasRemoved_ = false;
  size_t live_ = 0;
  EventToken lastToken_ = 0;
};

}  // namespace engine
