// The recharge gift pack's rules: who sees it, the chain of purchases, its pop-up and its entrance.
#include "progress/activity/TMRechargeGiftPackModel.h"

#include <algorithm>
#include <exception>

#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "engine/core/Installed.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/EventEnum.h"
#include "framework/utils/EWUtils.h"
#include "monetisation/ProductGranters.h"
#include "monetisation/PurchaseSubSystem.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageTMatch.h"

using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageActivity;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMRechargeGiftPack;
using Quenlow::Config::TMRechargeGiftPack::TMRechargeGiftPackConfigManager;

namespace Activity::TMRechargeGiftPack {

namespace {

constexpr uint64_t kDayMs = 86'400'000;

uint64_t ServerTimeMs() { return EWUtils::CurrentTimeMillis(); }

// HasInstance is asked first, so the check does not call Instance() on a manager that does not
// exist yet.
bool SaveLoaded() { return Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->Inited(); }

// Grants the pairs of the two lists, saying so when their lengths differ.
void Grant(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts, const QLBI::ItemChangeReasonArgs& why,
           const std::string& what) {
  if (ids.size() != counts.size())
    DebugUtil::LogError("TMRechargeGiftPack: {0} lists {1} items and {2} counts; the pairs are granted", what,
                        ids.size(), counts.size());
  // The shorter list sets how many pairs are granted: ids {1, 2, 3} with counts {5, 5} give items
  // 1 and 2, and item 3 is dropped.
  const size_t n = std::min(ids.size(), counts.size());
  if (n == 0) return;
  std::vector<int32_t> i(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<int32_t> c(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(n));
  // A failed grant is logged and nothing is returned, so buyBundle goes on and still moves the
  // chain forward.
  if (!ItemModel::Instance()->Add(i, c, why, false))
    DebugUtil::LogError("TMRechargeGiftPack: {0}: some items could not be granted", what);
}

}  // namespace

// A bought pack is granted here alone, however the purchase reached the store.
void Model::RegisterGranter() {
  // The callback turns OnPurchase's answer into the granter's form: nullopt once the pack was
  // handled, else the text that says why it was not.
  ProductGranters::Register(PurchaseSubSystem::eProductType::TMRechargeGiftPack,
                            [](const ::PurchaseItem& item) -> std::optional<std::string> {
                              if (Model::Instance()->OnPurchase(item)) return std::nullopt;
                              return "no pack of a running activity";
                            });
}

// Any slot of the views may be empty, so callers test a function before they call it.
Model::Views& Model::Served() {
  static engine::Installed<Views> views;
  return views.Get();
}

void Model::SetupFromServerData(const std::string& id, const std::string& type, uint64_t start, uint64_t end,
                                uint64_t rewardEnd, bool manualClose, const std::string& config,
                                const std::string& subType, int32_t activityMode, const std::string& userData) {
  // The base takes the id and the times before the configuration is parsed, so a configuration
  // that throws does not stop the activity's own set-up.
  BaseActivityModel::SetupFromServerData(id, type, start, end, rewardEnd, manualClose, config, subType, activityMode,
                                         userData);
  try {
    TMRechargeGiftPackConfigManager::Instance()->InitConfig(config);
  } catch (const std::exception& e) {
    // The packs stay as they were (none, or the last that read).
    DebugUtil::LogError("TMRechargeGiftPack: the configuration of activity {0} does not read: {1}", id, e.what());
  }
}

bool Model::Init() {
  if (!BaseActivityModel::Init()) return false;
  activityEntrance = std::make_shared<EntranceEntity>(EntranceType);
  // The entrance's functions capture nothing and look the model up when called, so the entrance
  // holds no pointer to this object.
  activityEntrance->CanCreate = [] { return Model::Instance()->ShowsEntrance(); };
  activityEntrance->Create = [](engine::Transform* parent) -> engine::Transform* {
    return Served().createEntrance ? Served().createEntrance(parent) : nullptr;
  };
  ControlCenterModel::Instance()->RegisterEntrance(activityEntrance);
  return true;
}

void Model::Dispose() {
  // The entrance is logged out with the same pointer that Init registered, hence before the reset.
  // The null test covers a model whose Init stopped early.
  if (activityEntrance) ControlCenterModel::Instance()->LogoutEntrance(activityEntrance);
  activityEntrance.reset();
  BaseActivityModel::Dispose();
}

// The argument is not used: the base is asked with true whatever the caller passes. CheckCondition
// is joined here, so callers that test for an open activity also get the level rule.
bool Model::IsActivityOpened(bool) const { return BaseActivityModel::IsActivityOpened(true) && CheckCondition(); }

// The row comes from GetUserGroupRecharge, which goes through Storage(), so this query can create
// the activity's record. SaveLoaded() is tested before the main level is read from the save. With
// OpenLevel 20, level 19 fails and level 20 passes.
bool Model::CheckCondition() const {
  auto row = GetUserGroupRecharge();
  if (!row || !row->IsOpen || !SaveLoaded()) return false;
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->MainLevel() >= row->OpenLevel;
}

bool Model::IsValid() const { return (IsActivityOpened(true) || IsActivityInReward(true)) && !IsFinish(); }

bool Model::IsFinish() const {
  auto* record = Storage();
  // BuyIndex counts the packs bought, starting at 0. After the fourth purchase it is 4, which is
  // the first value above 3. Without a record the chain counts as unfinished.
  return record && record->BuyIndex() > 3;
}

uint64_t Model::CountDown() const {
  const uint64_t left = RemainingTime();
  return left == 0 ? RemainingRewardTime() : left;
}

// The count of packs bought doubles as the zero-based place of the next pack: after two purchases
// it is 2, the third pack.
int32_t Model::GetUnLockIndex() const {
  auto* record = Storage();
  return record ? record->BuyIndex() : 0;
}

int32_t Model::GetRechargeGroup() {
  const auto& rows =
      TMatchLevelConfigManager::Instance()->GetConfig<TMatchLevelConfigManager::Mapping>(CacheOperate::None, -1);
  // The first mapping row decides the group; kDefaultGroup stands in when the table is empty.
  return rows.empty() ? kDefaultGroup : rows.front().RechargeGroup;
}

std::optional<Recharge> Model::GetUserGroupRecharge() const {
  const auto& rows = TMatchLevelConfigManager::Instance()->GetConfig<Recharge>(CacheOperate::None, -1);
  if (rows.empty()) return std::nullopt;
  auto* record = Storage();
  // The group kept in the record wins over the present mapping, so a player stays in the group
  // given when the record was made.
  const int32_t group = record ? record->UserGroup() : GetRechargeGroup();
  for (const auto& row : rows)
    if (row.RechargeGroup == group) return row;
  // A group that matches no row falls back to the first row, so nullopt comes back only for an
  // empty table.
  return rows.front();
}

std::optional<Base> Model::GetRechargeBaseConfigWithID(int32_t id) {
  for (const auto& row : TMRechargeGiftPackConfigManager::Instance()->BaseList)
    if (row.Id == id) return row;
  return std::nullopt;
}

// ShopId is the catalogue item's id, which is how buyBundle gets from a store product to its pack.
// The first match wins.
std::optional<Base> Model::GetRechargeBaseConfigWithShopID(int32_t shopId) {
  for (const auto& row : TMRechargeGiftPackConfigManager::Instance()->BaseList)
    if (row.ShopId == shopId) return row;
  return std::nullopt;
}

std::string Model::GetPrice(int32_t shopId) {
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(shopId);
  // The store's price, else the catalogue's, without a line for a store that does not list the product.
  return item ? PurchaseSubSystem::Instance()->GetLocalizePrice(item->product_id) : std::string();
}

void Model::Purchase(int32_t shopId) {
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(shopId);
  if (!item) {
    DebugUtil::LogError("TMRechargeGiftPack: purchase item {0} is missing", shopId);
    return;
  }
  // The grant is this feature's (OnPurchase), not the catalogue row's.
  PurchaseSubSystem::Instance()->PurchaseItem(item->product_id, [](bool, const std::string&) {}, true);
}

bool Model::OnPurchase(const ::PurchaseItem& shopConfig) { return buyBundle(shopConfig, "iap"); }

bool Model::buyBundle(const ::PurchaseItem& shopConfig, const std::string&) {
  auto pack = GetRechargeBaseConfigWithShopID(shopConfig.id);
  auto* record = Storage();
  // Both the pack and the record are required before anything is granted, so a refusal leaves
  // items and chain untouched.
  if (!pack || !record) {
    DebugUtil::LogError("TMRechargeGiftPack: product {0} (catalogue item {1}) has no pack of a running activity; "
                        "nothing granted",
                        shopConfig.product_id, shopConfig.id);
    return false;
  }
  // The index is read before BuySuccess raises it, and both grants report this earlier value.
  const std::string before = std::to_string(record->BuyIndex());
  QLBI::ItemChangeReasonArgs why(ItemChangeReason::TmRechargeBuy);
  why.data1 = before;
  why.data2 = std::to_string(pack->Id);
  Grant(pack->ItemIds, pack->ItemNums, why, "pack " + std::to_string(pack->Id));
  // The index still counts the packs bought before this one. On the third purchase it is 2 and no
  // final reward is given; on the fourth it is 3, and the row's final reward follows the pack's
  // items.
  if (record->BuyIndex() >= 3)
    if (auto row = GetUserGroupRecharge()) {
      QLBI::ItemChangeReasonArgs final(ItemChangeReason::TmRechargeBuy);
      final.data1 = before;
      final.data2 = std::to_string(row->Id);
      final.data3 = "final";
      Grant(row->FinalRewardId, row->FinalRewardCnt, final, "the final reward of row " + std::to_string(row->Id));
    }
  // The chain's step lands with the grant: the purchase flow saves both in one commit after this.
  BuySuccess();
  // The window is told after the step, so what it reads from the model already includes this
  // purchase.
  if (Served().onBuySuccess) Served().onBuySuccess(*pack);
  return true;
}

void Model::BuySuccess() {
  // The index rises before the event goes out, so an entrance that asks ShowsEntrance() in
  // response sees the new state. After the fourth purchase, 3 becomes 4 and the entrance is no
  // longer wanted.
  if (auto* record = Storage()) record->SetBuyIndex(record->BuyIndex() + 1);
  Framework::CommonEvent1<std::string>::DispatchEvent(EventEnum::UpdateEntrances, EntranceType);
}

bool Model::TryToOpenPopup() {
  // The first request on this object is turned down whatever the activity's state, and the flag is
  // not set again here.
  if (isFirst) {
    isFirst = false;
    return false;
  }
  if (!IsValid()) return false;
  auto* record = Storage();
  const uint64_t now = ServerTimeMs();
  const uint64_t last = record->LastPopTime();
  // The last opening is rounded down to its day's start and one day is added. For 100,000,000 that
  // gives 86,400,000 + 86,400,000, so the next opening waits for 172,800,000. Zero means the
  // window has not been opened yet.
  if (last != 0 && now < last / kDayMs * kDayMs + kDayMs) return false;
  if (!Served().openWindow || !Served().openWindow()) return false;
  // The time is noted only after the window has opened, so a failed attempt does not use up the
  // day.
  record->SetLastPopTime(now);
  return true;
}

void Model::Debug_ClearCurrentStorage() {
  if (!HasEntity() || !SaveLoaded()) return;
  // The next call of Storage() then builds a fresh record, with index 0 and the group of the
  // present mapping.
  StorageManager::Instance()->GetStorage<StorageActivity>()->ActivityTMRechargeGiftPack().Remove(StorageKey());
}

StorageTMRechargeGiftPack* Model::Storage() const {
  if (!HasEntity() || !SaveLoaded()) return nullptr;
  auto& records = StorageManager::Instance()->GetStorage<StorageActivity>()->ActivityTMRechargeGiftPack();
  const std::string key = StorageKey();
  if (!records.ContainsKey(key)) {
    auto record = std::make_shared<StorageTMRechargeGiftPack>();
    // The group is fixed here, once per record; later changes of the mapping do not reach it.
    record->SetUserGroup(GetRechargeGroup());
    records.Set(key, record);
  }
  // The map keeps ownership, so the pointer must not be used after Debug_ClearCurrentStorage
  // removes the record.
  return records.Get(key).get();
}

}  // namespace Activity::TMRechargeGiftPack
