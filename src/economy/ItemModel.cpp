// Timed items, read from the currency record.
#include "economy/ItemModel.h"

#include <algorithm>

#include "framework/utils/CommonUtilsTime.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCurrency.h"

uint64_t ItemModel::GetTimestamp(int32_t id) const {
  using namespace QuenlowSDK::Storage;
  std::shared_ptr<StorageItemData> item;
  auto* currency = StorageManager::Instance()->GetStorage<StorageCurrency>();
  return currency->Items().TryGetValue(id, item) && item ? item->Timestamp() : 0;
}

uint64_t ItemModel::GetCountdown(int32_t id) const {
  uint64_t end = GetTimestamp(id);
  // The server clock is the device's UTC clock until the server's time offset is kept.
  auto now = static_cast<uint64_t>(std::max<int64_t>(CommonUtils::GetUTCTime(), 0));
  return end > now ? end - now : 0;
}
