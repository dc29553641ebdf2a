// Item counts and end times kept in the currency save record.
#include "economy/ItemModel.h"

#include <algorithm>
#include <climits>

#include "config/CommonUtilsReward.h"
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

// Changes item counts and end times in the save record within the limits set by the item table.
// Reads pass through GetData, which filters stored entries, and writes pass through Store. Add and
// Cost check first, then store, then deliver an event, queue a second one if asked, and send
// analytics last, so listeners already see the new state. Rows that extend time act on the item
// they name, and BuyWithExchange joins Cost and Add. Keys above the floor below are serial keys,
// whose entries may carry another item's id.
constexpr int32_t kSerialFloor = 1000000;

int32_t ClampInt(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// base + ms without wrapping past the largest end time.
uint64_t AddMs(uint64_t base, int64_t ms) {
  if (ms < 0) return base > static_cast<uint64_t>(-ms) ? base + ms : 0;
  return UINT64_MAX - base < static_cast<uint64_t>(ms) ? UINT64_MAX : base + ms;
}

// The 128-bit product is exact, so an overflow ends at the nearest 64-bit limit instead of
// wrapping.
int64_t MulClamp(int64_t a, int64_t b) {
  __int128 p = static_cast<__int128>(a) * b;
  return static_cast<int64_t>(std::clamp<__int128>(p, INT64_MIN, INT64_MAX));
}

void Queue(std::shared_ptr<Framework::BaseEvent> evt) { Framework::EventDispatcher::Instance()->DispatchEvent(std::move(evt)); }
// The event is a temporary that ends with this call, so a listener must not keep a reference to
// it; Queue hands over shared ownership instead.
void Deliver(Framework::BaseEvent&& evt) { Framework::EventDispatcher::Instance()->DispatchEventImmediately(evt); }
}  // namespace

StorageCurrency* ItemModel::Data() {
  return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageCurrency>();
}

// A negative clock reads as 0, because the unsigned cast would turn it into a huge time that ends
// every countdown.
uint64_t ItemModel::Now() { return static_cast<uint64_t>(std::max<int64_t>(CommonUtils::GetUTCTime(), 0)); }

void ItemModel::InitCfg() { InitCfg(Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList()); }

void ItemModel::InitCfg(const std::vector<ItemConfig>& rows) {
  _rows = rows;
  // Clearing the maps invalidates every pointer GetConfigById has handed out, so a caller that
  // raises events must copy its row first.
  _itemConfigById.clear();
  _itemConfigByName.clear();
  for (const auto& row : rows) {
    _itemConfigById[row.Id] = row;
    _itemConfigByName[row.Name] = row;
  }
  _cfgBuilt = true;
}

// Readers that come before the loading sequence's table step still see the packaged table.
void ItemModel::EnsureCfg() {
  // The flag marks the table as read, not the size of the maps, so an empty table is not read
  // again on each lookup.
  if (!_cfgBuilt) InitCfg();
}

const std::vector<ItemModel::ItemConfig>& ItemModel::ItemConfigList() {
  EnsureCfg();
  return _rows;
}

const ItemModel::ItemConfig* ItemModel::GetConfigById(int32_t id) {
  EnsureCfg();
  auto it = _itemConfigById.find(id);
  return it == _itemConfigById.end() ? nullptr : &it->second;
}

// Without `create` a refused entry stays in the save untouched and null is returned; with it, a
// fresh entry overwrites the refused one. Key 201 holding id 301 is refused, while key 1000001
// holding id 301 is accepted.
std::shared_ptr<StorageItemData> ItemModel::GetData(int32_t id, bool create) {
  auto& items = Data()->Items();
  std::shared_ptr<StorageItemData> entry;
  items.TryGetValue(id, entry);
  // A serial entry keeps its item's id; any other entry must carry its own key.
  if (entry && (entry->Count() < 0 || (id <= kSerialFloor && entry->Id() != id))) {
    // The insert succeeds once per key, which keeps frequent reads from repeating the warning.
    if (_refused.insert(id).second)
      CommonUtils::LogWarning(TextFormat::Format(
          "ItemModel: stored item {0} (id {1}, count {2}) is out of range; read as none", id, entry->Id(),
          entry->Count()));
    entry.reset();
    if (!create) return nullptr;
  }
  if (!entry && create) {
    entry = std::make_shared<StorageItemData>();
    entry->SetId(id);
    items.Set(id, entry);
    // The key now holds a good entry, so a later bad one under it is reported again.
    _refused.erase(id);
  }
  return entry;
}

int32_t ItemModel::GetNum(int32_t id) {
  auto entry = GetData(id);
  return entry ? entry->Count() : 0;
}

// Example: a row with Max 5, two held AddMaxLimit items whose Param is {id, 10} and one keyed
// raise of 3 give 5 + 20 + 3 = 28. The keyed raises apply to ids 50002 and 301 alone.
int32_t ItemModel::GetItemMax(int32_t id) {
  const ItemConfig* cfg = GetConfigById(id);
  if (!cfg) {
    CommonUtils::LogError(TextFormat::Format("Get item max failed! Cause item cfg {0} not exist!", id), true);
    return 0;
  }
  if (cfg->Max == 0) return INT32_MAX;
  int64_t sum = 0;
  for (int32_t key : Data()->Items().Keys()) {
    auto entry = GetData(key);
    if (!entry || entry->Count() < 1) continue;
    // The row is found by the entry's own id, not by the key, since a serial key has no meaning in
    // the item table.
    const ItemConfig* row = GetConfigById(entry->Id());
    if (row && row->Type == static_cast<int32_t>(ItemType::AddMaxLimit) && row->Param.size() >= 2 && row->Param[0] == id)
      sum = std::clamp<int64_t>(sum + MulClamp(entry->Count(), row->Param[1]), INT32_MIN, INT32_MAX);
  }
  const auto* raises = id == 50002 ? &_tmEnergyDic : id == 301 ? &_energyDic : nullptr;
  if (raises)
    for (const auto& [key, value] : *raises) {
      if (value < 0) {
        CommonUtils::LogWarning(TextFormat::Format("Add energy max {0} by {1}, Please check it.", value, key));
        continue;
      }
      sum += value;
    }
  return ClampInt(sum + cfg->Max);
}

uint64_t ItemModel::GetTimestamp(int32_t id) {
  auto entry = GetData(id);
  return entry ? entry->Timestamp() : 0;
}

// The comparison guards the unsigned subtraction: an end of 5000 at time 8000 gives 0, not a
// wrapped huge number.
uint64_t ItemModel::GetCountdown(int32_t id) {
  uint64_t end = GetTimestamp(id), now = Now();
  return end > now ? end - now : 0;
}

// At the exact end time this is still true while GetCountdown is already 0.
bool ItemModel::IsInDuration(int32_t id) { return GetTimestamp(id) >= Now(); }

// Both fields are overwritten, so a caller changing one must pass the other's current value back
// in.
void ItemModel::Store(int32_t id, int32_t count, uint64_t timestamp) {
  auto entry = GetData(id, true);
  entry->SetCount(count);
  entry->SetTimestamp(timestamp);
}

// With now at 10000, 60 seconds move a running end of 25000 to 85000, and an expired end of 4000
// to 70000. The count is kept, and a missing entry is created.
void ItemModel::AddDuration(int32_t id, int64_t duration, bool dispatchEvent) {
  uint64_t base = IsInDuration(id) ? GetTimestamp(id) : Now();
  uint64_t end = AddMs(base, MulClamp(duration, 1000));
  Store(id, GetNum(id), end);
  // This event carries just the low 32 bits of the end time; the full value travels in the queued
  // event below.
  Deliver(Framework::ItemChangeEvent(id, -1, static_cast<int32_t>(static_cast<uint32_t>(end))));
  if (dispatchEvent) Queue(std::make_shared<Framework::ItemDurationUpdateEvent>(id, end));
}

// For a booster the boost id replaces whatever the caller set; a wrapper row counts as one, but
// its own id is sent.
QLBI::ItemChangeReasonArgs ItemModel::BuildArgs(int32_t id, const ReasonArgs& args) {
  QLBI::ItemChangeReasonArgs bi = args.value_or(QLBI::ItemChangeReasonArgs{});
  if (IsTMatchItem(id)) bi.boostId = static_cast<uint32_t>(id);
  return bi;
}

bool ItemModel::Add(int32_t id, int32_t count, const ReasonArgs& args, bool dispatchEvent, int32_t debugTime) {
  if (count < 1) return false;
  const ItemConfig* cfg = GetConfigById(id);
  if (!cfg) {
    CommonUtils::LogError(TextFormat::Format("Add item failed! Cause item {0} cfg not exist!", id), true);
    return false;
  }
  const ItemConfig row = *cfg;  // the listeners below may rebuild the maps
  QLBI::ItemChangeReasonArgs bi = BuildArgs(id, args);
  if (row.Type == static_cast<int32_t>(ItemType::AddDuration)) {
    if (row.Param.size() < 2) {
      CommonUtils::LogError(TextFormat::Format("Add item failed! Cause item {0} has no duration parameters!", id), true);
      return false;
    }
    // The wrapper item gets no stored count. With Param {302, 1800}, adding 2 extends item 302 by
    // 3600 seconds.
    int32_t target = row.Param[0];
    int64_t seconds = MulClamp(count, row.Param[1]);
    // The remaining time is read before the extension, because analytics receives the old value
    // beside the milliseconds gained.
    uint64_t previous = GetCountdown(target);
    AddDuration(target, seconds, dispatchEvent);
    QLBI::SendItemChangeEvent(id, MulClamp(seconds, 1000), static_cast<int64_t>(std::min<uint64_t>(previous, INT64_MAX)),
                              bi);
    return true;
  }
  // The 64-bit types keep num + count from overflowing when the maximum is the largest int.
  int64_t num = GetNum(id), max = GetItemMax(id);
  if (num >= max) return false;
  // Only the part that fits is added: with 95 held, a maximum of 99 and a count of 10, added is 4
  // and the call still succeeds.
  int32_t added = num + count <= max ? count : static_cast<int32_t>(max - num);
  int32_t stored;
  if (row.LimitTime < 1) {
    stored = static_cast<int32_t>(num + added);
    Store(id, stored, GetTimestamp(id));
  } else {
    // LimitTime is in hours and debugTime in seconds, with -1 meaning no override. The end is
    // counted from now, not from an end still running.
    int64_t ms = debugTime != -1 ? MulClamp(debugTime, 1000) : MulClamp(row.LimitTime, 3600000);
    stored = 1;
    Store(id, stored, AddMs(Now(), ms));
  }
  Deliver(Framework::ItemChangeEvent(id, added, stored));
  if (dispatchEvent) Queue(std::make_shared<Framework::ItemUpdateEvent>(id, added, stored));
  // This comes after Store, so GetItemMax already includes the new raise. It is queued whatever
  // dispatchEvent says.
  if (row.Type == static_cast<int32_t>(ItemType::AddMaxLimit) && !row.Param.empty())
    Queue(std::make_shared<Framework::ItemMaxUpdateEvent>(row.Param[0], GetItemMax(row.Param[0])));
  QLBI::SendItemChangeEvent(id, added, stored, bi);
  return true;
}

bool ItemModel::Add(const std::vector<int32_t>& ids, const std::vector<int32_t>& nums, const ReasonArgs& args,
                    bool dispatchEvent) {
  // Adds made before a failure are not undone, and an empty id list answers true.
  bool all = true;
  for (size_t i = 0; i < ids.size(); ++i) {
    // A short list of counts adds nothing for the ids past its end.
    bool ok = i < nums.size() && Add(ids[i], nums[i], args, dispatchEvent, -1);
    all = all && ok;
  }
  return all;
}

bool ItemModel::Cost(int32_t id, int32_t count, const ReasonArgs& args, bool dispatchEvent,
                     const std::function<void()>&) {
  if (count < 0) return false;
  // While the countdown runs, the count stays as it is and neither events nor analytics are sent.
  if (GetCountdown(id) != 0) return true;
  int32_t num = GetNum(id);
  if (num < count) return false;
  QLBI::ItemChangeReasonArgs bi = BuildArgs(id, args);
  int32_t left = num - count;
  Store(id, left, GetTimestamp(id));
  Deliver(Framework::ItemChangeEvent(id, -count, left));
  if (dispatchEvent) Queue(std::make_shared<Framework::ItemUpdateEvent>(id, -count, left));
  QLBI::SendItemChangeEvent(id, -int64_t{count}, left, bi);
  // A missing reason is only logged; the spending above stands and the call still returns true.
  if (!args) CommonUtils::LogError("No item change reason in cost!", true);
  return true;
}

// A result of 0 can mean a missing row or a price of 0, which BuyWithExchange treats as not for
// sale.
int32_t ItemModel::GetItemPrice(int32_t id) {
  const ItemConfig* cfg = GetConfigById(id);
  if (!cfg) {
    CommonUtils::LogError(TextFormat::Format("Get item price failed! Cause item cfg {0} not exist!", id), true);
    return 0;
  }
  return cfg->Price;
}

bool ItemModel::BuyWithExchange(int32_t id, int32_t count, const ReasonArgs& addArgs, const ReasonArgs& costArgs,
                                bool costEvent, bool addEvent) {
  const ItemConfig* cfg = GetConfigById(id);
  if (!cfg) {
    CommonUtils::LogError(TextFormat::Format("BuyWithExchange failed! Cause item cfg {0} not exist!", id), true);
    return false;
  }
  // The row is copied because listeners called during Cost may rebuild the maps, and the refund
  // still needs its exchange id.
  const ItemConfig row = *cfg;
  if (row.Price == 0) {
    CommonUtils::LogError(TextFormat::Format("BuyWithExchange failed! Cause item {0} not for sale!", id), true);
    return false;
  }
  int64_t total = MulClamp(count, row.Price);
  if (count < 1 || total > INT32_MAX) {
    CommonUtils::LogError(TextFormat::Format("BuyWithExchange failed! Cause count {0} of item {1} is out of range!",
                                             count, id), true);
    return false;
  }
  int32_t price = static_cast<int32_t>(total);
  if (!IsEnough(row.Exchange, price)) {
    CommonUtils::LogError(
        TextFormat::Format("BuyWithExchange failed! Cause id={0} {1} not enough!", row.Exchange, price), true);
    return false;
  }
  // Paying for more than fits would lose the difference: a limited item holds one, others up to the maximum.
  if (row.Type != static_cast<int32_t>(ItemType::AddDuration)) {
    // With 97 held and a maximum of 99, buying 3 is refused, where Add alone would cut the count
    // to 2. Wrapper rows skip this check since they extend time.
    int64_t num = GetNum(id), max = GetItemMax(id);
    int64_t need = row.LimitTime >= 1 ? 1 : count;
    if (num + need > max) {
      CommonUtils::LogError(TextFormat::Format("BuyWithExchange failed! Cause item {0} has no room for {1}!", id, count),
                            true);
      return false;
    }
  }
  QLBI::ItemChangeReasonArgs pay;
  if (costArgs) {
    pay = *costArgs;
  } else {
    pay.reason = ItemChangeReason::BuyItem;
    pay.data1 = std::to_string(id);
    pay.data2 = std::to_string(count);
  }
  if (!Cost(row.Exchange, price, pay, costEvent)) return false;
  if (Add(id, count, addArgs, addEvent, -1)) return true;
  // Nothing was bought: the payment goes back.
  CommonUtils::LogError(TextFormat::Format("BuyWithExchange failed! Cause item {0} could not be added; refunded", id), true);
  Add(row.Exchange, price, pay, costEvent, -1);
  return false;
}

// Each key holds one value, so 5 and then 8 under the same key raise the maximum by 8, not 13.
void ItemModel::SetTMTicketMax(const std::string& key, int32_t value) {
  if (value < 0) {
    CommonUtils::LogWarning(TextFormat::Format("add energy max {0} by {1}", value, key));
    value = 0;
  }
  _tmEnergyDic[key] = value;
  Queue(std::make_shared<Framework::ItemMaxUpdateEvent>(50002, GetItemMax(50002)));
}

// Follows a wrapper one step to its target. Null means no row, a wrapper without parameters, or a
// target without a row.
const ItemModel::ItemConfig* ItemModel::KindRow(int32_t id) {
  const ItemConfig* cfg = GetConfigById(id);
  if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration))
    cfg = cfg->Param.empty() ? nullptr : GetConfigById(cfg->Param[0]);
  return cfg;
}

bool ItemModel::IsItemType(int32_t id, ItemType _type) {
  const ItemConfig* cfg = KindRow(id);
  if (!cfg) {
    CommonUtils::Log(TextFormat::Format("ItemModel IsItemType, cfg == null, id={0}, _type={1}", id,
                                        static_cast<int32_t>(_type)));
    return false;
  }
  return cfg->Type == static_cast<int32_t>(_type);
}

// A missing row answers false without a log line, unlike IsItemType.
bool ItemModel::IsTMatchItem(int32_t id) {
  const ItemConfig* cfg = KindRow(id);
  return cfg && std::find(TMatchBoosterTypes.begin(), TMatchBoosterTypes.end(), static_cast<ItemType>(cfg->Type)) !=
                    TMatchBoosterTypes.end();
}

bool ItemModel::IsTMatchMoney(int32_t id) {
  const ItemConfig* cfg = KindRow(id);
  return cfg && std::find(TMatchMoneyTypes.begin(), TMatchMoneyTypes.end(), static_cast<ItemType>(cfg->Type)) !=
                    TMatchMoneyTypes.end();
}

// Sprites are cached by picture name, so items naming the same picture share the first one loaded,
// and a null result is cached too.
std::shared_ptr<engine::Sprite> ItemModel::GetItemSprite(int32_t itemId, bool isSmall) {
  const ItemConfig* cfg = GetConfigById(itemId);
  if (!cfg) return nullptr;
  const std::string& key = isSmall ? cfg->Pic_res : cfg->Pic_res_big;
  auto it = _itemSprites.find(key);
  if (it == _itemSprites.end()) it = _itemSprites.emplace(key, CommonUtils::GetItemSprite(itemId)).first;
  return it->second;
}

int32_t ItemModel::GenerateSid() { return Data()->NextSid(); }
