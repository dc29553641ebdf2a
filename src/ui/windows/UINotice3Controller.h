// A notice panel that scales in on opening and out before it closes.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UINotice3Controller : public UIWindowController {
 public:
  engine::Button* ButtonButton() const { return button_.get(); }
  engine::Text* LevelText() const { return text_.get(); }
  void Close();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Text> text_;
};
