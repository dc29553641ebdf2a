// The entrance column the triple-match main window uses.
#pragma once
#include "ui/entrance/UIEntranceAreaBase.h"

class UIEntranceArea : public UIEntranceAreaBase {};
