// The mission chain's help: time left, the current bar, the chain's final prize, a hint and a way to play.
#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UIMissionChainHelpController : public UIWindow {
 public:
  // Run once when the close button has closed the window, then cleared.
  std::function<void()> CloseCB;

  void OnCloseClicked();
  void OnPlayClicked();
  void OnSlideChestClicked();
  void UpdateTime();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void LateUpdate() override;

 private:
  float m_TimeCount = 0.0f;
  engine::Ref<engine::Text> m_TimeText;
};
