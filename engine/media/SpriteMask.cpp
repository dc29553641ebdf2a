/*
 * Finds the nearest enabled mask for a sprite by walking from its transform up through the
 * parents, and skips that walk while no SpriteMask is registered.
 */
#include "engine/media/SpriteMask.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteMask);

const SpriteMask* SpriteMask::Above(const Transform* t) {
  if (ui_detail::Registered<SpriteMask>::All().empty()) return nullptr;
  for (; t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* m = dynamic_cast<const SpriteMask*>(comp.get()); m && !m->IsDestroyed() && m->enabled()) return m;
  return nullptr;
}

}  // namespace engine
