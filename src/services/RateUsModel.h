// The rate-us prompt as the app helpers and the home screen reach it: its window on the home screen.
// The prompt's rules (when it is due) come with the settings windows.
#pragma once
#include <functional>

#include "framework/core/Manager.h"

class RateUsModel : public Framework::Singleton<RateUsModel> {
 public:
  // Never due until the prompt's rules come.
  bool ShouldPopUpRateUs() const { return false; }
  // Opens "Home/UIRateUs" as a home window and hands it `onClose`. When the window cannot be opened,
  // `onClose` runs at once, so a caller waiting for the close goes on.
  void PopUpRateUs(std::function<void()> onClose);
};
