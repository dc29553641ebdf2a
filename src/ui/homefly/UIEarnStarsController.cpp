// The earn-stars window.
#include "ui/homefly/UIEarnStarsController.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

// Both buttons play the click sound and close the window; the continue button also hands the close
// a callback that opens the GameBegin window, or logs a warning when that fails.
ENGINE_REGISTER_COMPONENT(UIEarnStarsController, UIWindow);

void UIEarnStarsController::PrivateAwake() {
  // The false turns the shared click sound off, because both handlers play one themselves.
  BindEvent(kContinue, [this] { OnContinueClicked(); }, false);
  BindEvent(kClose, [this] { OnCloseClicked(); }, false);
}

void UIEarnStarsController::OnContinueClicked() {
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  CloseWindowWithinUIMgr(true, [] {
    if (!UIManager::Instance()->OpenWindow(UINameConst::GameBegin))
      CommonUtils::LogWarning("UIEarnStarsController: cannot open " + UINameConst::GameBegin);
  });
}

void UIEarnStarsController::OnCloseClicked() {
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  CloseWindowWithinUIMgr(true);
}
