// Invisible touch areas: a click area and a plain blocker.
#include "ui/widgets/input/QLEmptyButton.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/widgets/input/QLEmptyRaycast.h"

ENGINE_REGISTER_COMPONENT(QLEmptyButton, engine::Graphic);
ENGINE_REGISTER_COMPONENT(QLEmptyRaycast, engine::Graphic);
