// A component with the engine lifecycle: wake, enable, start, the per-frame calls and destruction.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Routine;    // engine/routines/Routine.h
class Coroutine;
class Collision;  // engine/physics/Collision.h
class Collider;
struct BehaviourBucket;  // engine/core/BehaviourOrder.h

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Lifecycle, called by the engine; the defaults do nothing. The per-frame calls are below.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // Contacts, after the physics step that began, kept or ended them; sent to the behaviours of both
  // objects (disabled ones too, as the engine does), never to a destroyed or inactive one.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // Raised when a behaviour's object is deactivated or the behaviour destroyed: what runs
  // on a behaviour as host (routines) stops then.
  static Event<Behaviour*>& HostStopped();

  bool HasStarted() const { return started_; }

  // Routines run on this behaviour: the first step runs inside the call. They end when they
  // return, are stopped, or this behaviour is destroyed or its object deactivated; disabling
  // it does not stop them. Starting one on an inactive object fails with an error and an
  // empty handle. StopCoroutine ignores routines of other hosts.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

 protected:
  Behaviour() = default;

 private:
  // The per-frame calls, overridden by the classes that need them. The empty defaults also take the
  // behaviour out of their pass, so a class pays only for the calls it overrides; they are private so
  // that no override can call one of them as its base.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enableSent_ = false;  // OnEnable delivered and no OnDisable since
  int32_t executionOrder_ = 0;
  uint64_t sequence_ = 0;  // creation order
  // Where the update order keeps it: its execution order's list (null once it left) and the index there.
  BehaviourBucket* bucket_ = nullptr;
  size_t orderSlot_ = 0;
  friend class World;
  friend class BehaviourOrder;
  friend class GameObject;
};

}  // namespace engine
