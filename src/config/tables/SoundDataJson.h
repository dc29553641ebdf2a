// A row of the "sound" list of the main design table.
#pragma once
#include <cstdint>
#include <string>

#include "config/tables/TableColumns.h"

class SoundDataJson {
 public:
  int32_t id = 0;
  std::string sound_name;  // matched without regard to case
  int32_t type = 0;        // 1: an item sound at full volume; others: obstacle sounds
  float interval = 0;      // seconds before the same sound may play again
  int32_t max_loop = 0;
  TABLE_COLUMNS(SoundDataJson, id, sound_name, type, interval, max_loop);
};
