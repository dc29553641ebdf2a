// The no-connection hint: a title, a content line and two ways to close it.
#pragma once
#include <string>

#include "ui/UIWindow.h"

class UINoInternetHintController : public UIWindow {
 public:
  static void Show(const std::string& title, const std::string& content);
  // The click sound and the close with destruction that these small notes share.
  static void CloseNote(UIWindow& window);

 protected:
  void PrivateAwake() override;
};
