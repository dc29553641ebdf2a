// Rows of the seasonal events: an event's control row from the user-group configuration, its bonus rows
// and the daily bonus rows of the design data.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "config/tables/TableColumns.h"
#include "engine/core/Clock.h"
#include "framework/utils/ResData.h"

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

struct ActivityBonusJson {
  int32_t id = 0;
  int32_t rewardid = 0;
  int32_t num = 0;
  std::string icon_res;
  int32_t bonus_type = 0;
  TABLE_COLUMNS(ActivityBonusJson, id, rewardid, num, icon_res, bonus_type);

  ResData ToResData() const;
};

struct DailyBonusConfig {
  int32_t id = 0;
  int32_t type = 0;
  int32_t arg1 = 0;
  std::string image;
  int32_t reward = 0;
  TABLE_COLUMNS(DailyBonusConfig, id, type, arg1, image, reward);
};
