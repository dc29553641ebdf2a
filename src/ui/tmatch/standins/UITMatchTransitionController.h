// Stand-in for the triple-match transition cover: nothing is drawn or animated; the cover counts as up
// between Open and Hide, and each callback runs at once.
#pragma once
#include <functional>

#include "framework/core/StandInCalls.h"

class UITMatchTransitionController {
 public:
  // Covers the screen, then calls `onFinish`.
  static void Open(std::function<void()> onFinish) {
    Framework::StandInCalls::Note("UITMatchTransitionController.Open");
    shown = true;
    if (onFinish) onFinish();
  }
  // Uncovers the screen, then calls `onAnimationFinished`.
  static void Hide(std::function<void()> onAnimationFinished) {
    Framework::StandInCalls::Note("UITMatchTransitionController.Hide");
    shown = false;
    if (onAnimationFinished) onAnimationFinished();
  }
  static inline bool shown = false;
};
