// Component accessors that reach through the owning game object.
#include "engine/core/Component.h"

#include <typeindex>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

// Reads name and tag through the owning game object and returns references, so the fallbacks used
// without an owner are statics that outlive the call. CompareTag goes through tag(), so an
// ownerless component matches "Untagged".
const std::string& Component::GetName() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name : empty;
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

const std::string& Component::GetTypeName() const { return ComponentRegistry::NameOf(typeid(*this)); }

}  // namespace engine
