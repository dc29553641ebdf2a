// The result record of a triple-match level as the mode stores it under "TMatchLevelResultData".
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/StorageBase.h"

class TMatchLevelData {
 public:
  static constexpr const char* kResultKey = "TMatchLevelResultData";

  int32_t level = 0;
  // The whole record as read; its other members (layout, win, times, items, boosters) belong to the level host.
  QuenlowSDK::Storage::SaveDom json;

  // Null, with one error line naming the fault and `where`, for text that is not such a record.
  static std::shared_ptr<TMatchLevelData> Parse(const std::string& text, const std::string& where);
};
