// The win streak's rules, with the prize pool filled in; its button or a tap on the background closes it.
#pragma once
#include "engine/media/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UIWinStreakHelpController : public UIWindowController {
 public:
  static void Open();
  static constexpr bool IsTouchBgClose = true;
  void OnClick();
  bool OnBack() override;
  engine::Animator* Animator() const { return animator(); }
  engine::Button* button() const { return button_.get(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Ref<engine::Text> rewardTipText;
  engine::Ref<engine::Button> button_;
};
