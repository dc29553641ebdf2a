// Catalogue lookups.
#include "monetisation/IapDataConfigManager.h"

#include "framework/utils/CommonUtilsLog.h"

std::optional<IapPurchaseItemJson> IapDataConfigManager::GetPurchaseItem(int32_t id) const {
  IapPurchaseItemJson row;
  std::string error;
  if (FindRow("all", id, row, error)) return row;
  CommonUtils::LogError(error);
  return std::nullopt;
}
