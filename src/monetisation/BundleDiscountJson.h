// One offer of the offer strategies: what it costs, what it gives and where its window lives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/TableColumns.h"

struct BundleDiscountJson {
  int32_t id = 0;
  // The bundle type: 1 = real money (cost is a purchase item id), otherwise diamonds (cost is the price).
  int32_t type = 0;
  int32_t cost = 0;
  std::vector<int32_t> rewards;  // bonus row ids
  int32_t discount = 0;
  int32_t along_bundle = 0;  // companion offer id, 0 = none
  std::string ui_path;
  int32_t last_time = 0;  // hours
  TABLE_COLUMNS(BundleDiscountJson, id, type, cost, rewards, discount, along_bundle, ui_path, last_time);
};
