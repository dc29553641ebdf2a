// The open conditions of an activity: levels passed, paying or not, time since installation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Activity {

enum class OpenType : int32_t {
  PassLevel = 1,
  PlayerType = 2,
  GreaterThanRegisterTime = 3,
  LessThanRegisterTime = 4,
  LessThanLevel = 5,
  SinceLastLogin = 6,
  ConflictStarterPack = 7,
  PassTMatchLevel = 8,
  PassHvLevel = 9,
};

class UtilsCustom {
 public:
  // Every condition at index i with the parameter at index i; all are tested. A parameter list shorter than
  // the type list fails with one line. With `shouldLog` the failures' texts follow `logMessage` in one line.
  static bool CheckOpenType(const std::vector<int32_t>& openType, const std::vector<int32_t>& openTypeParam,
                            const std::string* logMessage, bool shouldLog);
  // Comma-separated texts; true when either is empty.
  static bool CheckOpenType(const std::string* openType, const std::string* openTypeParam,
                            const std::string* logMessage);
  // Whole seconds since installation, 0 while the clock is before the installation time.
  static uint64_t SecondsSinceInstall();
};

}  // namespace Activity
