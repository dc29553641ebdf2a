// The keys of the enum-keyed event bus raised by the match-3 buy windows.
#pragma once
#include <cstdint>

enum class MatchEvent : int32_t {
  OnBuyPreGameSucceed = 5,
  OnBuyWithADPreGameSucceed = 6,
};
