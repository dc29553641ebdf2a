// The rate-us prompt: when it is due (once per UTC day, from a number of passed levels, on coming home from
// a match-3 level, never after a choice) and what its two choices do.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/core/Manager.h"

class RateUsModel : public Framework::Singleton<RateUsModel> {
 public:
  // What the layers above tell the prompt; unset, home was not entered from a level and nothing is opened.
  struct Hooks {
    std::function<bool()> cameFromMatch3;        // home was last entered from the match-3 game
    std::function<int32_t()> passedLevelCount;   // passed match-3 levels
    std::function<void()> openAppStore;          // the store page of the global table
  };
  static void SetHooks(Hooks hooks);

  bool ShouldPopUpRateUs() const;
  // Opens "Home/UIRateUs" as a home window with `onClose` as its close action and stamps the opening.
  // When no window opens, `onClose` runs at once, so a caller waiting for the close goes on.
  void PopUpRateUs(std::function<void()> onClose);
  // The window's opening stamps the time again.
  void OnOpened();
  // The store choice: the prompt is finished and the store page opens.
  void ChooseRate();
  // The contact choice: the prompt is finished and the contact-us conversation opens as a home window.
  void ChooseContact();
};
