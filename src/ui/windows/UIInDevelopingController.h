// The in-development note.
#pragma once
#include "ui/UIWindow.h"

// Everything beyond the close button's binding comes from UIWindowController.
class UIInDevelopingController : public UIWindowController {
 protected:
  void PrivateAwake() override;
};
