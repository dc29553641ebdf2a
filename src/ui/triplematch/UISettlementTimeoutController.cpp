// The time-out revive popup.
#include "ui/triplematch/UISettlementTimeoutController.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/UIManager.h"

// Supplies the shared revive flow with the time-out's values: revive type 1, node paths under the
// play button of Root/layout2, and spaceOut false, which selects the clock-and-lightning reward
// branch.
UISettlementTimeoutController::UISettlementTimeoutController()
    : UISettlementReviveWindow({1, "Root/layout2/PlayButton", "Root/layout2/PlayButton/Coin",
                                "Root/layout2/PlayButton/NumberText (1)", "Root/layout2/PlayButton/FreeText",
                                "UI_special_offer_freecontinue1", false}) {}

UISettlementTimeoutController* UISettlementTimeoutController::Open(std::shared_ptr<UitMatchTimeOutViewParam> data) {
  if (auto* open = UIManager::Instance()->GetOpenedWindowByPath(Path); open && open->IsWindowOpened()) return nullptr;
  return UIManager::Instance()->OpenWindow<UISettlementTimeoutController>(Path, std::move(data), UIWindowType::PopupTip);
}

// A record of another type gives an empty function. The shared flow tests the callback before
// calling it, so the popup then closes without reporting a result.
std::function<void(bool)> UISettlementTimeoutController::HandleClickOf(const std::shared_ptr<UIWindowData>& data) const {
  auto own = std::dynamic_pointer_cast<UitMatchTimeOutViewParam>(data);
  return own ? own->handleClick : nullptr;
}

ENGINE_REGISTER_COMPONENT(UISettlementTimeoutController, UIWindowController);
