// Offer row lookups.
#include "monetisation/StrategyDataConfigManager.h"

#include "framework/utils/CommonUtilsLog.h"

namespace Quenlow {

std::shared_ptr<BundleDiscountJson> StrategyDataConfigManager::GetBundleData(int32_t id) const {
  auto row = std::make_shared<BundleDiscountJson>();
  std::string error;
  if (FindRow("bundle_discount", id, *row, error)) return row;
  CommonUtils::LogError(error);
  return nullptr;
}

std::optional<EndlessShopDiscountJson> StrategyDataConfigManager::GetEndlessShopDiscountData(int32_t id) const {
  EndlessShopDiscountJson row;
  std::string error;
  if (FindRow("endlessshop_discount", id, row, error)) return row;
  CommonUtils::LogError(error);
  return std::nullopt;
}

}  // namespace Quenlow
