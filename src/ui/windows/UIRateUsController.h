// The rate-us window: the store page, the contact-us conversation, or later.
#pragma once
#include "ui/UIWindow.h"

class UIRateUsController : public UIWindowController {
 public:
  void OnButtonFirstButtonClick();
  void OnButtonLaterButtonClick();
  void OnButtonCloseClick();

  engine::Ref<engine::GameObject> ButtonLaterButton, ButtonFirstButton, ButtonCloseButton;
  // Whether the close action (the caller's resume, kept in UIcloseAction) runs when the window closes.
  bool m_ShowOther = true;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  bool OnBack() override;
  using UIWindow::OnOpenWindow;
};
