// Item counts and end times read from the currency save record.
#include "economy/ItemModel.h"

#include <algorithm>
#include <climits>

#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCurrency.h"

namespace {
using QuenlowSDK::Storage::StorageCurrency;
using QuenlowSDK::Storage::StorageItemData;

std::shared_ptr<StorageItemData> Entry(int32_t id) {
  std::shared_ptr<StorageItemData> entry;
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageCurrency>()->Items().TryGetValue(id, entry);
  return entry;
}
}  // namespace

const ItemModel::ItemConfig* ItemModel::GetConfigById(int32_t id) const {
  const ItemConfig* found = nullptr;
  // A later row of the same id replaces an earlier one.
  for (const auto& row : Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList())
    if (row.Id == id) found = &row;
  return found;
}

int32_t ItemModel::GetNum(int32_t id) const {
  auto entry = Entry(id);
  return entry ? entry->Count() : 0;
}

int32_t ItemModel::GetItemMax(int32_t id) const {
  const ItemConfig* cfg = GetConfigById(id);
  if (!cfg) {
    CommonUtils::LogError(TextFormat::Format("Get item max failed! Cause item cfg {0} not exist!", id), true);
    return 0;
  }
  if (cfg->Max == 0) return INT_MAX;
  int64_t sum = 0;
  for (const auto& [key, entry] : QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageCurrency>()->Items()) {
    if (!entry || entry->Count() < 1) continue;
    const ItemConfig* row = GetConfigById(entry->Id());
    if (row && row->Type == static_cast<int32_t>(ItemType::AddMaxLimit) && row->Param.size() >= 2 && row->Param[0] == id)
      sum += int64_t{entry->Count()} * row->Param[1];
  }
  if (id == 50002)
    for (const auto& [key, value] : _tmEnergyDic) {
      if (value < 0) {
        CommonUtils::LogWarning(TextFormat::Format("Add energy max {0} by {1}, Please check it.", value, key));
        continue;
      }
      sum += value;
    }
  return static_cast<int32_t>(std::min<int64_t>(sum + cfg->Max, INT_MAX));
}

uint64_t ItemModel::GetTimestamp(int32_t id) const {
  auto entry = Entry(id);
  return entry ? entry->Timestamp() : 0;
}

uint64_t ItemModel::GetCountdown(int32_t id) const {
  uint64_t end = GetTimestamp(id);
  // The server clock is the device's UTC clock until the server's time offset is kept.
  auto now = static_cast<uint64_t>(std::max<int64_t>(CommonUtils::GetUTCTime(), 0));
  return end > now ? end - now : 0;
}

bool ItemModel::IsItemType(int32_t id, ItemType type) const {
  const ItemConfig* cfg = GetConfigById(id);
  if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration) && !cfg->Param.empty())
    cfg = GetConfigById(cfg->Param[0]);
  if (!cfg) {
    CommonUtils::LogError(
        TextFormat::Format("ItemModel IsItemType, cfg == null, id={0}, _type={1}", id, static_cast<int32_t>(type)), true);
    return false;
  }
  return cfg->Type == static_cast<int32_t>(type);
}

void ItemModel::SetTMTicketMax(const std::string& key, int32_t value) {
  if (value < 0) {
    CommonUtils::LogWarning(TextFormat::Format("add energy max {0} by {1}", value, key));
    value = 0;
  }
  _tmEnergyDic[key] = value;
  Framework::EventDispatcher::Instance()->DispatchEvent(
      std::make_shared<Framework::ItemMaxUpdateEvent>(50002, GetItemMax(50002)));
}
