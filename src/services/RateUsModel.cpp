// The rate-us prompt.
#include "services/RateUsModel.h"

#include "ui/UIManager.h"
#include "ui/UINameConst.h"

void RateUsModel::PopUpRateUs(std::function<void()> onClose) {
  if (auto* window = UIManager::Instance()->OpenHomeWindow(UINameConst::UIRateUs)) {
    window->UIcloseAction = std::move(onClose);
    return;
  }
  if (onClose) onClose();
}
