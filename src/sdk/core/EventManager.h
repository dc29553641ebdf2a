// The SDK event hub: typed subjects with subscriber lists, the process-wide hub, per-object hubs,
// and the spawner that delivers events from any thread on the main thread.
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/core/Manager.h"

namespace QuenlowSDK {

class ISubject {
 public:
  virtual ~ISubject() = default;
  virtual void Trigger() = 0;
};

template <typename T>
class IEventHandler {
 public:
  virtual ~IEventHandler() = default;
  virtual void OnNotify(T& message) = 0;
};

template <typename T>
class EventFunctor : public IEventHandler<T> {
 public:
  explicit EventFunctor(std::function<void(T&)> f) : functor(std::move(f)) {}
  void OnNotify(T& message) override {
    if (functor) functor(message);
  }
  std::function<void(T&)> functor;
};

template <typename T>
using HandlerRef = std::shared_ptr<IEventHandler<T>>;

// Wraps a listener object the caller owns (it unsubscribes before it goes away).
template <typename T>
HandlerRef<T> Unowned(IEventHandler<T>* handler) {
  return HandlerRef<T>(handler, [](IEventHandler<T>*) {});
}

class EventSpawner;

template <typename T>
class Subject : public ISubject, public std::enable_shared_from_this<Subject<T>> {
 public:
  virtual ~Subject() = default;

  void Trigger() override {
    T& self = static_cast<T&>(*this);
    for (size_t i = 0; i < handlers.size(); ++i)
      if (handlers[i]) handlers[i]->OnNotify(self);
  }
  virtual void TriggerInMainThread();
  void Notify(IEventHandler<T>* handler) {
    if (handler) handler->OnNotify(static_cast<T&>(*this));
  }
  std::shared_ptr<T> Clone() const {
    auto copy = std::make_shared<T>();
    copy->handlers = handlers;
    return copy;
  }
  bool Subscribe(const HandlerRef<T>& handler) {
    for (auto& h : handlers)
      if (h.get() == handler.get()) return true;
    handlers.push_back(handler);
    return true;
  }
  bool Unsubscribe(const IEventHandler<T>* handler) {
    for (auto it = handlers.begin(); it != handlers.end(); ++it)
      if (it->get() == handler) {
        handlers.erase(it);
        return true;
      }
    return true;
  }
  size_t HandlerCount() const { return handlers.size(); }

  std::vector<HandlerRef<T>> handlers;
};

// A hub: one template subject per event class holds that class's listeners. Its map and lists are
// guarded, so an event may be prepared on one thread while another subscribes; delivery runs on the
// prepared copy, outside the lock.
class SubjectAggregation {
 public:
  template <typename T>
  bool Subscribe(const HandlerRef<T>& handler) {
    std::lock_guard<std::mutex> guard(lock_);
    auto& slot = msgTemplates[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return static_cast<T&>(*slot).Subscribe(handler);
  }
  template <typename T>
  bool Subscribe(IEventHandler<T>* handler) {
    return Subscribe<T>(Unowned(handler));
  }
  template <typename T>
  HandlerRef<T> Subscribe(std::function<void(T&)> func) {
    auto functor = std::make_shared<EventFunctor<T>>(std::move(func));
    Subscribe<T>(HandlerRef<T>(functor));
    return functor;
  }
  template <typename T>
  bool Unsubscribe(const IEventHandler<T>* handler) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = msgTemplates.find(typeid(T));
    if (it == msgTemplates.end()) return true;
    return static_cast<T&>(*it->second).Unsubscribe(handler);
  }
  template <typename T>
  bool Unsubscribe(const HandlerRef<T>& handler) {
    return Unsubscribe<T>(handler.get());
  }
  // Prepares an event for raising: a copy of the subscriber list taken now.
  template <typename T>
  std::shared_ptr<T> Trigger() {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = msgTemplates.find(typeid(T));
    if (it == msgTemplates.end()) return std::make_shared<T>();
    return static_cast<T&>(*it->second).Clone();
  }
  template <typename T>
  bool HasTemplate() {
    std::lock_guard<std::mutex> guard(lock_);
    return msgTemplates.count(typeid(T)) > 0;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    msgTemplates.clear();
  }

 private:
  std::mutex lock_;
  std::unordered_map<std::type_index, std::shared_ptr<ISubject>> msgTemplates;
};

class EventManager : public SubjectAggregation {
 public:
  static EventManager* Instance();
};

class EventSpawner : public Framework::Manager<EventSpawner> {
 public:
  // Safe from any thread: delivered at the main thread's next drain.
  void TriggerInMainThread(std::shared_ptr<ISubject> subject);
  void Trigger(const std::shared_ptr<ISubject>& subject) {
    if (subject) subject->Trigger();
  }
  // Delivers the queue on the main thread, outside the lock, until it is empty: an event queued by a
  // listener (or by another thread meanwhile) comes in the same drain, after those before it.
  void Update() override;

 private:
  std::deque<std::shared_ptr<ISubject>> eventQueue;
  std::deque<std::shared_ptr<ISubject>> draining;  // the batch being delivered; main thread only
  std::mutex eventLock;
  std::atomic<size_t> queued{0};  // read without the lock when idle
};

template <typename T>
void Subject<T>::TriggerInMainThread() {
  EventSpawner::Instance()->TriggerInMainThread(this->shared_from_this());
}

// A scene object's private hub; its listeners go with the object.
class HostSubject : public engine::Behaviour {
 public:
  template <typename T>
  HandlerRef<T> Subscribe(std::function<void(T&)> func) {
    return container.Subscribe<T>(std::move(func));
  }
  template <typename T>
  bool Subscribe(IEventHandler<T>* handler) {
    return container.Subscribe<T>(handler);
  }
  template <typename T>
  bool Unsubscribe(const IEventHandler<T>* handler) {
    return container.Unsubscribe<T>(handler);
  }
  template <typename T>
  std::shared_ptr<T> Notification() {
    return container.Trigger<T>();
  }
  void OnDestroy() override { container.Clear(); }
  SubjectAggregation container;
};

class SceneObject_HostSubject {
 public:
  template <typename T>
  static std::shared_ptr<T> Notification(const engine::Ref<engine::GameObject>& _this) {
    HostSubject* host = Host(_this);
    return host ? host->Notification<T>() : std::make_shared<T>();
  }
  template <typename T>
  static bool Subscribe(const engine::Ref<engine::GameObject>& _this, IEventHandler<T>* handler) {
    HostSubject* host = Host(_this);
    return host ? host->Subscribe<T>(handler) : false;
  }
  template <typename T>
  static bool Unsubscribe(const engine::Ref<engine::GameObject>& _this, IEventHandler<T>* handler) {
    HostSubject* host = Host(_this);
    return host ? host->Unsubscribe<T>(handler) : false;
  }

 private:
  static HostSubject* Host(const engine::Ref<engine::GameObject>& go);
};

}  // namespace QuenlowSDK
