// The revive gift pack's rules, its purchase and its grant.
#include "triplematch/TMatchReviveModel.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "engine/core/Random.h"
#include "framework/core/EventEnum.h"
#include "framework/utils/CommonUtilsTime.h"
#include "monetisation/ProductGranters.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"

namespace {
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageReviveGiftPack;
using QuenlowSDK::Storage::StorageTMatch;
using Quenlow::Config::TMatch::TMatchConfigManager;

// With no global row this is 0, and CheckDownBuyLevel then acts on the very first refusal.
int32_t LowerAfterRefusals() {
  const auto& globals = TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
  return globals.empty() ? 0 : globals.front().LowerRevivePackNotBuyTime;
}
}  // namespace

// Only reaches for the stored record. The mapping row is not looked up here but on first need,
// through GetReviveCfg.
void TMatchReviveModel::Init() { (void)Storage(); }

StorageReviveGiftPack* TMatchReviveModel::Storage() {
  // The record belongs to the storage manager, which refills it in place on a reload.
  return &StorageManager::Instance()->GetStorage<StorageTMatch>()->ReviveGiftPack();
}

// A negative time is raised to 0 before the cast, since -1 as an unsigned number would be a huge
// time far in the future.
uint64_t TMatchReviveModel::ServerTime() {
  return static_cast<uint64_t>(std::max<int64_t>(CommonUtils::GetUTCTime(), 0));
}

// Takes two steps: the first Mapping row names the player's revive group, or the default group
// stands in, and the ReviveMapping row of that group holds the rules. Once found, the row is not
// looked up again, so a later change of group has no effect while cfgLooked_ stays set.
void TMatchReviveModel::InitReviveCfg() {
  if (cfgLooked_) return;
  auto* levels = TMatchLevelConfigManager::Instance();
  const auto& mapping = levels->GetConfig<TMatchLevelConfigManager::Mapping>(CacheOperate::None, -1);
  int32_t group = mapping.empty() ? kDefaultReviveGroup : mapping.front().ReviveGroup;
  const auto& rows = levels->GetConfig<ReviveMapping>(CacheOperate::None, -1);
  auto it = std::find_if(rows.begin(), rows.end(), [group](const ReviveMapping& r) { return r.ReviveGroup == group; });
  if (it == rows.end()) {
    // Looked up again next time: the module may arrive later.
    DebugUtil::LogWarning("TMatchReviveModel: no ReviveMapping row for revive group {0}", group);
    return;
  }
  // The row is copied, so the pointer GetReviveCfg hands out does not depend on the config table's
  // own list.
  _reviveCfg = *it;
  cfgLooked_ = true;
}

// Null until a mapping row has been found. Each call tries again until then, so callers have to
// test the result.
const TMatchReviveModel::ReviveMapping* TMatchReviveModel::GetReviveCfg() {
  InitReviveCfg();
  return _reviveCfg ? &*_reviveCfg : nullptr;
}

bool TMatchReviveModel::IsUnLock() {
  const auto* cfg = GetReviveCfg();
  return cfg && cfg->IsOpen && TMatchModel::Instance()->GetMainLevel() >= cfg->OpenLevel;
}

// A stored level of 0 means none has been set yet, and the configured first level stands in for
// it. Nothing is written, so asking whether a pack can show leaves the record as it was.
int32_t TMatchReviveModel::ShownLevel() {
  const auto* cfg = GetReviveCfg();
  int32_t level = Storage()->Level();
  return level == 0 && cfg ? cfg->FirstShow : level;
}

bool TMatchReviveModel::CanShow() {
  if (!IsUnLock()) return false;
  const auto* cfg = GetReviveCfg();
  int32_t level = ShownLevel();
  // Levels 1 and 2 have lists of their own, and every other value uses the third. The row cannot
  // be null here, because IsUnLock has already required it.
  const auto& ids = level == 1 ? cfg->Gift1 : level == 2 ? cfg->Gift2 : cfg->Gift3;
  if (ids.empty()) return false;
  uint64_t now = ServerTime(), last = Storage()->LastShowTime();
  // Times are in milliseconds and Cd is in seconds: a Cd of 3600 needs more than 3,600,000 to have
  // passed. The order test comes first because an unsigned subtraction would wrap if the clock
  // were behind the last show. Cd is widened before it is multiplied, as a 32-bit product would
  // overflow from 2,147,484 seconds on; a negative Cd counts as 0.
  return now >= last && now - last > static_cast<uint64_t>(std::max<int64_t>(int64_t{cfg->Cd} * 1000, 0));
}

TMatchReviveType TMatchReviveModel::GetShowRevivePackType() {
  const auto& rows = TMatchConfigManager::Instance()->RevivePriorityList();
  if (rows.empty()) return TMatchReviveType::NoSystem;
  // The order of the first row's list decides: the first kind that can show wins. If the golden
  // pass is listed first but cannot show, or nothing has set PassReviveCanShow, the gift pack gets
  // its turn. Unknown kinds are passed over.
  for (int32_t kind : rows.front().Priority) {
    if (kind == static_cast<int32_t>(TMatchReviveType::GoldenPass) && PassReviveCanShow && PassReviveCanShow())
      return TMatchReviveType::GoldenPass;
    if (kind == static_cast<int32_t>(TMatchReviveType::ReviveGiftPack) && CanShow())
      return TMatchReviveType::ReviveGiftPack;
  }
  return TMatchReviveType::NoSystem;
}

// Reads the stored level and not ShownLevel, so the level must be stored beforehand; a 0 would
// pick the third list. The cast is needed because Storage is not a const method.
const std::vector<int32_t>& TMatchReviveModel::GetIds(const ReviveMapping& cfg) const {
  int32_t level = const_cast<TMatchReviveModel*>(this)->Storage()->Level();
  return level == 1 ? cfg.Gift1 : level == 2 ? cfg.Gift2 : cfg.Gift3;
}

int32_t TMatchReviveModel::GetCurrentShowGiftPackId() {
  const auto* cfg = GetReviveCfg();
  if (!cfg) return 0;
  auto* storage = Storage();
  // Here the first level is really stored, unlike in ShownLevel, because GetIds reads it from the
  // record next.
  if (storage->Level() == 0) storage->SetLevel(cfg->FirstShow);
  const auto& ids = GetIds(*cfg);
  if (ids.empty()) return 0;
  // Each call draws afresh, so two calls can name different packs; a view should keep the one it
  // got. The index stays in range only as long as Range leaves out its upper bound.
  return ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(ids.size())))];
}

const TMatchReviveModel::ReviveGiftPack* TMatchReviveModel::GetCfg(int32_t id) {
  const auto& rows = TMatchConfigManager::Instance()->ReviveGiftPackList();
  auto it = std::find_if(rows.begin(), rows.end(), [id](const ReviveGiftPack& r) { return r.Id == id; });
  return it == rows.end() ? nullptr : &*it;
}

// An id of 0 stands for no pack, and a pack id without a row also gives null. Like the id, the
// pack is drawn anew on each call.
const TMatchReviveModel::ReviveGiftPack* TMatchReviveModel::GetCurrentShowPack() {
  int32_t id = GetCurrentShowGiftPackId();
  return id ? GetCfg(id) : nullptr;
}

// The first match wins, and buyBundle grants by this lookup. Each pack therefore needs a ShopId of
// its own for the buyer to receive the pack that was shown.
const TMatchReviveModel::ReviveGiftPack* TMatchReviveModel::GetRevivePackByShopId(int32_t shopId) {
  const auto& rows = TMatchConfigManager::Instance()->ReviveGiftPackList();
  auto it = std::find_if(rows.begin(), rows.end(), [shopId](const ReviveGiftPack& r) { return r.ShopId == shopId; });
  return it == rows.end() ? nullptr : &*it;
}

std::string TMatchReviveModel::GetPrice(int32_t shopId) {
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(shopId);
  return item ? PurchaseSubSystem::Instance()->GetLocalizedPriceString(item->product_id, 0) : std::string();
}

// Starts the wait that CanShow measures, so it belongs to the moment a pack is shown.
void TMatchReviveModel::SetShowTime() { Storage()->SetLastShowTime(ServerTime()); }

// The granter works from the catalogue item alone and uses nothing that Purchase stored, so a
// grant does not depend on a view still waiting for it.
void TMatchReviveModel::RegisterGranter() {
  ProductGranters::Register(PurchaseSubSystem::eProductType::TMRevive, [](const ::PurchaseItem& item) {
    return TMatchReviveModel::Instance()->OnPurchase(item);
  });
}

void TMatchReviveModel::Purchase(int32_t shopId, const ReviveGiftPack& currentReviveGiftPack,
                                 std::function<void()> onBuySuccess) {
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(shopId);
  // On this path onBuySuccess is neither stored nor called, so the view hears nothing back.
  if (!item) {
    DebugUtil::LogError("TMatchReviveModel: revive pack {0} names catalogue item {1}, which is missing",
                        currentReviveGiftPack.Id, shopId);
    return;
  }
  // There is room for one pending pack and one callback, so only one purchase can wait for its
  // answer at a time.
  _currentReviveGiftPack = currentReviveGiftPack;
  _onBuySuccess = std::move(onBuySuccess);
  // The purchase grants the pack through OnPurchase, in its own commit; the answer only lets the view go on.
  PurchaseSubSystem::Instance()->PurchaseItem(
      item->product_id,
      [](bool success, const std::string&) {
        auto* self = TMatchReviveModel::Instance();
        // The callback is taken out, and the pending pack cleared, before the callback runs. If it
        // starts another purchase, the new state is not wiped afterwards. It is dropped unheard
        // when the purchase fails or isInPurchase is no longer set.
        auto done = std::exchange(self->_onBuySuccess, nullptr);
        self->_currentReviveGiftPack.reset();
        if (success && done && self->isInPurchase) done();
      },
      false);
}

std::optional<std::string> TMatchReviveModel::OnPurchase(const IapPurchaseItemJson& shopConfig) {
  return buyBundle(shopConfig, "iap");
}

// An empty result means the pack was granted, and a text gives the reason for a refusal. The
// source name passed in is not used.
std::optional<std::string> TMatchReviveModel::buyBundle(const IapPurchaseItemJson& shopConfig, const std::string&) {
  const ReviveGiftPack* pack = GetRevivePackByShopId(shopConfig.id);
  if (!pack) return "no revive pack row names catalogue item " + std::to_string(shopConfig.id);
  if (pack->ItemIds.size() != pack->ItemNums.size())
    DebugUtil::LogError("TMatchReviveModel: revive pack {0} lists {1} items and {2} counts; the pairs are granted",
                        pack->Id, pack->ItemIds.size(), pack->ItemNums.size());
  // Only complete pairs count: three items with two counts grant the first two items.
  size_t n = std::min(pack->ItemIds.size(), pack->ItemNums.size());
  std::vector<int32_t> ids(pack->ItemIds.begin(), pack->ItemIds.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<int32_t> nums(pack->ItemNums.begin(), pack->ItemNums.begin() + static_cast<std::ptrdiff_t>(n));
  // Checked before anything is given, so that a refused pack grants nothing at all.
  for (int32_t id : ids)
    if (!ItemModel::Instance()->GetConfigById(id))
      return "revive pack " + std::to_string(pack->Id) + " lists unknown item " + std::to_string(id);
  // A failure at this point is only logged. The price level still rises and the purchase still
  // counts as granted, unlike the refusals above.
  if (!ItemModel::Instance()->Add(ids, nums, QLBI::ItemChangeReasonArgs(ItemChangeReason::TmRechargeBuy), false))
    DebugUtil::LogError("TMatchReviveModel: revive pack {0}: some items could not be granted", pack->Id);
  // The bought items and the raised price level land in the purchase's commit.
  BuySuccess();
  return std::nullopt;
}

// Clearing the refusals means that only those since the last purchase count towards a lower level.
void TMatchReviveModel::BuySuccess() {
  auto* storage = Storage();
  storage->SetNotBuyTimes(0);
  storage->SetLastBuyTime(ServerTime());
  CheckUpBuyLevel();
}

void TMatchReviveModel::CheckUpBuyLevel() {
  auto* storage = Storage();
  // Each purchase climbs one step up to level 3 and stays there: 1 becomes 2, 2 becomes 3. A level
  // still at 0 becomes 1.
  if (storage->Level() <= 2) storage->SetLevel(storage->Level() + 1);
}

void TMatchReviveModel::AddNotBuyTimes() {
  auto* storage = Storage();
  storage->SetNotBuyTimes(storage->NotBuyTimes() + 1);
  CheckDownBuyLevel();
}

// With a limit of 3, the third refusal at level 3 stores level 2 and starts the count again. At
// level 1 the level stays, but the count restarts all the same.
void TMatchReviveModel::CheckDownBuyLevel() {
  auto* storage = Storage();
  if (storage->NotBuyTimes() < LowerAfterRefusals()) return;
  if (storage->Level() > 1) storage->SetLevel(storage->Level() - 1);
  storage->SetNotBuyTimes(0);
}

// With the level back at 0, the next pack starts from FirstShow again, and a last show time of 0
// lies far enough back to end the wait. The mapping row already found is kept.
void TMatchReviveModel::Debug_ClearStorage() {
  auto* storage = Storage();
  storage->SetLevel(0);
  storage->SetNotBuyTimes(0);
  storage->SetLastBuyTime(0);
  storage->SetLastShowTime(0);
}
