// What the insufficient-space window of a triple-match level reports back: the player's choice.
#pragma once
#include <functional>

#include "ui/UIWindow.h"

class UitMatchSpaceOutViewParam : public UIWindowData {
 public:
  std::function<void(bool)> handleClick;
};
