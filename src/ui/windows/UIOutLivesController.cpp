// Opening the out-of-lives window.
#include "ui/windows/UIOutLivesController.h"

#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

// Asks the UI manager for the window by name; null when what comes back is not this class.
UIOutLivesController* UIOutLivesController::Open() {
  return dynamic_cast<UIOutLivesController*>(UIManager::Instance()->OpenWindow(UINameConst::UITMOutLives));
}

ENGINE_REGISTER_COMPONENT(UIOutLivesController, UIWindow);
