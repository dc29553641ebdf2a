// Keys of the match-3 window notifications on the enum-keyed bus (EventMgr).
#pragma once
#include <cstdint>

enum class MatchEvent : int32_t {
  AddTarget = 0,
  OnStepped = 1,
  Fly2Target = 2,
  BonusTimeEnd = 3,
  ManualActive = 4,
  OnBuyPreGameSucceed = 5,
  OnBuyWithADPreGameSucceed = 6,
};
