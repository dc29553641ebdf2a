// The triple-match transition cover. Its window and animation come with the mode's windows; until then the
// cover is up between Open and Hide and each callback runs at once.
#pragma once
#include <functional>

class UITMatchTransitionController {
 public:
  // Covers the screen, then calls `onFinish`.
  static void Open(std::function<void()> onFinish) {
    shown = true;
    if (onFinish) onFinish();
  }
  // Uncovers the screen, then calls `onAnimationFinished`.
  static void Hide(std::function<void()> onAnimationFinished) {
    shown = false;
    if (onAnimationFinished) onAnimationFinished();
  }
  static inline bool shown = false;
};
