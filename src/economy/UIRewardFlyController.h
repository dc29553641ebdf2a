// The home reward-fly window as the home checks reach it. The window comes with the reward animations;
// until then it never asks to be opened.
#pragma once

class UIRewardFlyController {
 public:
  static bool CanCheck() { return false; }
  // Arms the check for the next home screen: nothing to arm until the window comes.
  static void SetCheck() {}
};
