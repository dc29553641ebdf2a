// Row look-ups of the ad table.
#include "monetisation/AdDataConfigManager.h"

#include <string>

#include "sdk/util/DebugUtil.h"

namespace Quenlow {
namespace {

struct BonusConfig {
  int32_t id = 0;
  int32_t rewardid = 0;
  int32_t num = 0;
  std::string custom_icon;
  TABLE_COLUMNS(BonusConfig, id, rewardid, num, custom_icon);
};

}  // namespace

// A malformed row reads as missing; its fault is logged before the missing line.
std::optional<RvAdDataJson> AdDataConfigManager::GetRVData(int32_t id) const {
  RvAdDataJson row;
  std::string error;
  if (FindRow("rvad", id, row, error)) return row;
  if (error.find(": no ") == std::string::npos) QuenlowSDK::DebugUtil::LogError(error);
  QuenlowSDK::DebugUtil::LogError("GetRVData {0} null", id);
  return std::nullopt;
}

std::optional<ResData> AdDataConfigManager::GetBonus(int32_t id) const {
  BonusConfig bonus;
  std::string error;
  if (!FindRow("bonus", id, bonus, error)) {
    if (error.find(": no ") == std::string::npos) QuenlowSDK::DebugUtil::LogError(error);
    QuenlowSDK::DebugUtil::LogError("Can't find Ad Bonus {0}", id);
    return std::nullopt;
  }
  ResData rd;
  rd.id = bonus.rewardid;
  rd.num.Init(std::to_string(bonus.num));
  rd.sprite_name = bonus.custom_icon;
  return rd;
}

}  // namespace Quenlow
