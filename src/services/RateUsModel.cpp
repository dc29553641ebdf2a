// The rate-us prompt.
#include "services/RateUsModel.h"

#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"

void RateUsModel::PopUpRateUs(std::function<void()> onClose) {
  if (auto* window = Framework::WindowPort::Open(UINameConst::UIRateUs, Framework::WindowHost::Home)) {
    Framework::WindowPort::SetCloseAction(window, std::move(onClose));
    return;
  }
  if (onClose) onClose();
}
