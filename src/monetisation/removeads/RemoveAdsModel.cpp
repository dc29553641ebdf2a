// The remove-ads offer's rules.
#include "monetisation/removeads/RemoveAdsModel.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "engine/core/Installed.h"
#include "framework/utils/CommonUtilsTime.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"

using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageRemoveAds;
namespace Ad = Quenlow::ConfigHub::Ad;

namespace RemoveAds {

namespace {

constexpr uint64_t kDayMs = 86'400'000;

// HasInstance is asked first, so the check can run before the storage manager exists.
bool SaveLoaded() { return Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->Inited(); }

// A negative time is raised to 0 before the cast, which would otherwise turn it into a huge
// unsigned value.
uint64_t ServerTimeMs() { return static_cast<uint64_t>(std::max<int64_t>(CommonUtils::GetUTCTime(), 0)); }

}  // namespace

// A bought remove-ads product is granted here alone, however the purchase reached the store.
void Model::RegisterGranter() {
  // The lambda looks the model up when a purchase is granted, not when it is registered.
  PurchaseSubSystem::RegisterProductGranter(PurchaseSubSystem::eProductType::RevemoAds,
                                            [](const ::PurchaseItem& item) { Model::Instance()->OnPurchase(item); });
}

// One set of views shared by the whole model. Each function in it may be empty, so it is tested
// before it is called.
Model::Views& Model::Served() {
  static engine::Installed<Views> views;
  return views.Get();
}

// Null until the save is loaded; otherwise it points into the save, and the setters change the
// stored record.
StorageRemoveAds* Model::Record() {
  if (!SaveLoaded()) return nullptr;
  return &StorageManager::Instance()->GetStorage<StorageMain>()->RemoveAds();
}

void Model::Init() {
  if (Served().registerEntrances) Served().registerEntrances();
}

// Only the first mapping row counts; without one the player belongs to group 100.
int32_t Model::GetUserGroup() {
  const auto& mapping = Ad::AdConfigManager::Instance()->GetConfig<Ad::Mapping>(CacheOperate::None, -1);
  return mapping.empty() ? kDefaultGroup : mapping.front().RemoveAdGroup;
}

Ad::RemoveAd Model::GetConfig() {
  const int32_t group = GetUserGroup();
  const auto& rows = Ad::AdConfigManager::Instance()->GetConfig<Ad::RemoveAd>(CacheOperate::None, -1);
  for (const auto& row : rows)
    if (row.GroupId == group) return row;
  if (rows.empty()) {
    // An ad table that did not read has said so; without rows the offer stays locked.
    Ad::RemoveAd locked;
    // A main level below INT32_MAX fails the `>=` test in IsUnlock, so CanShow stays false.
    locked.TmUnlockLevel = INT32_MAX;
    return locked;
  }
  DebugUtil::LogError("RemoveAds: no RemoveAd row for group {0}, the first row is used", group);
  return rows.front();
}

bool Model::IsUnlock() {
  if (!SaveLoaded()) return false;
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->MainLevel() >= TMUnlockLevel();
}

// Also false while the save is not loaded, so a false here does not prove that nothing was bought.
// CanShow is still false then, because IsUnlock refuses as well.
bool Model::IsRemoveAds() {
  if (!SaveLoaded()) return false;
  auto* main = StorageManager::Instance()->GetStorage<StorageMain>();
  return main->RemoveAds().IsBuy() || main->RemoveAd();
}

bool Model::CheckTMAutoOpen() {
  if (!CanShow()) return false;
  // Needs no null test: CanShow is true only when IsUnlock has found the save loaded.
  auto* record = Record();
  const auto cfg = GetConfig();
  const uint64_t last = record->TmLastPopTime();
  const uint64_t now = ServerTimeMs();
  const uint64_t lastDay = last / kDayMs, today = now / kDayMs;
  // A clock set back behind the last pop-up counts as no time passed.
  const int64_t elapsed = now > last ? static_cast<int64_t>((now - last) / 1000) : 0;
  DebugUtil::Log("RemoveAds auto pop-up: last day {0}, today {1}, elapsed {2} s, interval {3} s", lastDay, today,
                 elapsed, cfg.ShowInterval);
  // The interval also holds across midnight. With 3600 s, a pop-up at 23:50 blocks one at 00:10,
  // since only 1200 s have passed, and exactly 3600 s is still refused.
  if (elapsed <= cfg.ShowInterval) return false;
  // With a limit of 3, the first pop-up of a day sets the count to 1, the next two raise it to 3,
  // and a fourth is refused.
  if (lastDay == today) {
    if (record->TmDayPopNum() >= cfg.LimitPerDay) return false;
    record->SetTmDayPopNum(record->TmDayPopNum() + 1);
  } else {
    record->SetTmDayPopNum(1);
  }
  // The time and count are written before the window is asked for, so they stand even when
  // openWindow answers false.
  record->SetTmLastPopTime(now);
  return Served().openWindow && Served().openWindow(1);
}

// Searches by gift id, the key the ad configuration uses, while FindBase searches by shop id, the
// key a purchase carries. Both return a copy of the first matching row.
std::optional<ShopInfo> Model::FindBaseByGiftId(int32_t id) {
  for (const auto& row : Quenlow::Config::RemoveAds::RemoveAdsConfigManager::Instance()->BaseList())
    if (row.NoadGiftID == id) return row;
  return std::nullopt;
}

std::optional<ShopInfo> Model::FindBase(int32_t shopId) {
  for (const auto& row : Quenlow::Config::RemoveAds::RemoveAdsConfigManager::Instance()->BaseList())
    if (row.ShopId == shopId) return row;
  return std::nullopt;
}

// The order of the configured gift ids sets the offer index that ShopIdOf and Buy take. An id
// without a row is skipped and later ones move up: of ids 1, 2, 3 with no row for 2, id 3 gets
// index 1.
std::vector<ShopInfo> Model::GetTmShopInfoList() {
  std::vector<ShopInfo> list;
  for (int32_t id : GetConfig().TmRemoveAdsGiftId)
    if (auto row = FindBaseByGiftId(id)) list.push_back(*row);
  if (list.empty()) DebugUtil::LogError("RemoveAds: the offer list is empty, check the noad table");
  return list;
}

// The negative test must precede the cast to size_t, which would turn -1 into a huge index.
std::optional<int32_t> Model::ShopIdOf(int32_t type) {
  auto list = GetTmShopInfoList();
  if (type < 0 || static_cast<size_t>(type) >= list.size()) return std::nullopt;
  return list[static_cast<size_t>(type)].ShopId;
}

void Model::OnPurchase(const ::PurchaseItem& cfg) {
  // The flag is set before the offer is looked up, so ads are removed even when no row matches the
  // purchase.
  if (auto* record = Record()) record->SetIsBuy(true);
  auto row = FindBase(cfg.id);
  if (row && !row->ItemId.empty()) {
    QLBI::ItemChangeReasonArgs reason(ItemChangeReason::TmNoadBuy);
    reason.data1 = std::to_string(row->ShopId);
    if (row->ItemId.size() != row->ItemCnt.size())
      DebugUtil::LogError("RemoveAds: offer {0} lists {1} items and {2} counts; the pairs are granted", row->ShopId,
                          row->ItemId.size(), row->ItemCnt.size());
    // Cutting both lists to the shorter length keeps every id with its count: 3 items and 2 counts
    // grant the first 2 pairs.
    const size_t n = std::min(row->ItemId.size(), row->ItemCnt.size());
    std::vector<int32_t> ids(row->ItemId.begin(), row->ItemId.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<int32_t> counts(row->ItemCnt.begin(), row->ItemCnt.begin() + static_cast<std::ptrdiff_t>(n));
    // Without the item model's change event: the counter counts the items as they land from the offer.
    if (!ItemModel::Instance()->Add(ids, counts, reason, false))
      DebugUtil::LogError("RemoveAds: offer {0}: some items could not be granted", row->ShopId);
  }
  // With no confirmation served, `confirming_` is left alone, so AfterConfirmation does not wait
  // on this purchase.
  if (!Served().confirm) return;
  // Must be set before the call, because the confirmation may be answered at once. Set afterwards,
  // it would stay true and the waiting callbacks would never run.
  confirming_ = true;
  Served().confirm("UI_common_notice", "UI_NoAds_7", [] {
    // The answer can come much later, so the callback holds no pointer to the model and tests that
    // one exists.
    if (auto* model = Framework::SingleInstance<Model>::Peek()) model->ConfirmationAnswered();
  });
}

void Model::AfterConfirmation(std::function<void()> then) {
  if (!then) return;
  if (!confirming_) {
    then();
    return;
  }
  afterConfirmation_.push_back(std::move(then));
}

void Model::ConfirmationAnswered() {
  // Cleared first, so a callback that calls AfterConfirmation again runs its own at once instead
  // of queueing it.
  confirming_ = false;
  // The queue is moved to a local list, so callbacks that start another purchase and queue more
  // work cannot disturb the loop.
  auto waiting = std::move(afterConfirmation_);
  afterConfirmation_.clear();
  for (auto& then : waiting) then();
}

// An index outside the list and a shop id without a purchase item end the same way: an error is
// logged and `done(false)` runs without reaching the store.
void Model::Buy(int32_t type, std::function<void(bool)> done) {
  auto shopId = ShopIdOf(type);
  auto item = shopId ? IapDataConfigManager::Instance()->GetPurchaseItem(*shopId) : std::nullopt;
  if (!item) {
    DebugUtil::LogError("RemoveAds: offer {0} has no purchase item", type);
    if (done) done(false);
    return;
  }
  // Sent when the purchase is started, before the store answers, so it also counts purchases that
  // fail or are cancelled.
  BINoAdBuy("3", std::to_string(*shopId));
  // The grant is this feature's (OnPurchase), not the catalogue row's.
  PurchaseSubSystem::Instance()->PurchaseItem(
      item->product_id, [done = std::move(done)](bool success, const std::string&) {
        if (done) done(success);
      },
      true);
}

void Model::BINoAdShow(const std::string& data1, const std::string& data2) {
  QLBI::SendGameEvent(GameEventType::GameEventNoadShow, data1, data2, "", "");
}

// The click is sent even when the type matches no offer; the shop id field is then empty.
void Model::BINoAdClick(const std::string& data1, int32_t type) {
  auto shopId = ShopIdOf(type);
  QLBI::SendGameEvent(GameEventType::GameEventNoadClick, data1, shopId ? std::to_string(*shopId) : std::string(), "",
                      "");
}

void Model::BINoAdBuy(const std::string& data1, const std::string& data2) {
  QLBI::SendGameEvent(GameEventType::GameEventNoadBuy, data1, data2, "", "");
}

// Changes only the offer's own flag. IsRemoveAds also reads the main record's RemoveAd, so it can
// stay true after this is set to false.
void Model::Debug_SetIsBuy(bool isBuy) {
  if (auto* record = Record()) record->SetIsBuy(isBuy);
}

}  // namespace RemoveAds
