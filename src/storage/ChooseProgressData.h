// The few numbers of a whole save profile that the player compares when choosing between the local and
// the server progress.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/StorageBase.h"

class ChooseProgressData {
 public:
  // Reads the profile (records keyed by class name). A malformed or missing member is logged in one line
  // naming it; the numbers read before it keep their values and the rest stay 0.
  explicit ChooseProgressData(const std::string& json);

  int32_t WorldIndex = 0;  // not read from the profile
  int32_t Level = 0;       // match-3 levels played
  double Time = 0;         // UTC ms of the profile's last local save
  int32_t DiamoNum = 0;
  QuenlowSDK::Storage::SaveDom json;
};
