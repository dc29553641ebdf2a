// The rate-us prompt as the app helpers and the home screen reach it: its window on the home screen.
// The prompt has no rules that make it due.
#pragma once
#include <functional>

#include "framework/core/Manager.h"

class RateUsModel : public Framework::Singleton<RateUsModel> {
 public:
  // Never due: the prompt has no rules to make it due.
  bool ShouldPopUpRateUs() const { return false; }
  // Opens "Home/UIRateUs" as a home window and hands it `onClose`. When the window cannot be opened,
  // `onClose` runs at once, so a caller waiting for the close goes on.
  void PopUpRateUs(std::function<void()> onClose);
};
