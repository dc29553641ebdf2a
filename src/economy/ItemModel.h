// Counts, maxima and end times of the items that have a row in the item table, as far as the counters
// read them; adding, spending and exchange come with the economy area.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "config/tables/GameConfigManager.h"
#include "framework/core/Manager.h"

enum class ItemType : int32_t {
  None = 0, AddDuration = 100, AddMaxLimit = 101, TMCash = 201, TMTicket = 202, TMStar = 203, Magnet = 204,
  Broom = 205, Windmill = 206, Frozen = 207, Lighting = 208, Clock = 209, InfinityActivityCollect = 213,
  WeeklyChallengeCollect = 214, WeeklyChallengeBuff = 215,
};

class ItemModel : public Framework::Singleton<ItemModel> {
 public:
  using ItemConfig = Quenlow::Config::Game::ItemConfig;

  const ItemConfig* GetConfigById(int32_t id) const;
  // The stored count; 0 without an entry.
  int32_t GetNum(int32_t id) const;
  // The row's Max (none: the largest int) plus the raises held; 0 with an error line without a row.
  int32_t GetItemMax(int32_t id) const;
  bool IsNumMax(int32_t id) const { return GetNum(id) >= GetItemMax(id); }
  // Stored end time in server milliseconds; 0 without an entry.
  uint64_t GetTimestamp(int32_t id) const;
  // Milliseconds left until the stored end time; 0 when none is left.
  uint64_t GetCountdown(int32_t id) const;
  bool IsUnlimitedItem(int32_t id) const { return GetCountdown(id) != 0; }
  // An AddDuration item counts as the kind of the item it extends.
  bool IsItemType(int32_t id, ItemType type) const;
  // One raise of the lives maximum by its source; a negative raise counts 0.
  void SetTMTicketMax(const std::string& key, int32_t value);

 private:
  std::unordered_map<std::string, int32_t> _tmEnergyDic;
};
