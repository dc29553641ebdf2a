// Lobby touch block: silent and without animation.
#include "ui/windows/TMatchLayerBlockController.h"

#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

// Opens the touch block through the UI manager as a PopupTip window, handing on the optional data.
// When it awakes, it turns off its window animation and the default open and close sounds.
TMatchLayerBlockController* TMatchLayerBlockController::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindow<TMatchLayerBlockController>(UINameConst::UITMatchLayerBlock, std::move(data),
                                                                       UIWindowType::PopupTip);
}

void TMatchLayerBlockController::PrivateAwake() {
  SetEffectUIAnimation(false);
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
}

ENGINE_REGISTER_COMPONENT(TMatchLayerBlockController, UIWindow);
