// The name entry: the player chooses the name the story characters call them by. Confirming stores a
// non-empty name; the close button stores nothing. Either way the window publishes the stored name as "NAME",
// closes and then fires the story trigger that lets the story go on.
#pragma once
#include <string>

#include "framework/core/UINameConst.h"
#include "home/story/StoryPlayerName.h"
#include "ui/UIWindow.h"
#include "ui/story/UINameInputField.h"

class UIYourNameController : public UIWindow {
 public:
  static inline const std::string Path = UINameConst::UINameEdit;
  static constexpr const char* DefaultName = Home::Story::StoryPlayerName::DefaultName;
  static constexpr const char* kInputPath = "Root/InputFieldName";
  static constexpr const char* kConfirmPath = "Root/Button";
  static constexpr const char* kClosePath = "Root/ButtonClose";

  // Keeps the field within the length limit, cutting between characters.
  void OnNameChanged(const std::string& name);
  void OnOKClick();
  void OnCloseClick();
  UINameInputField* NameInput() const { return m_NameInput.get(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& objs) override;
  using UIWindow::OnOpenWindow;
  // The close button's press.
  bool OnBack() override;

 private:
  void _Close();

  engine::Ref<UINameInputField> m_NameInput;
  bool m_Closing = false;
};
