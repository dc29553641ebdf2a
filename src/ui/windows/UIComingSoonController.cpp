// Coming-soon note.
#include "ui/windows/UIComingSoonController.h"

#include "ui/windows/UINoInternetHintController.h"

void UIComingSoonController::PrivateAwake() {
  BindEvent("Root/OkButton", [this] { UINoInternetHintController::CloseNote(*this); }, false);
}

ENGINE_REGISTER_COMPONENT(UIComingSoonController, UIWindow);
