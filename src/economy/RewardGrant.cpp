// The reward window's own grant.
#include "economy/RewardGrant.h"

#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "storage/StorageManager.h"

// Adds each reward of a list to the wallet in order, then writes the save once; an empty list does
// neither.
void RewardGrant::Grant(std::vector<ResData> rewards, int32_t reason, const std::string& data1,
                        const std::string& data2, const std::string& data3, const std::string& data4) {
  if (rewards.empty()) return;
  auto* wallet = UserData::Instance();
  for (auto& reward : rewards)
    wallet->AddRes(static_cast<ResourceId>(reward.id), reward.num.Num(), reason, data1, data2, data3, data4);
  using QuenlowSDK::Storage::StorageManager;
  // HasInstance is asked before Instance, and the save is skipped while the storage manager is not
  // initialised.
  if (Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->Inited())
    StorageManager::Instance()->SaveToLocal();
}
