// Coming-soon note.
#include "ui/UIComingSoonController.h"

#include "ui/UINoInternetHintController.h"

// Wires Root/OkButton to UINoInternetHintController's CloseNote, handing it this window as the
// note to close.
void UIComingSoonController::PrivateAwake() {
  BindEvent("Root/OkButton", [this] { UINoInternetHintController::CloseNote(*this); }, false);
}

ENGINE_REGISTER_COMPONENT(UIComingSoonController, UIWindow);
