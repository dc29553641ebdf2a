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
  int32_t coin_trigger = 0;        // diamonds at least held for a diamond offer; 0 = no condition
  int32_t pos = 0;                 // 0 lobby, 1 in game, 2 shop
  std::string bundle_name;         // localisation key of the window title
  std::string lobby_name;          // child of the home screen's bundle area
  int32_t coin_trigger_limit = 0;  // skips after which a diamond offer's round moves on
  std::string time_text;           // countdown text under `lobby_name`; empty = none
  TABLE_COLUMNS(BundleDiscountJson, id, type, cost, rewards, discount, along_bundle, ui_path, last_time, coin_trigger,
                pos, bundle_name, lobby_name, coin_trigger_limit, time_text);
  int32_t show_pos() const { return pos; }
  int32_t bundle_type() const { return type; }
};
