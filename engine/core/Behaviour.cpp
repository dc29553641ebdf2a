// Behaviour enable switch and the host-stopped notification.
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool value) { World::Get().SetBehaviourEnabled(*this, value); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

Event<Behaviour*>& Behaviour::HostStopped() {
  static Event<Behaviour*> event;
  return event;
}

}  // namespace engine
