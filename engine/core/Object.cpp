// Instance ids for engine objects.
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

Object::Object() : instanceId_(World::Get().NextInstanceId()) {}
Object::~Object() = default;

}  // namespace engine
