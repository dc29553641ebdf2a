// Coming-soon note.
#include "ui/windows/UIComingSoonController.h"

#include "ui/windows/UINoInternetHintController.h"

// Wires the OK button to the closing routine of UINoInternetHintController, passing this window to
// it.
void UIComingSoonController::PrivateAwake() {
  AddClickListener("Root/OkButton", [this] { UINoInternetHintController::CloseNote(*this); });
}

ENGINE_REGISTER_COMPONENT(UIComingSoonController, UIWindow);
