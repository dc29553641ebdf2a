// The space-out revive popup.
#include "ui/triplematch/UISettlementInsufficientSpaceController.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/UIManager.h"

// Supplies the space-out variant of the shared revive window: the constructor hands the base its
// button paths and settings, Open refuses a second copy, and HandleClickOf gives the base the
// callback to report the player's choice to.
UISettlementInsufficientSpaceController::UISettlementInsufficientSpaceController()
    : UISettlementReviveWindow({2, "Root/layout2/PlayButton/Button", "Root/layout2/PlayButton/Button/Coin",
                                "Root/layout2/PlayButton/Button/Text", "Root/layout2/PlayButton/Button/FreeText",
                                "UI_special_offer_freecontinue2", true}) {}

UISettlementInsufficientSpaceController* UISettlementInsufficientSpaceController::Open(
    std::shared_ptr<UitMatchSpaceOutViewParam> data) {
  if (auto* open = UIManager::Instance()->GetOpenedWindowByPath(Path); open && open->IsWindowOpened()) return nullptr;
  return UIManager::Instance()->OpenWindow<UISettlementInsufficientSpaceController>(Path, std::move(data),
                                                                                   UIWindowType::PopupTip);
}

// Takes the callback out of this popup's own data type. Null data, or data of another type, yields
// an empty std::function; calling one throws std::bad_function_call, so the result has to be
// tested before use.
std::function<void(bool)> UISettlementInsufficientSpaceController::HandleClickOf(
    const std::shared_ptr<UIWindowData>& data) const {
  auto own = std::dynamic_pointer_cast<UitMatchSpaceOutViewParam>(data);
  return own ? own->handleClick : nullptr;
}

ENGINE_REGISTER_COMPONENT(UISettlementInsufficientSpaceController, UIWindowController);
