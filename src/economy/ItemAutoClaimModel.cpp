// Timed claims over the saved claim intervals, and the initial item grants.
#include "economy/ItemAutoClaimModel.h"

#include <algorithm>

#include "economy/ItemModel.h"
#include "engine/core/Time.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/account/AccountManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageTarv.h"

namespace {
using QuenlowSDK::Storage::StorageAutoClaimItem;
using QuenlowSDK::Storage::StorageCurrency;

// Grants items on a timer and gives out starting items once. InitCfg picks the rows that claim by
// themselves, and until it has run a pass has nothing to walk. Init makes a first pass for the
// time the game was closed, then Update repeats it about once a second. The saved entry of an item
// holds the moment its current interval began, which OnItemChange resets when the item drops from
// its maximum. ClaimInitItem is independent of the timer and relies on saved flags to avoid
// granting twice.
template <typename T>
T* Record() {
  return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<T>();
}

// A negative time is raised to 0 before the cast; as an unsigned number it would be huge and make
// every claim look due.
uint64_t Now() { return static_cast<uint64_t>(std::max<int64_t>(CommonUtils::GetUTCTime(), 0)); }

std::shared_ptr<StorageAutoClaimItem> Entry(int32_t id) {
  std::shared_ptr<StorageAutoClaimItem> entry;
  Record<StorageCurrency>()->AutoClaimItems().TryGetValue(id, entry);
  return entry;
}

std::shared_ptr<StorageAutoClaimItem> NewEntry(int32_t id, uint64_t timestamp) {
  auto entry = std::make_shared<StorageAutoClaimItem>();
  entry->SetId(id);
  entry->SetTimestamp(timestamp);
  entry->SetIsCD(true);
  Record<StorageCurrency>()->AutoClaimItems().Set(id, entry);
  return entry;
}

void GrantInitial(const Quenlow::Config::Game::ItemConfig& row) {
  ItemModel::Instance()->Add(row.Id, row.InitialNum, QLBI::ItemChangeReasonArgs(ItemChangeReason::CreateProfile), false);
}
}  // namespace

void ItemAutoClaimModel::InitCfg() { InitCfg(ItemModel::Instance()->ItemConfigList()); }

void ItemAutoClaimModel::InitCfg(const std::vector<ItemConfig>& rows) {
  // Cleared first, so loading the table again replaces the rows instead of doubling them.
  autoClaimItemConfigs.clear();
  for (const auto& row : rows)
    if (row.AutoClaim != 0) autoClaimItemConfigs.push_back(row);
}

const ItemAutoClaimModel::ItemConfig* ItemAutoClaimModel::Row(int32_t id) const {
  for (const auto& row : autoClaimItemConfigs)
    if (row.Id == id) return &row;
  return nullptr;
}

void ItemAutoClaimModel::AutoClaimItem() {
  if (!QuenlowSDK::Account::AccountManager::Instance()->HasLogin()) return;
  auto* items = ItemModel::Instance();
  const uint64_t now = Now();
  for (const auto& row : autoClaimItemConfigs) {
    // A full item is passed over with its entry untouched; its interval begins again when
    // OnItemChange sees it leave the maximum.
    if (items->IsNumMax(row.Id)) continue;
    auto entry = Entry(row.Id);
    // An item seen for the first time starts its interval now, so its first claim comes one
    // interval later and not for all the time since 0.
    if (!entry) entry = NewEntry(row.Id, now);
    // The table gives seconds and the timestamps are milliseconds. A negative interval reads as 0.
    const uint64_t interval = static_cast<uint64_t>(std::max(row.AutoClaimInterval, 0)) * 1000;
    uint64_t due = entry->Timestamp() + interval;
    if (now < due) continue;
    ItemModel::ReasonArgs reason;
    if (row.Id == 50002 || row.Id == 301) reason = QLBI::ItemChangeReasonArgs(ItemChangeReason::Time);
    // Makes up missed intervals one by one. With a timestamp of 0, an interval of 60 s and now at
    // 150 s, it claims for 60 and 120, stops because 180 is still ahead, and stores 120, so the 30
    // s already waited count towards the next claim.
    while (!items->IsNumMax(row.Id)) {
      // A refused add (a count below 1) would claim nothing forever: stop at the step reached.
      if (!items->Add(row.Id, row.AutoClaim, reason, true)) break;
      uint64_t next = due + interval;
      // An interval of 0 would never move past now, so it gives one claim per pass instead of
      // filling the item at once.
      if (now < next || interval == 0) break;
      due = next;
    }
    // The claim and its interval are stored in the same frame, so one save holds both.
    entry->SetTimestamp(due);
  }
}

void ItemAutoClaimModel::OnItemChange(Framework::BaseEvent& evt) {
  auto& change = static_cast<Framework::ItemChangeEvent&>(evt);
  if (change.Delta > 0) return;
  if (!Row(change.Id)) return;
  // Count less Delta is the number before the change. With a maximum of 5, a drop from 5 to 4
  // gives 4 + 1 = 5 and restarts the interval; 4 to 3 gives 4 and leaves the running one alone.
  if (int64_t{change.Count} - change.Delta != ItemModel::Instance()->GetItemMax(change.Id)) return;
  auto entry = Entry(change.Id);
  if (!entry) entry = NewEntry(change.Id, 0);
  entry->SetTimestamp(Now());
}

int64_t ItemAutoClaimModel::GetNextClaimCD(int32_t id) {
  auto entry = Entry(id);
  if (!entry) return -1;
  const ItemConfig* row = Row(id);
  // An id outside the auto-claim rows may still have a saved entry, so its interval is looked up
  // in the full item table.
  if (!row) row = ItemModel::Instance()->GetConfigById(id);
  int64_t interval = row ? int64_t{row->AutoClaimInterval} * 1000 : 0;
  // Both times are made signed before subtracting, since an overdue claim has to come out negative
  // and not wrap.
  return static_cast<int64_t>(entry->Timestamp()) + interval - static_cast<int64_t>(Now());
}

int64_t ItemAutoClaimModel::MilisecondsBeforeEnergyFull() {
  auto* items = ItemModel::Instance();
  int64_t missing = int64_t{items->GetItemMax(301)} - items->GetNum(301);
  if (missing <= 0) return 0;
  const ItemConfig* row = Row(301);
  int64_t interval = row ? int64_t{row->AutoClaimInterval} * 1000 : 0;
  // The first missing item needs only the rest of the running interval: with 2 missing, 300000 ms
  // left and an interval of 1200000, the result is 1500000. It counts one item per interval.
  return GetNextClaimCD(301) + interval * (missing - 1);
}

void ItemAutoClaimModel::ClaimInitItem() {
  auto* currency = Record<StorageCurrency>();
  auto& flags = Record<QuenlowSDK::Storage::StorageTarv>()->SpecialFlag();
  const auto rows = ItemModel::Instance()->ItemConfigList();
  // A new profile gets every row with an initial number. The return at the end of this branch and
  // the flag set in it keep the narrower grant below from giving some of them a second time.
  if (!currency->IsInit()) {
    for (const auto& row : rows)
      if (row.InitialNum != 0) GrantInitial(row);
    currency->SetIsInit(true);
    currency->SetResetedStorage(true);
    // A reset item record next to kept flags: the grants are made again and the flags say so.
    flags.Set("TMatchInitItem", "1");
    flags.Set("TMatchEntrance", "0");
    return;
  }
  // A profile initialised earlier but without this flag gets only the rows from 50000 to 50500,
  // both ends included, and only once.
  if (!flags.ContainsKey("TMatchInitItem")) {
    for (const auto& row : rows)
      if (row.InitialNum != 0 && row.Id >= 50000 && row.Id <= 50500) GrantInitial(row);
    flags.Set("TMatchInitItem", "1");
  }
  // Written only while absent, so it records whether the mode was unlocked at this first call; a
  // later unlock does not change it here.
  if (!flags.ContainsKey("TMatchEntrance")) flags.Set("TMatchEntrance", IsTMatchUnlocked && IsTMatchUnlocked() ? "1" : "0");
}

void ItemAutoClaimModel::Init() {
  if (isInit) return;
  // Kept in a member because Release must hand the same listener back to remove it.
  _listener = Framework::EventListener([this](Framework::BaseEvent& e) { OnItemChange(e); });
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::ItemChangeEvent::Type, _listener);
  for (const auto& entry : Record<StorageCurrency>()->AutoClaimItems().Values())
    if (entry) entry->SetIsCD(true);
  AutoClaimItem();
  updateTime = engine::Time::unscaledTime();
  isInit = true;
}

void ItemAutoClaimModel::Release() {
  if (!isInit) return;
  isInit = false;
  Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::ItemChangeEvent::Type, _listener);
}

void ItemAutoClaimModel::Update() {
  if (!isInit) return;
  float t = engine::Time::unscaledTime();
  // The time of the pass becomes the new start, so a long gap leads to one pass, not several;
  // AutoClaimItem itself makes up the intervals missed.
  if (t - updateTime <= updateInterval) return;
  updateTime = t;
  AutoClaimItem();
}
