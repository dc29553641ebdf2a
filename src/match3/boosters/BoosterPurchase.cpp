// Boosters and pre-level items bought, unlocked and used through one checked door each.
#include "match3/boosters/BoosterPurchase.h"

#include <stdexcept>

#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "monetisation/StrategySubSystem.h"
#include "network/proto/halvory_bi.pb.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"

using QuenlowSDK::Storage::StorageManager;

namespace {

// Checks a request against the config row, the wallet and the save record, then changes the
// amounts through the shared wallet and writes the save to disk. Purchases and unlocks end in the
// same commit step, which does nothing while the storage is absent or not initialised. Using an
// item changes the wallet and the offer record without that commit.
bool SaveReady() { return StorageManager::HasInstance() && StorageManager::Instance()->Inited(); }

void Commit() {
  if (!SaveReady()) return;
  auto* save = StorageManager::Instance();
  // Waits only when the save call reports true, so the caller resumes after the write has
  // finished.
  if (save->SaveToLocal()) save->WaitForSaves();
}

QuenlowSDK::Storage::StorageM3Game* M3() {
  if (!SaveReady()) return nullptr;
  // A record that is not there arrives as out_of_range and becomes null, which Unlock answers with
  // 0.
  try {
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

}  // namespace

BoosterPurchase::Outcome BoosterPurchase::Buy(const Quenlow::BoostDataJson* row, const std::function<void()>& bought) {
  if (!row) return Outcome::NoRow;
  const auto cost = static_cast<ResourceId>(row->costType);
  auto* wallet = UserData::Instance();
  // A negative price is refused too, since deducting it would add to the wallet. At a price of
  // 100, a balance of 100 passes and 99 does not.
  if (row->costAmount < 0 || wallet->GetRes(cost) < row->costAmount) return Outcome::TooFew;
  if (bought) bought();
  const auto item = static_cast<ResourceId>(row->id);
  wallet->AddRes(cost, -row->costAmount, halvory_bi::BiEventHalvory::ITEM_CHANGE_REASON_ITEM, ResourceIdName(item));
  wallet->AddRes(item, row->buyCount, halvory_bi::BiEventHalvory::ITEM_CHANGE_REASON_COIN_BUY);
  Commit();
  return Outcome::Bought;
}

int32_t BoosterPurchase::Unlock(std::initializer_list<int32_t> ids, int32_t level, int32_t reason, bool commit) {
  auto* m3 = M3();
  if (!m3) return 0;
  int32_t unlocked = 0;
  for (int32_t id : ids) {
    const auto* row = Quenlow::MainDataConfigManager::Instance()->GetBoost(id);
    if (!row || level < row->unlockLevel || m3->BoostUseState().ContainsKey(id)) continue;
    // The key's presence marks the unlock, so the value false is enough. Setting it before the
    // grant also makes an id listed twice count once.
    m3->BoostUseState().Set(id, false);
    UserData::Instance()->AddRes(static_cast<ResourceId>(id), row->initAmount, reason);
    ++unlocked;
  }
  if (commit && unlocked > 0) Commit();
  return unlocked;
}

int32_t BoosterPurchase::UnlockPreLevelItems(int32_t level) {
  return Unlock({static_cast<int32_t>(ResourceId::RESOURCE_ITEM_ROCKET), static_cast<int32_t>(ResourceId::RESOURCE_ITEM_BOMB),
                 static_cast<int32_t>(ResourceId::RESOURCE_ITEM_LIGHTBALL)},
                level, halvory_bi::BiEventHalvory::ITEM_CHANGE_REASON_GAMEINIT, true);
}

void BoosterPurchase::UsePreLevelItem(ResourceId item) {
  UserData::Instance()->AddRes(item, -1, halvory_bi::BiEventHalvory::ITEM_CHANGE_REASON_USER_USE);
  StrategySubSystem::Instance()->RecordPreGameItemUse(item);
}
