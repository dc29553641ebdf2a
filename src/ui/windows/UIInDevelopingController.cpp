// In-development note.
#include "ui/windows/UIInDevelopingController.h"

// Binds the close button, which is the note's only action.
void UIInDevelopingController::PrivateAwake() {
  BindEvent("BtnClose", [this] { CloseWindowWithinUIMgr(true); });
}

ENGINE_REGISTER_COMPONENT(UIInDevelopingController, UIWindowController);
