// The home decoration screen's registration, so its window path can create it.
#include "ui/home/standins/UIDecorationMainController.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UIDecorationMainController, UIWindow);
