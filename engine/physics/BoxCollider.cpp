// Registration of the box collider component.
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_BASE(Collider);
ENGINE_REGISTER_COMPONENT(BoxCollider, Collider);

}  // namespace engine
