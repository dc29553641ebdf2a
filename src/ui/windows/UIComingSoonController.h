// The coming-soon note.
#pragma once
#include "ui/UIWindow.h"

class UIComingSoonController : public UIWindow {
 protected:
  void PrivateAwake() override;
};
