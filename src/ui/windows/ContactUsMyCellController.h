// A cell of the player's own message in the support conversation.
#pragma once
#include "ui/windows/ContactUsCellBase.h"

class ContactUsMyCellController : public ContactUsCellBase {};
