// Repeats an action while held.
#include "ui/widgets/input/ButtonLongPress.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ButtonLongPress);
