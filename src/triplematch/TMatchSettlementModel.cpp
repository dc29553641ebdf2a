// A triple-match level's end: continues, lists, stars, retry and lives refill.
#include "triplematch/TMatchSettlementModel.h"

#include <algorithm>
#include <limits>

#include "analytics/QLBI.h"
#include "config/tables/TMChestConfigManager.h"
#include "economy/ItemModel.h"
#include "monetisation/passes/TMBattlePass.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchLevelPreparation.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchPruchaseBoostSystem.h"

namespace {
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using Quenlow::Config::TMatch::TMatchConfigManager;

// Null outside a level, because TMatchSystem::LevelController is null there. The shared pointer
// keeps the data alive for a holder after the level is gone.
std::shared_ptr<TMatchLevelData> Level() {
  auto* controller = TMatchSystem::LevelController;
  return controller ? controller->LevelData() : nullptr;
}
// The level number for change reasons. With no level data at hand it falls back to the player's
// main level, so the text is never empty.
std::string LevelText() {
  auto data = Level();
  return std::to_string(data ? data->level : TMatchModel::Instance()->GetMainLevel());
}
// Called right after a charge has gone through, so the saved state holds the payment before the
// caller hears of success.
void Commit() { StorageManager::Instance()->SaveToLocal(); }
// Only the table's first row counts. Null for an empty table, which both star methods test for.
const Quenlow::Config::TMatch::Global* Globals() {
  const auto& rows = TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
  return rows.empty() ? nullptr : &rows.front();
}
// The pass's points for the entered level lead both result lists while it may still earn them.
void AddPassRow(std::vector<TMatchRewardItemData>& list) {
  auto* pass = TMBattlePass::Model::Instance();
  if (!pass->CanAddPoint()) return;
  const auto row = pass->GetAddRewardData();
  list.push_back({row.atlas, row.icon, row.showNumber, row.count});
}

// An unknown item gives an empty picture name. The list entry is still added with it, so a missing
// item row does not shorten a list.
std::string PicRes(int32_t itemId, bool big = false) {
  const auto* row = ItemModel::Instance()->GetConfigById(itemId);
  return row ? (big ? row->Pic_res_big : row->Pic_res) : std::string();
}
}  // namespace

// The function-local static is built on the first call, so hooks can be assigned through the
// reference however early start-up code runs.
TMatchSettlementModel::WinStreakHooks& TMatchSettlementModel::WinStreak() {
  static WinStreakHooks hooks;
  return hooks;
}

// Accepted rows keep their table order, which GetRevive relies on when it searches from the back.
std::vector<TMatchSettlementModel::Revive> TMatchSettlementModel::CheckReviveRows(const std::vector<Revive>& rows) {
  std::vector<Revive> checked;
  for (const auto& row : rows) {
    // Using a booster the player holds would take it from their stock instead of giving one.
    auto own = std::find_if(row.RewardID.begin(), row.RewardID.end(), TMatchModel::IsHaveResourceId);
    // One such reward refuses the whole row; its other rewards are not offered on their own.
    if (own != row.RewardID.end()) {
      DebugUtil::LogError("tmatch_revive: row {0} rewards item {1}, a resource of the player's own; row refused",
                          row.Id, *own);
      continue;
    }
    checked.push_back(row);
  }
  return checked;
}

// The table's address and row count tell whether the cached list still fits. A rebuild replaces
// the list's contents, so pointers handed out by GetRevive do not outlive it.
const std::vector<TMatchSettlementModel::Revive>& TMatchSettlementModel::ReviveRows() {
  // Checked once per load of the table.
  static const std::vector<Revive>* source = nullptr;
  static size_t sourceSize = 0;
  static std::vector<Revive> checked;
  const auto& rows = TMatchConfigManager::Instance()->ReviveList();
  if (source == &rows && sourceSize == rows.size()) return checked;
  source = &rows;
  sourceSize = rows.size();
  checked = CheckReviveRows(rows);
  return checked;
}

// Searching from the back makes table order decide, so a type's rows must stand in rising `Times`.
// With rows at 0, 1 and 3, a count of 2 finds the row at 1 and a count of 5 the row at 3. Null
// when no row of the type starts that low.
const TMatchSettlementModel::Revive* TMatchSettlementModel::GetRevive(int32_t type, int32_t times) {
  const auto& rows = ReviveRows();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (it->Type == type && it->Times <= times) return &*it;
  return nullptr;
}

int32_t TMatchSettlementModel::RetainPurchaseCnt() {
  return TMatchPruchaseBoostSystem::HasInstance() ? TMatchPruchaseBoostSystem::Instance()->RetainPurchaseCntInSingleLevel
                                                  : 0;
}

TMatchSettlementModel::ContinueResult TMatchSettlementModel::Continue(int32_t reviveType, bool free, Revive* out) {
  const Revive* row = GetRevive(reviveType, RetainPurchaseCnt());
  if (!row) {
    DebugUtil::LogError("TMatchSettlementModel: no revive row of type {0} for {1} continues", reviveType,
                        RetainPurchaseCnt());
    return ContinueResult::Failed;
  }
  // A copy, because `row` points into the cached list; the charge and `out` then work from the
  // same values whatever happens to that list.
  const Revive paid = *row;
  if (!free && paid.ReviveCost > 0) {
    auto* items = ItemModel::Instance();
    // Tested ahead of the charge so that a shortage is reported as NeedCoins, with coins and
    // continue count untouched. A charge refused later is Failed.
    if (!items->IsEnough(kCoin, paid.ReviveCost)) return ContinueResult::NeedCoins;
    QLBI::ItemChangeReasonArgs reason(ItemChangeReason::MatchRetry);
    reason.data1 = LevelText();
    reason.data2 = std::to_string(StorageManager::Instance()->GetStorage<StorageTMatch>()->MainLevelFailCnt());
    // Read before the count is raised, so a level's first continue reports 0.
    reason.data3 = std::to_string(RetainPurchaseCnt());
    if (!items->Cost(kCoin, paid.ReviveCost, reason, true)) return ContinueResult::Failed;
    Commit();
  }
  // Reached only once any charge has succeeded. The raised count is what GetRevive gets next time,
  // so it moves the player on to later, possibly dearer rows. A free type 1 continue leaves the
  // next offer as it was.
  bool count = reviveType == 2 || !free;
  if (count && TMatchPruchaseBoostSystem::HasInstance())
    ++TMatchPruchaseBoostSystem::Instance()->RetainPurchaseCntInSingleLevel;
  if (out) *out = paid;
  return ContinueResult::Continued;
}

// Neither charges nor counts; Continue does both and hands out the row to pass here. An id listed
// twice raises two events.
void TMatchSettlementModel::ApplyRevive(const Revive& row) {
  for (int32_t id : row.RewardID) TMatch::Dispatch(std::make_shared<TMatch::GameItemUseEvent>(id));
  if (const auto& add = WinStreak().addReviveCount) add();
}

std::vector<TMatchRewardItemData> TMatchSettlementModel::LossList(const std::map<int32_t, int32_t>& collectItems,
                                                                  int32_t goldenHatterStreak) {
  std::vector<TMatchRewardItemData> list;
  AddPassRow(list);
  list.push_back({"TMatchBoost", PicRes(kStar), false, 0});
  if (ItemModel::Instance()->GetCountdown(kTicket) == 0) list.push_back({"TMatchBoost", PicRes(kTicket, true), true, 1});
  auto* model = TMatchModel::Instance();
  for (const auto& [levelItem, count] : collectItems) {
    if (count < 1) continue;
    const auto* item = model->GetItem(levelItem);
    // A collected item without a booster behind it has no icon to show and is left out.
    if (!item || !item->BoosterId) continue;
    list.push_back({"TMatchBoost", PicRes(item->BoosterId), true, count});
  }
  if (goldenHatterStreak >= 1) {
    // The hat of the stage the streak has reached (the first before any), as the lobby's level button shows it.
    const auto& rows = Quenlow::Config::TMChest::TMChestConfigManager::Instance()->GlodenHatterList();
    const auto* row = model->GetGlodenHatterByTimes(goldenHatterStreak);
    // The row's position in the list, counted from 1, so `row` has to point into this same list.
    // The third row gives 2 + 1 = 3; a fifth row gives 5, which the clamp below brings to 3, the
    // last picture.
    const int64_t stage = row ? row - rows.data() + 1 : 1;
    list.push_back({"TMatchCommon", "ui_main_level_pull_" + std::to_string(std::clamp<int64_t>(stage, 1, 3)), false, 0});
  }
  return list;
}

std::vector<TMatchRewardItemData> TMatchSettlementModel::RewardList(const std::map<int32_t, int32_t>& collectItems) {
  std::vector<TMatchRewardItemData> list;
  AddPassRow(list);
  auto* model = TMatchModel::Instance();
  auto* items = ItemModel::Instance();
  for (const auto& [levelItem, count] : collectItems) {
    if (count < 1) continue;
    const auto* item = model->GetItem(levelItem);
    if (!item || !item->BoosterId) continue;
    list.push_back({items->IsTMatch(item->BoosterId) ? "TMatchBoost" : "TMatchCommon", PicRes(item->BoosterId), true,
                    count});
  }
  return list;
}

// The first rate at or above the percentage wins, so rates must rise. With rates 30, 60, 100 and
// counts 1, 2, 3, 30 s left of 100 gives 1 star and 31 s gives 2. The cap at 100 keeps time beyond
// the level's length inside a last rate of 100.
int32_t TMatchSettlementModel::GetStarCnt(int32_t levelTimes, float lastTimes) {
  const auto* g = Globals();
  if (!g) return 1;
  // In double, time times 100 first: 30 s of 100 is exactly 30 percent.
  double p = levelTimes > 0 ? std::min(double{lastTimes} * 100.0 / levelTimes, 100.0) : 100.0;
  // The shorter list sets the limit, so lists of unequal length are not read past their end.
  size_t n = std::min(g->MatchLevelWinStartRate.size(), g->MatchLevelWinStartCnt.size());
  for (size_t i = 0; i < n; ++i)
    if (g->MatchLevelWinStartRate[i] >= p) return g->MatchLevelWinStartCnt[i];
  return 1;
}

std::vector<TMatchSettlementModel::StarTime> TMatchSettlementModel::StarTimesLeft(int32_t levelTimes) {
  std::vector<StarTime> out;
  const auto* g = Globals();
  if (!g) return out;
  const size_t n = std::min(g->MatchLevelWinStartRate.size(), g->MatchLevelWinStartCnt.size());
  for (size_t i = 0; i < n; ++i) {
    // A count holds above the rate of the count before it.
    const double rate = i == 0 ? 0.0 : g->MatchLevelWinStartRate[i - 1];
    // The cast drops the fraction: a rate of 30 in a 45 s level is 13.5, stored as 13. For whole
    // seconds this agrees with GetStarCnt, as 14 s is about 31 percent.
    out.push_back({g->MatchLevelWinStartCnt[i], static_cast<int64_t>(rate * std::max(levelTimes, 0) / 100.0)});
  }
  return out;
}

// The shortage test comes first so that OutOfLives stays distinct from a failed charge. Unlimited
// tickets skip it, so a player holding none can still retry.
TMatchSettlementModel::RetryResult TMatchSettlementModel::ChargeRetry(uint32_t failReason) {
  auto* items = ItemModel::Instance();
  QLBI::ItemChangeReasonArgs reason(ItemChangeReason::MatchIngame);
  reason.data1 = LevelText();
  reason.data2 = TMatchModel::GetFailReasonDes(static_cast<int32_t>(failReason));
  if (!items->IsUnlimitedItem(kTicket) && items->GetNum(kTicket) < TMatchModel::Instance()->GetTicketNumToStart())
    return RetryResult::OutOfLives;
  if (!TMatchLevelPreparation::ChargeTickets(1, reason)) return RetryResult::Failed;
  Commit();
  return RetryResult::Charged;
}

void TMatchSettlementModel::RaiseTryAgain() { TMatch::Dispatch(kTryAgain); }

void TMatchSettlementModel::BackToLobby(bool isSuccess, uint32_t failReason) {
  auto param = std::make_shared<FsmParamTMatchLobby>();
  // Taken before the exit, since leaving the level clears the controller that Level() reads.
  param->lastMatchLevelData = Level();
  TMatchModel::Instance()->ExitMatchGame(param, isSuccess, static_cast<int32_t>(failReason));
}

// The sums run in 64 bits so that price times count cannot overflow before the range check. With a
// maximum of 5, 2 lives held and a price of 100, the offer is 3 lives for 300 coins. Holding more
// than the maximum gives a negative count and no offer.
TMatchSettlementModel::LivesRefill TMatchSettlementModel::RefillOffer() {
  auto* items = ItemModel::Instance();
  LivesRefill offer;
  int64_t max = items->GetItemMax(kTicket);
  offer.count = max - int64_t{items->GetNum(kTicket)};
  offer.cost = int64_t{items->GetItemPrice(kTicket)} * offer.count;
  // A maximum of the largest int stands for none: there is no "full" to buy up to.
  offer.offered = offer.count > 0 && max < std::numeric_limits<int32_t>::max() && offer.cost >= 0 &&
                  offer.cost <= std::numeric_limits<int32_t>::max();
  return offer;
}

TMatchSettlementModel::RefillResult TMatchSettlementModel::Refill(int64_t* bought) {
  // Worked out afresh, so the amount and cost follow the lives held now, not those when a window
  // was opened.
  LivesRefill offer = RefillOffer();
  if (!offer.offered) {
    DebugUtil::LogWarning("TMatchSettlementModel: no lives refill to buy ({0} lives for {1} coins)", offer.count,
                          offer.cost);
    return RefillResult::Refused;
  }
  auto* items = ItemModel::Instance();
  if (items->GetNum(kCoin) < offer.cost) return RefillResult::NeedCoins;
  QLBI::ItemChangeReasonArgs reason(ItemChangeReason::MatchBuylives);
  reason.data1 = std::to_string(TMatchModel::Instance()->GetMainLevel());
  reason.data2 = TMatchSystem::LevelController ? "LEVELFAILED" : "MAINUI";
  if (!items->BuyWithExchange(kTicket, static_cast<int32_t>(offer.count), reason, reason, true, false))
    return RefillResult::Refused;
  Commit();
  // Written only on success; after any other result the caller's value is unchanged.
  if (bought) *bought = offer.count;
  return RefillResult::Bought;
}
