// Rewarded videos as an offline desktop answers them.
#include "monetisation/AdSubSystem.h"

#include "app/UserData.h"
#include "monetisation/AdDataConfigManager.h"
#include "network/proto/halvory_bi.pb.h"
#include "progress/level/InGameLevelSubSystem.h"
#include "sdk/util/DebugUtil.h"

void AdSubSystem::PlayRV(int32_t id, std::function<void(bool)> cb, bool, bool outer_reward) {
  auto row = Quenlow::AdDataConfigManager::Instance()->GetRVData(id);
  if (!row || !rvReady) {
    if (row) QuenlowSDK::DebugUtil::LogWarning("PlayRV {0}: no rewarded video available on this device", id);
    if (cb) cb(false);
    return;
  }
  playedRVs.push_back(id);
  if (!outer_reward && row->bonus > 0)
    if (auto bonus = Quenlow::AdDataConfigManager::Instance()->GetBonus(row->bonus))
      UserData::Instance()->AddRes(static_cast<ResourceId>(bonus->id), bonus->num.Num(),
                                   halvory_bi::BiEventHalvory::ITEM_CHANGE_REASON_ADS,
                                   std::to_string(InGameLevelSubSystem::Instance()->GetCurLevelCount()), "0",
                                   row->placeId);
  if (cb) cb(true);
}
