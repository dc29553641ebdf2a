// The values of the last server entry the registry applied to one activity type's model.
#pragma once
#include <cstdint>
#include <string>

namespace Activity {

struct CheckData {
  std::string ActivityId;
  std::string UserData;
  uint64_t StartTime = 0;
  uint64_t EndTime = 0;
  uint64_t RewardEndTime = 0;
  bool ManualEnd = false;
  bool IsOpen = false;  // whether the entity was open right after that setup
};

}  // namespace Activity
