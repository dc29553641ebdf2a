// Stand-in for the triple-match shop popup: nothing is shown or sold; each request is recorded.
#pragma once
#include "framework/core/StandInCalls.h"

class UITMatchShopPopupController {
 public:
  static void Open() { Framework::StandInCalls::Note("UITMatchShopPopupController.Open"); }
};
