// Names of the resource ids.
#include "economy/ResourceId.h"

// Turns a resource id into the spelling of its enumerator through a switch, and falls back to the
// decimal number for a value that matches no case. The switch has no default, so a compiler with
// enum warnings on can point out an enumerator that was added without a case here. Each string is
// written by hand and must be changed together with its enumerator.
std::string ResourceIdName(ResourceId id) {
  switch (id) {
    case ResourceId::RESOURCE_POWER_HAMMER: return "RESOURCE_POWER_HAMMER";
    case ResourceId::RESOURCE_POWER_HORIZON: return "RESOURCE_POWER_HORIZON";
    case ResourceId::RESOURCE_POWER_VERTICAL: return "RESOURCE_POWER_VERTICAL";
    case ResourceId::RESOURCE_POWER_SHUFFLE: return "RESOURCE_POWER_SHUFFLE";
    case ResourceId::RESOURCE_ITEM_ROCKET: return "RESOURCE_ITEM_ROCKET";
    case ResourceId::RESOURCE_ITEM_BOMB: return "RESOURCE_ITEM_BOMB";
    case ResourceId::RESOURCE_ITEM_LIGHTBALL: return "RESOURCE_ITEM_LIGHTBALL";
    case ResourceId::RESOURCE_UNLIMIT_ROCKET: return "RESOURCE_UNLIMIT_ROCKET";
    case ResourceId::RESOURCE_UNLIMIT_BOMB: return "RESOURCE_UNLIMIT_BOMB";
    case ResourceId::RESOURCE_UNLIMIT_LIGHTBALL: return "RESOURCE_UNLIMIT_LIGHTBALL";
    case ResourceId::Diamond: return "Diamond";
    case ResourceId::Coin: return "Coin";
    case ResourceId::Energy: return "Energy";
    case ResourceId::infinity_energy: return "infinity_energy";
    case ResourceId::RemoveAd: return "RemoveAd";
    case ResourceId::RemoveAdWithTime: return "RemoveAdWithTime";
    case ResourceId::TMCash: return "TMCash";
    case ResourceId::TMTicket: return "TMTicket";
    case ResourceId::TMStar: return "TMStar";
    case ResourceId::Magnet: return "Magnet";
    case ResourceId::Broom: return "Broom";
    case ResourceId::Windmill: return "Windmill";
    case ResourceId::Frozen: return "Frozen";
    case ResourceId::Lighting: return "Lighting";
    case ResourceId::Clock: return "Clock";
    case ResourceId::TMTicket_Extra: return "TMTicket_Extra";
    case ResourceId::TMTicket_Infinity: return "TMTicket_Infinity";
    case ResourceId::WeeklyChallengeBuff: return "WeeklyChallengeBuff";
    case ResourceId::NotDefined: return "NotDefined";
  }
  // Reached by ids cast from plain integers, which the enum's fixed int32_t type can hold without
  // a matching enumerator; 12345 becomes "12345".
  return std::to_string(static_cast<int32_t>(id));
}
