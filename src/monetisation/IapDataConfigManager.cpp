// Catalogue lookups.
#include "monetisation/IapDataConfigManager.h"

#include <algorithm>
#include <stdexcept>

#include "framework/utils/CommonUtilsLog.h"

std::vector<ResData> IapPurchaseItemJson::rewards() const {
  std::vector<ResData> out;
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

void IapDataConfigManager::OnDocument(const nlohmann::json& document) {
  for (const auto& row : document["all"]) {
    if (!row.is_object()) throw std::invalid_argument("iapdata: a row of \"all\" is not an object");
    IapPurchaseItemJson item;
    try {
      item = Quenlow::Config::BindRow<IapPurchaseItemJson>(row);
    } catch (const std::exception& e) {
      throw std::invalid_argument(std::string("iapdata: all: ") + e.what());
    }
    if (!item.bundleItemList.empty() && item.bundleItemList.size() != item.bundleItemCountList.size())
      throw std::invalid_argument("Mismatch bundleItemList compare to bundleItemCountList " + std::to_string(item.id));
  }
}

std::optional<IapPurchaseItemJson> IapDataConfigManager::GetPurchaseItem(int32_t id) const {
  IapPurchaseItemJson row;
  std::string error;
  if (FindRow("all", id, row, error)) return row;
  CommonUtils::LogError(error);
  return std::nullopt;
}

std::optional<IapPurchaseItemJson> IapDataConfigManager::GetPurchaseItem(const std::string& productId) const {
  for (const auto& item : GetAllPurchaseItem())
    if (item.product_id == productId) return item;
  CommonUtils::LogError("Can't find purchase item by product id " + productId);
  return std::nullopt;
}

std::vector<IapPurchaseItemJson> IapDataConfigManager::GetAllPurchaseItem() const {
  std::vector<IapPurchaseItemJson> out;
  const auto& doc = Document();
  if (!doc.contains("all") || !doc["all"].is_array()) return out;
  for (const auto& row : doc["all"]) {
    // The document was checked whole when it was taken, so every row binds.
    try {
      out.push_back(Quenlow::Config::BindRow<IapPurchaseItemJson>(row));
    } catch (const std::exception& e) {
      CommonUtils::LogError(std::string("iapdata: all: ") + e.what());
    }
  }
  return out;
}
