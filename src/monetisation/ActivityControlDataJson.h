// The time window of one seasonal event, a row of the ad table's "activitycontrol" list.
#pragma once
#include <cstdint>
#include <string>

#include "config/tables/TableColumns.h"
#include "engine/core/Clock.h"

// The seasonal events by number; no event class exists for any of them.
enum class ActivityType : int32_t {
  ActivityNone = 0,
  SummerBeach = 1,
  ThanksGiving2021 = 2,
  Christmas2021 = 3,
  Valentine2022 = 4,
  Easter2022 = 5,
};

const char* ActivityTypeName(ActivityType type);

class ActivityControlDataJson {
 public:
  int32_t activity = 0;
  std::string open_time;
  std::string end_time;
  int32_t open_level = 0;
  std::string res_name;
  int32_t last_time = 0;
  int32_t last_type = 0;
  TABLE_COLUMNS(ActivityControlDataJson, activity, open_time, end_time, open_level, res_name, last_time, last_type);

  ::ActivityType ActivityType = ::ActivityType::ActivityNone;
  engine::WallClock::DateTime OpenTime{};
  engine::WallClock::DateTime EndTime{};

  // Fills ActivityType and the two date-times. A text that is no date-time leaves the row unparsed, says so
  // in one line and answers false, so that the caller skips the row.
  bool Parse();
  // Copies this row's res_name, last_time and last_type into `other`.
  void Fill(ActivityControlDataJson& other) const;
};
