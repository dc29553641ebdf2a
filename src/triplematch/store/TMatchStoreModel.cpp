// The triple-match shop: the offers of the player's group, their order and their grants.
#include "triplematch/store/TMatchStoreModel.h"

#include <algorithm>
#include <string>

#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "monetisation/ProductGranters.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"

using Quenlow::Config::TMStore::TMStoreConfigManager;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using QuenlowSDK::DebugUtil;

namespace {
// Handed out by reference, so AddPurchasedTimes changes the stored record itself.
QuenlowSDK::Storage::StorageTMatchShop& Shop() {
  return StorageManager::Instance()->GetStorage<StorageTMatch>()->TMShop();
}
const std::vector<TMatchLevelConfigManager::Mapping>& Mappings() {
  return TMatchLevelConfigManager::Instance()->GetConfig<TMatchLevelConfigManager::Mapping>(CacheOperate::None, -1);
}
}  // namespace

// Both product types share one granter. It captures nothing and fetches the model at the time of
// the grant.
void TMatchStoreModel::RegisterGranter() {
  auto grant = [](const ::PurchaseItem& item) { return TMatchStoreModel::Instance()->GrantShopProduct(item); };
  ProductGranters::Register(PurchaseSubSystem::eProductType::TMBundle, grant);
  ProductGranters::Register(PurchaseSubSystem::eProductType::TMCash, grant);
}

std::optional<std::string> TMatchStoreModel::GrantShopProduct(const ::PurchaseItem& item) {
  // Checked before anything is given: a product the shop cannot resolve grants nothing at all.
  const TMStore* cfg = GetShopCfgByShopId(item.id);
  // Without an offer row the catalogue item's own bundle list can still be granted; only when that
  // is empty too is the purchase refused.
  if (!cfg && item.bundleItemList.empty())
    return "no shop offer names catalogue item " + std::to_string(item.id);
  const auto& ids = cfg ? cfg->ItemId : item.bundleItemList;
  // One unknown id refuses the whole purchase before SendTMShopReward runs, so neither an item nor
  // the purchase count has changed by then.
  for (int32_t id : ids)
    if (!ItemModel::Instance()->GetConfigById(id)) return "catalogue item " + std::to_string(item.id) + " lists unknown item " + std::to_string(id);
  SendTMShopReward(item);
  return std::nullopt;
}

bool TMatchStoreModel::IsSetGroupId() { return !Mappings().empty(); }

// The test for a mapping must come first, since front() on an empty list is undefined. Only the
// first mapping row counts.
int32_t TMatchStoreModel::GetGroup() { return IsSetGroupId() ? Mappings().front().IapGroup : kDefaultGroup; }

// Appends to storeList and expects it to be empty at the call, which GetStores makes sure of.
const std::vector<TMatchStoreModel::Store>& TMatchStoreModel::GetStoresBYIapGroup() {
  const int32_t group = GetGroup();
  for (const auto& row :
       TMatchLevelConfigManager::Instance()->GetConfig<Store>(CacheOperate::None, -1))
    if (row.IapGroup == group) storeList.push_back(row);
  return storeList;
}

// The list is built once and then kept, so a later change of group shows only after storeList is
// cleared. A group without rows leaves it empty, and the next call searches again.
const std::vector<TMatchStoreModel::Store>& TMatchStoreModel::GetStores() {
  if (!storeList.empty()) return storeList;
  GetStoresBYIapGroup();
  // The stable sort keeps table order among equal OrderId values: rows with 2, 1, 2 become the 1,
  // then the two 2s as they stood.
  std::stable_sort(storeList.begin(), storeList.end(),
                   [](const Store& a, const Store& b) { return a.OrderId < b.OrderId; });
  return storeList;
}

// Joins each store row to its offer through ShopId and keeps copies of both. The result is cached
// like storeList, so clearing only storeList does not refresh it.
const std::vector<TMatchIAPItemData>& TMatchStoreModel::GetTMatchIAPItemDatas() {
  if (!iapItemDatas.empty()) return iapItemDatas;
  for (const auto& row : GetStores()) {
    const TMStore* cfg = GetShopCfgById(row.ShopId);
    if (!cfg) {
      // A record without its offer could be neither shown nor bought.
      DebugUtil::LogError("TMatchStoreModel: store row {0} names shop offer {1}, which is missing; not shown", row.Id,
                          row.ShopId);
      continue;
    }
    iapItemDatas.push_back(TMatchIAPItemData{row, *cfg});
  }
  return iapItemDatas;
}

// Looks through the bundle lists of the offers shown to the group, not of the whole offer table.
bool TMatchStoreModel::IsInBundleList(int32_t shopId) {
  for (const auto& data : GetTMatchIAPItemDatas()) {
    const auto& list = data.shopCfg.BundleList;
    if (std::find(list.begin(), list.end(), shopId) != list.end()) return true;
  }
  return false;
}

std::optional<TMatchIAPItemData> TMatchStoreModel::GetDrivedWithBundleList(int32_t shopId) {
  // Searches the group's joined records, so an offer that exists in the table but is not in the
  // group gives none.
  auto find = [this](int32_t id) -> std::optional<TMatchIAPItemData> {
    for (const auto& data : GetTMatchIAPItemDatas())
      if (data.shopCfg.Id == id) return data;
    return std::nullopt;
  };
  const TMStore* cfg = GetShopCfgById(shopId);
  if (!cfg) return std::nullopt;
  // A limit below 1 means the offer is unlimited and never replaced.
  if (cfg->LmtNum < 1) return find(shopId);
  const int32_t n = GetPurchasedTimes(cfg->Id);
  if (n < cfg->LmtNum) return find(shopId);
  if (cfg->BundleList.empty()) return std::nullopt;
  // With a limit of 2 and three bundle entries, 2 purchases give index 0, 4 give index 2, and 7
  // give min(5, 2), the last entry again. The returns above keep the subtraction from going
  // negative and size() - 1 from wrapping on an empty list.
  const size_t index = std::min(static_cast<size_t>(n - cfg->LmtNum), cfg->BundleList.size() - 1);
  return find(cfg->BundleList[index]);
}

// An offer with no stored entry counts as bought 0 times.
int32_t TMatchStoreModel::GetPurchasedTimes(int32_t shopId) {
  int32_t n = 0;
  return Shop().PurchasedTimes().TryGetValue(shopId, n) ? n : 0;
}

void TMatchStoreModel::AddPurchasedTimes(int32_t shopId, int32_t cnt) {
  auto& times = Shop().PurchasedTimes();
  times.Set(shopId, GetPurchasedTimes(shopId) + cnt);
}

void TMatchStoreModel::SendTMShopReward(const ::PurchaseItem& shopConfig) {
  const TMStore* cfg = GetShopCfgByShopId(shopConfig.id);
  if (!cfg) {
    // The payment went through: what the catalogue item itself lists is still granted.
    DebugUtil::LogError("TMatchStoreModel: product {0} (catalogue item {1}) has no shop offer row; its catalogue "
                        "items are granted",
                        shopConfig.product_id, shopConfig.id);
    if (!shopConfig.bundleItemList.empty() &&
        !ItemModel::Instance()->Add(shopConfig.bundleItemList, shopConfig.bundleItemCountList,
                                    QLBI::ItemChangeReasonArgs(ItemChangeReason::MatchShop), false))
      DebugUtil::LogError("TMatchStoreModel: product {0}: some items could not be granted", shopConfig.product_id);
    return;
  }
  // Counted under the offer's own Id, the key GetDrivedWithBundleList reads, not under the
  // catalogue id. It comes before the test for an empty item list, so an offer without items still
  // uses up its limit.
  AddPurchasedTimes(cfg->Id, 1);
  if (cfg->ItemId.empty()) return;
  QLBI::ItemChangeReasonArgs args(ItemChangeReason::MatchShop);
  args.data1 = std::to_string(TMatchModel::Instance()->GetMainLevel());
  args.data2 = std::to_string(shopConfig.id);
  if (cfg->ItemCnt.size() < cfg->ItemId.size())
    DebugUtil::LogError("TMatchStoreModel: shop offer {0} lists {1} items and {2} counts; the pairs are granted",
                        cfg->Id, cfg->ItemId.size(), cfg->ItemCnt.size());
  // Ids and counts are paired by index up to the shorter list: 3 ids with 2 counts grant the first
  // two.
  const size_t n = std::min(cfg->ItemId.size(), cfg->ItemCnt.size());
  for (size_t i = 0; i < n; ++i) {
    if (!ItemModel::Instance()->Add(cfg->ItemId[i], cfg->ItemCnt[i], args, false))
      DebugUtil::LogError("TMatchStoreModel: shop offer {0}: item {1} could not be granted", cfg->Id, cfg->ItemId[i]);
    TMatch::Dispatch(std::make_shared<TMatch::GameItemChangeEvent>(cfg->ItemId[i]));
  }
}

// Id is the key that store rows, bundle lists and purchase counters use. The returned pointer
// refers to the table's own row.
const TMatchStoreModel::TMStore* TMatchStoreModel::GetShopCfgById(int32_t id) {
  const auto& rows = TMStoreConfigManager::Instance()->TMStoreList();
  auto it = std::find_if(rows.begin(), rows.end(), [id](const TMStore& r) { return r.Id == id; });
  return it == rows.end() ? nullptr : &*it;
}

// StoreId is matched against the id of a purchased catalogue item, so the two lookups are not
// interchangeable.
const TMatchStoreModel::TMStore* TMatchStoreModel::GetShopCfgByShopId(int32_t storeId) {
  const auto& rows = TMStoreConfigManager::Instance()->TMStoreList();
  auto it = std::find_if(rows.begin(), rows.end(), [storeId](const TMStore& r) { return r.StoreId == storeId; });
  return it == rows.end() ? nullptr : &*it;
}
