// Contact-us window: scrolling its conversation.
#include "ui/windows/UIContactUsController.h"

#include "engine/ui/ScrollRect.h"

void UIContactUsController::GotoScrollviewEnd() {
  if (auto scroll = gameObject()->GetComponentInChildren<engine::ScrollRect>(true)) scroll->SetVerticalNormalizedPosition(0);
}

ENGINE_REGISTER_COMPONENT(UIContactUsController, UIWindow);
