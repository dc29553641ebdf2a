// The short text hint: one at a time; its animation closes it when it ends.
#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UITextHintController : public UIWindow {
 public:
  static void ShowTip(const std::string& text);
  static bool IsShown();
  // Raised by the hint's animation at its end.
  void OnAppearEnd();

 protected:
  void PrivateAwake() override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Text> m_Text;
};
