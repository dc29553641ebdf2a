// The player's own message cell.
#include "ui/windows/ContactUsMyCellController.h"

ENGINE_REGISTER_COMPONENT(ContactUsMyCellController, ContactUsCellBase);
