// Stand-in for the rewarded-video shop that the ad sub-system answers for: there is no shop list, so the
// shop never opens, is never due to pop up, and its list has no time left. A test may set the answers.
#pragma once
#include <string>

#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

class RVShop : public Framework::Singleton<RVShop> {
 public:
  void UpdateRVShopState() { Framework::StandInCalls::Note("AdSubSystem.UpdateRVShopState"); }
  bool IsRVShopOpen() const { return open; }
  bool Time2PopUpRVShop() const { return popUp; }
  std::string GetCurRVShopListRestTimeString() const { return restTime; }

  bool open = false;
  bool popUp = false;
  std::string restTime = "00:00:00";
};
