// Scaled notice panel.
#include "ui/windows/UINotice3Controller.h"

#include "framework/utils/CommonUtilsTween.h"

// Opening scales the panel in. Both buttons run Close, which scales it out and closes the window
// from the tween's callback, or at once if there is no panel to animate.
void UINotice3Controller::PrivateAwake() {
  button_ = engine::Ref<engine::Button>(GetItem<engine::Button>("Notice3/Button"));
  text_ = engine::Ref<engine::Text>(GetItem<engine::Text>("Notice3/Text1"));
  BindEvent("Notice3/close", [this] { Close(); });
  BindEvent("Notice3/Button", [this] { Close(); });
}

void UINotice3Controller::OnOpenWindow(const WindowArgs&) {
  if (auto* panel = FindObj("Notice3")) CommonUtils::TweenOpen(panel->transform(), false);
}

void UINotice3Controller::Close() {
  auto* panel = FindObj("Notice3");
  if (!panel) {
    CloseWindowWithinUIMgr(true);
    return;
  }
  // The window may be gone when the tween ends, so the callback goes through a Ref and tests it.
  engine::Ref<UINotice3Controller> self(this);
  CommonUtils::TweenClose(panel->transform(), [self] {
    if (auto* me = self.get()) me->CloseWindowWithinUIMgr(true);
  });
}

ENGINE_REGISTER_COMPONENT(UINotice3Controller, UIWindowController);
