// Keeps its element on its reference.
#include "ui/widgets/helpers/PositionFollower.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(PositionFollower);
