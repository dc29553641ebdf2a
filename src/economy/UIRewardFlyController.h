// The home reward-fly window as the home checks reach it: it never asks to be opened.
#pragma once

class UIRewardFlyController {
 public:
  static bool CanCheck() { return false; }
  // Arms the check for the next home screen: nothing to arm.
  static void SetCheck() {}
};
