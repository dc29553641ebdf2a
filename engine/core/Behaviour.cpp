// Behaviour enable switch, the host-stopped notification and the routine entry points.
#include "engine/core/Behaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routines/Routine.h"

namespace engine {

// Passes a behaviour's requests on to the code that holds the state: the enable switch goes to
// World, routines go to the Runner with this behaviour as host, and a base per-frame call drops it
// from that pass.
ENGINE_REGISTER_COMPONENT_BASE(Behaviour, Component);

void Behaviour::FixedUpdate() { BehaviourOrder::LeavePass(*this, BehaviourPass::FixedUpdate); }
void Behaviour::Update() { BehaviourOrder::LeavePass(*this, BehaviourPass::Update); }
void Behaviour::LateUpdate() { BehaviourOrder::LeavePass(*this, BehaviourPass::LateUpdate); }

void Behaviour::SetEnabled(bool value) { World::Get().SetBehaviourEnabled(*this, value); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

// A function-local static is built on first use, so code that subscribes during static
// initialisation gets a finished event.
Event<Behaviour*>& Behaviour::HostStopped() {
  static Event<Behaviour*> event;
  return event;
}

Coroutine Behaviour::StartCoroutine(Routine routine) { return detail::Runner::Start(*this, std::move(routine)); }
void Behaviour::StopCoroutine(const Coroutine& routine) { detail::Runner::Stop(routine, this); }
void Behaviour::StopAllCoroutines() { detail::Runner::StopAll(*this); }

}  // namespace engine
