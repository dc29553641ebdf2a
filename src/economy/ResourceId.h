// Every countable resource of the wallet by its id; the values are stored and sent to the server and analytics.
#pragma once
#include <cstdint>
#include <string>

enum class ResourceId : int32_t {
  RESOURCE_POWER_HAMMER = 1,
  RESOURCE_POWER_HORIZON = 2,
  RESOURCE_POWER_VERTICAL = 3,
  RESOURCE_POWER_SHUFFLE = 4,
  RESOURCE_ITEM_ROCKET = 5,
  RESOURCE_ITEM_BOMB = 6,
  RESOURCE_ITEM_LIGHTBALL = 7,
  RESOURCE_UNLIMIT_ROCKET = 8,
  RESOURCE_UNLIMIT_BOMB = 9,
  RESOURCE_UNLIMIT_LIGHTBALL = 10,
  Diamond = 101,
  Coin = 201,
  Energy = 301,
  infinity_energy = 302,
  RemoveAd = 700,
  RemoveAdWithTime = 701,
  TMCash = 50001,
  TMTicket = 50002,
  TMStar = 50003,
  Magnet = 50010,
  Broom = 50011,
  Windmill = 50012,
  Frozen = 50013,
  Lighting = 50014,
  Clock = 50015,
  TMTicket_Extra = 50901,
  TMTicket_Infinity = 50029,
  WeeklyChallengeBuff = 50304,
  NotDefined = 50305,
};

// The enumeration name of an id ("Diamond"); an id without a name reads as its number.
std::string ResourceIdName(ResourceId id);
