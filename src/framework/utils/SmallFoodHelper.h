// Two run-wide settings that nothing reads yet.
#pragma once
#include <cstdint>

class SmallFoodHelper {
 public:
  static inline bool AutomaticGetSmallFoodSwitch = true;
  static inline int32_t AutomaticGetSmallFoodPatientThreshold = 50;
};
