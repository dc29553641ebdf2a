// Switches its element off on reaching its reference.
#include "ui/widgets/helpers/DistanceWatcher.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

void DistanceWatcher::Update() {
  if (!reference || (reference->position() - transform()->position()).sqrMagnitude() < 2.0f)
    gameObject()->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(DistanceWatcher);
