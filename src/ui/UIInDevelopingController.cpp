// In-development note.
#include "ui/UIInDevelopingController.h"

// Makes BtnClose close this window through CloseWindowWithinUIMgr, so the manager's records
// follow.
void UIInDevelopingController::PrivateAwake() {
  BindEvent("BtnClose", [this] { CloseWindowWithinUIMgr(true); });
}

ENGINE_REGISTER_COMPONENT(UIInDevelopingController, UIWindowController);
