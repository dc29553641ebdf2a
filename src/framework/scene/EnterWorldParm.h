// The record carried by every return to the home world or into the next level.
#pragma once
#include <cstdint>
#include <string>

class EnterWorldParm {
 public:
  bool UseMiddleTransition = false;
  int32_t WorldId = -1;
  int32_t UnPlayedRewardCoins = -1;
  int32_t CompletedLevelId = -1;
  int32_t CompletedLevelCount = 0;
  int32_t DestRoomID = -1;
  int32_t sucLevelCount = 0;
  std::string IntPos;
};
