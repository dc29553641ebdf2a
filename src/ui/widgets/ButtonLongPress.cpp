// Repeats an action while held.
#include "ui/widgets/ButtonLongPress.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ButtonLongPress);
