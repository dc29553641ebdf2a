// The game's event bus: listeners by type text, deferred delivery drained once a frame, or at once.
#pragma once
#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"

namespace Framework {

// The type text alone selects the listeners. They receive a BaseEvent& and cast it down to the
// class the sender used, so sender and listener must agree on one class per text.
class BaseEvent {
 public:
  // In the initializer, type inside the parentheses means the parameter, which is moved into the
  // member of the same name.
  explicit BaseEvent(std::string type) : type(std::move(type)) {}
  BaseEvent(std::string type, std::vector<std::any> datas) : type(std::move(type)), datas(std::move(datas)) {}
  virtual ~BaseEvent() = default;
  std::string type;
  std::vector<std::any> datas;
};

class EventData : public BaseEvent {
 public:
  // The name is replaced when the object goes through DispatchEvent(text, data); sent as a plain
  // event it keeps this one.
  EventData() : BaseEvent("EmptyEventData") {}
  std::any Data;
  int32_t Integer = 0;
  bool Boolean = false;
  std::string StringData;
  std::vector<int32_t> Integers;
  std::vector<float> Floats;
};

// A listener with identity, so that it can be removed again.
class EventListener {
 public:
  using Handler = std::function<void(BaseEvent&)>;
  EventListener() = default;
  // Each wrapping of a callable creates a new identity, so the same lambda wrapped twice gives two
  // unequal listeners. Keep the EventListener that was added, or a copy of it, to remove it later.
  EventListener(Handler handler) : handler_(std::make_shared<Handler>(std::move(handler))) {}
  void operator()(BaseEvent& e) const {
    if (handler_ && *handler_) (*handler_)(e);
  }
  // Copies share the pointer and compare equal. Two default-made listeners are equal as well, both
  // holding null.
  bool operator==(const EventListener& other) const { return handler_ == other.handler_; }
  explicit operator bool() const { return handler_ && *handler_; }

 private:
  std::shared_ptr<Handler> handler_;
};

class IEventDispatcher {
 public:
  virtual ~IEventDispatcher() = default;
  virtual void AddEventListener(const std::string& type, const EventListener& listener) = 0;
  virtual void RemoveEventListener(const std::string& type, const EventListener& listener) = 0;
  virtual bool DispatchEvent(std::shared_ptr<BaseEvent> evt) = 0;
};

class EventDispatcher : public Manager<EventDispatcher>, public IEventDispatcher {
 public:
  void AddEventListener(const std::string& type, const EventListener& listener, bool force_clear);
  // The interface's form never clears: it adds beside the listeners already there.
  void AddEventListener(const std::string& type, const EventListener& listener) override {
    AddEventListener(type, listener, false);
  }
  void AddEvent(const std::string& type, const EventListener& listener, bool force_clear = false) {
    AddEventListener(type, listener, force_clear);
  }
  void RemoveEventListener(const std::string& type, const EventListener& listener) override;
  void RemoveEvent(const std::string& type, const EventListener& listener) { RemoveEventListener(type, listener); }
  void ClearEvent(const std::string& type);
  void clearEvent();

  bool DispatchEvent(std::shared_ptr<BaseEvent> evt) override;
  bool DispatchEvent(const std::string& evt, std::shared_ptr<EventData> ed);
  bool DispatchEvent(const std::string& evt);
  // Skips the queue: listeners run inside this call, ahead of events already waiting. The event is
  // only borrowed, so it may live on the caller's stack, and what listeners write into it can be
  // read afterwards.
  void DispatchEventImmediately(BaseEvent& evt);
  void DispatchEventImmediately(const std::shared_ptr<BaseEvent>& evt) {
    if (evt) DispatchEventImmediately(*evt);
  }

  // Delivers the queue, including events dispatched while delivering.
  void Update() override;

  size_t QueuedCount() const { return queueEvent.size(); }
  bool HasListener(const std::string& type) const;

 private:
  void Deliver(BaseEvent& evt);
  std::unordered_map<std::string, std::vector<EventListener>> dicEvent;
  std::deque<std::shared_ptr<BaseEvent>> queueEvent;
};

// Payload-free event, and the generic records with one to five payload values.
class CommonEvent : public BaseEvent {
 public:
  using BaseEvent::BaseEvent;
  // False means that the type had no listener and nothing was queued.
  static bool DispatchEvent(const std::string& type) {
    return EventDispatcher::Instance()->DispatchEvent(std::make_shared<CommonEvent>(type));
  }
};

template <typename T1>
class CommonEvent1 : public BaseEvent {
 public:
  // The payload type is part of the class: an event sent with an int32_t is a
  // CommonEvent1<int32_t>, and a listener casting to CommonEvent1<int64_t> names an unrelated
  // class.
  CommonEvent1(std::string type, T1 data) : BaseEvent(std::move(type)), Data(std::move(data)) {}
  T1 Data;
  static bool DispatchEvent(const std::string& type, T1 data) {
    return EventDispatcher::Instance()->DispatchEvent(std::make_shared<CommonEvent1>(type, std::move(data)));
  }
};

template <typename... T>
class CommonEventN : public BaseEvent {
 public:
  CommonEventN(std::string type, T... data) : BaseEvent(std::move(type)), Datas(std::move(data)...) {}
  std::tuple<T...> Datas;
  template <size_t I>
  auto& Data() {
    return std::get<I - 1>(Datas);
  }
  static bool DispatchEvent(const std::string& type, T... data) {
    return EventDispatcher::Instance()->DispatchEvent(std::make_shared<CommonEventN>(type, std::move(data)...));
  }
};

}  // namespace Framework
