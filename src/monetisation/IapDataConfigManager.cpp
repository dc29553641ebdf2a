// Reading the purchase catalogue and its look-ups.
#include "monetisation/IapDataConfigManager.h"

#include <algorithm>
#include <stdexcept>

#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "economy/ResourceId.h"
#include "monetisation/ProductGranters.h"
#include "monetisation/PurchaseSubSystem.h"

// Turns the three lists of the catalogue document into tables in memory and answers look-ups from
// them. OnDocument reads rows through ReadRows, which drops unreadable ones, and passes purchase
// rows through Unresolved before keeping them. It fills local tables first and moves them into the
// members at the end, so a reading that throws midway leaves the previous catalogue in place. The
// look-ups hand out copies, except GetPrivilegeData, whose pointer leads into the member table and
// must not be kept across the next reading. A search for one product, pack or privilege that finds
// nothing logs a line and returns none.
std::vector<ResData> IapPurchaseItemJson::rewards() const {
  std::vector<ResData> out;
  // The shorter list decides, so unequal lists never index past an end: three items with two
  // counts give two entries.
  const size_t n = std::min(bundleItemList.size(), bundleItemCountList.size());
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    ResData rd;
    rd.id = bundleItemList[i];
    rd.num.Init(std::to_string(bundleItemCountList[i]));
    out.push_back(std::move(rd));
  }
  return out;
}

bool IapPurchaseItemJson::ContainsReward(int32_t resourceId) const {
  return std::find(bundleItemList.begin(), bundleItemList.end(), resourceId) != bundleItemList.end();
}

namespace {

// The rows of a list that read, each refused alone with one line naming the list and its position.
template <typename Row>
std::vector<Row> ReadRows(const nlohmann::json& list, const char* key) {
  std::vector<Row> rows;
  for (size_t i = 0; i < list.size(); ++i) {
    // Only exceptions of the JSON library cost a single row; any other exception leaves the
    // function and ends the whole reading.
    try {
      rows.push_back(Quenlow::Config::BindRow<Row>(list[i]));
    } catch (const nlohmann::json::exception& e) {
      CommonUtils::LogError(TextFormat::Format("iapdata: \"{0}\" row {1} is left out: {2}", key, i, e.what()));
    }
  }
  return rows;
}

// Why a row's grant cannot be resolved from the catalogue, or none: its product type names no feature, or the
// items it grants itself are not wallet resources. A row of type None without items is sold by a caller that
// grants what it sells (the endless shop's steps).
std::optional<std::string> Unresolved(const IapPurchaseItemJson& row) {
  if (!ProductGranters::KnownProductType(row.productType))
    return TextFormat::Format("its productType {0} names no feature that grants it", row.productType);
  // Rows of another type are granted by the feature their type names, so their item lists are not
  // checked here.
  if (row.productType != 0) return std::nullopt;
  // Indexing the counts by item position relies on OnDocument having refused rows of unequal lists
  // before it calls this.
  for (size_t i = 0; i < row.bundleItemList.size(); ++i) {
    const int32_t id = row.bundleItemList[i];
    // A name that is just the id's own digits is taken as no name, which is how an unknown
    // resource is recognised.
    if (ResourceIdName(static_cast<ResourceId>(id)) == std::to_string(id))
      return TextFormat::Format("it grants {0}, which is no resource", id);
    // A single count of 0 or below refuses the whole row, not only that item.
    if (row.bundleItemCountList[i] < 1)
      return TextFormat::Format("it grants {0} of resource {1}", row.bundleItemCountList[i], id);
  }
  return std::nullopt;
}

}  // namespace

void IapDataConfigManager::OnDocument(const nlohmann::json& document) {
  tsl::ordered_map<int32_t, ShopDataJson> shop;
  for (auto& row : ReadRows<ShopDataJson>(document["shopmain"], "shopmain")) {
    // A repeated pack is logged, yet the later row replaces the earlier one and keeps its place in
    // the order. Purchase items below do the opposite and keep the first.
    if (shop.count(row.bundleId))
      CommonUtils::LogError(TextFormat::Format("shop item {0} already exists in table", row.bundleId));
    shop[row.bundleId] = std::move(row);
  }
  tsl::ordered_map<int32_t, IapPurchaseItemJson> items;
  for (auto& row : ReadRows<IapPurchaseItemJson>(document["all"], "all")) {
    // A row with an empty item list passes whatever its counts hold, because rewards() then yields
    // nothing.
    if (!row.bundleItemList.empty() && row.bundleItemList.size() != row.bundleItemCountList.size()) {
      // Selling it would grant a guess; the rest of the catalogue still sells.
      CommonUtils::LogError(TextFormat::Format("Mismatch bundleItemList compare to bundleItemCountList {0}", row.id));
      continue;
    }
    if (auto why = Unresolved(row)) {
      // Sold, it would be paid and grant nothing.
      CommonUtils::LogError(TextFormat::Format("iapdata: purchase item {0} ({1}) is refused: {2}", row.id,
                                               row.product_id, *why));
      continue;
    }
    // Checked after the refusals, so a refused row does not occupy its id: if the first row 7 is
    // refused, a later valid row 7 is still accepted.
    if (items.count(row.id)) {
      CommonUtils::LogError(TextFormat::Format("iapdata: purchase item {0} is listed twice; the first is kept", row.id));
      continue;
    }
    // The key is copied out before the row is moved into the map.
    const int32_t id = row.id;
    items.emplace(id, std::move(row));
  }
  std::unordered_map<int32_t, std::vector<PrivilegeDataJson>> privileges;
  for (auto& row : ReadRows<PrivilegeDataJson>(document["privilege"], "privilege"))
    privileges[row.privilege].push_back(std::move(row));
  m_ShopItems = std::move(shop);
  m_AllPurchaseItems = std::move(items);
  m_Privileges = std::move(privileges);
  CommonUtils::Log("iap data init suc!");
}

std::optional<IapPurchaseItemJson> IapDataConfigManager::GetPurchaseItem(int32_t id) const {
  auto it = m_AllPurchaseItems.find(id);
  if (it != m_AllPurchaseItems.end()) return it->second;
  CommonUtils::LogError(TextFormat::Format("Can't find purchase item {0}", id));
  return std::nullopt;
}

std::optional<IapPurchaseItemJson> IapDataConfigManager::GetPurchaseItem(const std::string& productId) const {
  // The map is keyed by catalogue id, so a product id needs a scan in file order; of two rows
  // sharing one, the earlier is returned.
  for (const auto& [id, item] : m_AllPurchaseItems)
    if (item.product_id == productId) return item;
  CommonUtils::LogError("Can't find purchase item by product id " + productId);
  return std::nullopt;
}

std::vector<IapPurchaseItemJson> IapDataConfigManager::GetAllPurchaseItem() const {
  std::vector<IapPurchaseItemJson> out;
  out.reserve(m_AllPurchaseItems.size());
  for (const auto& [id, item] : m_AllPurchaseItems) out.push_back(item);
  return out;
}

std::optional<ShopDataJson> IapDataConfigManager::GetShopItem(int32_t id) const {
  auto it = m_ShopItems.find(id);
  if (it != m_ShopItems.end()) return it->second;
  CommonUtils::LogError(TextFormat::Format("Can' find shop item {0} in table", id));
  return std::nullopt;
}

std::vector<ShopDataJson> IapDataConfigManager::GetAllShopItems() const {
  std::vector<ShopDataJson> out;
  out.reserve(m_ShopItems.size());
  for (const auto& [id, row] : m_ShopItems) out.push_back(row);
  return out;
}

const std::vector<PrivilegeDataJson>* IapDataConfigManager::GetPrivilegeData(PrivilegeType privilege) const {
  auto it = m_Privileges.find(static_cast<int32_t>(privilege));
  if (it != m_Privileges.end()) return &it->second;
  CommonUtils::LogError(std::string("Can't find data for Privilege ") +
                        (privilege == PrivilegeType::SkipAdWhenRV ? "SkipAdWhenRV" : std::to_string(static_cast<int32_t>(privilege))));
  return nullptr;
}
