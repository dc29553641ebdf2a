// Rows of the seasonal events: the ad table's control row, its bonus rows and the daily bonus rows of the
// design data.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "config/tables/TableColumns.h"
#include "framework/utils/ResData.h"
#include "monetisation/ActivityControlDataJson.h"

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
