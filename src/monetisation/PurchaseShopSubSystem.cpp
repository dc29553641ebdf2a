// The endless shop's cycles, lists and items.
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/ProductGranters.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StoragePurchaseShop;

namespace {

// Runs the endless shop as a small state machine kept in the storage record: two day numbers tell
// whether a cycle runs or pauses, and the chain, list and step positions tell what is taken next.
// IsTimeRewamingStart and GetRemainTimeStr advance that state when asked, so calls that look like
// queries also write. EndlessShopRewardOnCurrentList checks the step, takes the price, moves the
// progress and calls Grant, which adds the rewards, saves and shows them. RegisterGranter leads
// store purchases into the same path. Grant and the timer share rewardPanel, so a cycle that ends
// can close an open rewards window.
constexpr int64_t kDayMs = 86400000;

// A function-local static is built on first use, so the screens can be served at any point of
// start-up.
PurchaseShopSubSystem::Screens& Served() {
  static PurchaseShopSubSystem::Screens screens;
  return screens;
}

// Bounding the day keeps the later multiplication by kDayMs far inside 64 bits, whatever day or
// duration was stored. Day 40000 counts as 36524.
int64_t ClampDay(int64_t day) {
  if (day > PurchaseShopSubSystem::kMaxDay) {
    CommonUtils::LogWarning(TextFormat::Format("endless shop: day {0} counts as {1}", day, PurchaseShopSubSystem::kMaxDay));
    return PurchaseShopSubSystem::kMaxDay;
  }
  if (day < 0) {
    CommonUtils::LogWarning(TextFormat::Format("endless shop: day {0} counts as 0", day));
    return 0;
  }
  return day;
}

// A day of the shop's later than today (the clock was set back) becomes today: the time set back counts as
// none passed, and neither the cycle nor the pause then lasts longer than its full length.
void NoDayAfter(StoragePurchaseShop& d, int64_t today) {
  // With today 20000 and a stored open day 20005, the open day becomes 20000; otherwise the cycle
  // would run five days too long.
  if (d.CurOpenTime() > today) d.SetCurOpenTime(today);
  if (d.LastEndTime() > today) d.SetLastEndTime(today);
}

}  // namespace

void PurchaseShopSubSystem::Serve(Screens screens) { Served() = std::move(screens); }
PurchaseShopSubSystem::Screens PurchaseShopSubSystem::Current() { return Served(); }

void PurchaseShopSubSystem::Init() {
  // A repeated call must not clear rewardPanel while a rewards window is open.
  if (inited) return;
  inited = true;
  rewardPanel = false;
}

// Points into the storage record itself, so setters called through it change the stored state. It
// is null until the storage manager exists, and callers test for that.
StoragePurchaseShop* PurchaseShopSubSystem::Data() const {
  if (!StorageManager::HasInstance()) return nullptr;
  return &StorageManager::Instance()->GetStorage<StorageMain>()->PurchaseShopData();
}

std::shared_ptr<const Quenlow::StrategyGlobalJson> PurchaseShopSubSystem::Global() {
  return Quenlow::StrategyDataConfigManager::Instance()->GlobalData;
}

int64_t PurchaseShopSubSystem::Today() { return formatOpenTime(CommonUtils::GetCurTime() / 1000); }

int64_t PurchaseShopSubSystem::TimeStampToDateTime(int64_t day) { return ClampDay(day) * kDayMs; }

// Plain division would round -1 second to day 0; this gives -((1 + 86399) / 86400) = -1. Likewise
// -86400 gives -1 and -86401 gives -2.
int64_t PurchaseShopSubSystem::formatOpenTime(int64_t seconds) {
  // Whole days, rounding toward the past before 1970 as well.
  return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

// Leaves the two day numbers and the sold-out flag to the caller. A chain id of 0 makes
// GetCurChainID choose the chain afresh from the global row.
void PurchaseShopSubSystem::ResetProgress(StoragePurchaseShop& d) {
  d.SetIsClickShopEntrance(false);
  d.SetCurShopListIndex(0);
  d.SetCurShopDiscountID(0);
  d.SetCurShopChainID(0);
}

bool PurchaseShopSubSystem::IsShopCanOpen() const {
  auto global = Global();
  if (!global) return false;
  if (!StorageManager::HasInstance()) return false;
  // The passed match-3 levels, as the level session counts them.
  const auto* m3 = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  return m3 && m3->PlayedLevelCount() >= global->EndlessShopUnlockLevel;
}

bool PurchaseShopSubSystem::IsShowEntrance() {
  // The cycle check runs before the sold-out test because it clears that flag when a new cycle
  // opens. While the shop is locked it is not run, so the stored cycle does not move.
  if (!IsShopCanOpen() || !IsTimeRewamingStart()) return false;
  return !IsAllRewardGot();
}

bool PurchaseShopSubSystem::IsTimeRewamingStart() {
  auto* d = Data();
  auto global = Global();
  if (!d || !global) return false;
  const int64_t now = CommonUtils::GetCurTime();
  const int64_t today = Today();
  NoDayAfter(*d, today);
  // A last end day of 0 means that no pause is running; any other value is the day the pause
  // began.
  if (d->LastEndTime() == 0) {
    // A cycle not started yet starts on the day its time is first asked for.
    if (d->CurOpenTime() <= 0) return true;
    // Opened on day 20000 with a duration of 3, the cycle lasts until the start of day 20003, so
    // it covers days 20000, 20001 and 20002.
    if (TimeStampToDateTime(d->CurOpenTime() + global->EndlessShopDuration) >= now) return true;
    // The pause counts from the day the end is noticed, not from the day it was due. A cycle due
    // to end on day 20003 but first checked on day 20010 reopens, with a skip of 2, on day 20012.
    d->SetLastEndTime(today);
    d->SetCurOpenTime(0);
    ResetProgress(*d);
    d->SetIsSellOut(false);
    return false;
  }
  const int64_t next = TimeStampToDateTime(d->LastEndTime() + global->EndlessShopSkip);
  CommonUtils::Log(TextFormat::Format("endless shop opens again at day {0}", d->LastEndTime() + global->EndlessShopSkip));
  if (next > now) return false;
  // An open day of 0 marks a cycle that was ended, so this test has to come before the open day is
  // set to today below.
  if (d->CurOpenTime() == 0) ResetProgress(*d);
  d->SetIsSellOut(false);
  d->SetLastEndTime(0);
  d->SetCurOpenTime(today);
  return true;
}

std::string PurchaseShopSubSystem::GetRemainTimeStr() {
  auto* d = Data();
  auto global = Global();
  if (!d || !global) return "";
  const int64_t now = CommonUtils::GetCurTime();
  const int64_t today = Today();
  NoDayAfter(*d, today);
  // With no open day stored, asking for the remaining time records today as the opening day.
  if (d->CurOpenTime() == 0) d->SetCurOpenTime(today);
  const int64_t remain = TimeStampToDateTime(d->CurOpenTime() + global->EndlessShopDuration) - now;
  if (remain > 0) {
    const int64_t seconds = remain / 1000;
    // For 90061 seconds this gives "1d 1h"; for 86399 seconds the line below gives "23:59:59". The
    // last second of a cycle shows as "00:00:00" while the shop is still open.
    if (seconds >= 86400) return TextFormat::Format("{0}d {1}h", seconds / 86400, (seconds / 3600) % 24);
    return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  }
  CommonUtils::Log("endless shop cycle is over");
  if (rewardPanel) {
    // Cleared before the screen is called, so the window is asked to close once even if closing it
    // leads back here.
    rewardPanel = false;
    if (Served().closeReward) Served().closeReward();
  }
  // The list and step positions stay as they are; IsTimeRewamingStart resets them when the pause
  // is over, told by the open day of 0.
  d->SetLastEndTime(today);
  d->SetCurOpenTime(0);
  return "";
}

int32_t PurchaseShopSubSystem::GetCurChainID() {
  auto* d = Data();
  if (!d) return 0;
  // The chosen chain is stored, so a changed global row does not switch the chain in the middle of
  // a cycle. Without a global row 0 is stored, and the next call tries again.
  if (d->CurShopChainID() < 1) {
    auto global = Global();
    d->SetCurShopChainID(global ? global->EndlessShopChain : 0);
  }
  return d->CurShopChainID();
}

std::vector<int32_t> PurchaseShopSubSystem::GetCurChainList() {
  auto chain = Quenlow::StrategyDataConfigManager::Instance()->GetEndlessShopChainData(GetCurChainID());
  return chain ? chain->chain : std::vector<int32_t>();
}

// A negative stored index counts as 0, because callers cast the result to an unsigned size.
int32_t PurchaseShopSubSystem::GetCurChainShopIndex() const { return std::max(CurShopListIndex(), 0); }

std::shared_ptr<const EndlessShopListJson> PurchaseShopSubSystem::GetCurShopListData() {
  auto chain = GetCurChainList();
  // Must come before the subtraction below, which would wrap around for an empty chain.
  if (chain.empty()) return nullptr;
  // In a chain of three lists, index 3 gives position 2, the last list.
  const size_t at = std::min(static_cast<size_t>(GetCurChainShopIndex()), chain.size() - 1);
  return Quenlow::StrategyDataConfigManager::Instance()->GetEndlessShopListData(chain[at]);
}

std::optional<EndlessShopDiscountJson> PurchaseShopSubSystem::GetShopItemPurchaseInfo(int32_t i) {
  auto list = GetCurShopListData();
  // The negative test stands before the cast, which would turn -1 into a huge position.
  if (!list || i < 0 || static_cast<size_t>(i) >= list->list.size()) return std::nullopt;
  return GetShopDicountDataByID(list->list[static_cast<size_t>(i)]);
}

std::vector<ResData> PurchaseShopSubSystem::RewardsOf(const EndlessShopDiscountJson& step) const {
  std::vector<ResData> out;
  // A bonus id the main table lacks is skipped, so the result can be shorter than the step's list
  // and the positions of the two need not match.
  for (int32_t bonusId : step.rewards)
    if (const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(bonusId)) out.push_back(bonus->ToResData());
  return out;
}

std::vector<ResData> PurchaseShopSubSystem::GetCurResDatas(int32_t i) {
  auto step = GetShopItemPurchaseInfo(i);
  return step ? RewardsOf(*step) : std::vector<ResData>();
}

bool PurchaseShopSubSystem::IsBgPurple(int32_t i) {
  auto list = GetCurShopListData();
  // The colour list is bounded by its own length, so an item without a colour entry is simply not
  // purple.
  return list && i >= 0 && static_cast<size_t>(i) < list->colorlist.size() && list->colorlist[static_cast<size_t>(i)] == 1;
}

std::optional<EndlessShopDiscountJson> PurchaseShopSubSystem::GetShopDicountDataByID(int32_t id) const {
  return Quenlow::StrategyDataConfigManager::Instance()->GetEndlessShopDiscountData(id);
}

std::vector<int32_t> PurchaseShopSubSystem::GetRewardsInGift(int32_t id) const {
  auto step = GetShopDicountDataByID(id);
  return step ? step->rewards : std::vector<int32_t>();
}

std::optional<std::vector<ResData>> PurchaseShopSubSystem::GetNextEndlessShopListRewards() {
  auto chain = GetCurChainList();
  const size_t next = static_cast<size_t>(GetCurChainShopIndex()) + 1;
  if (next >= chain.size()) return std::nullopt;
  auto list = Quenlow::StrategyDataConfigManager::Instance()->GetEndlessShopListData(chain[next]);
  std::vector<ResData> out;
  // An empty vector means that a next list is named but has no row, unlike none, which means the
  // chain ends here.
  if (!list) return out;
  for (int32_t stepId : list->list)
    if (auto step = GetShopDicountDataByID(stepId)) {
      auto rewards = RewardsOf(*step);
      out.insert(out.end(), rewards.begin(), rewards.end());
    }
  return out;
}

std::optional<std::unordered_map<int32_t, int32_t>> PurchaseShopSubSystem::GetNextListRewards() {
  if (static_cast<size_t>(GetCurChainShopIndex()) + 1 >= GetCurChainList().size()) {
    CommonUtils::LogWarning("endless shop: the current list is the last; there are no next rewards");
    return std::nullopt;
  }
  return std::unordered_map<int32_t, int32_t>{};
}

bool PurchaseShopSubSystem::EndlessShopRewardOnCurrentList(GiftBuyType buyType, std::function<void(bool)> callback,
                                                           int32_t paidStepId) {
  auto* d = Data();
  auto list = GetCurShopListData();
  const int32_t at = CurShopDiscountID();
  std::optional<EndlessShopDiscountJson> step;
  // The stored step "ID" is a position in the current list, not a discount id; the id is read from
  // the list at that position.
  if (d && list && at >= 0 && static_cast<size_t>(at) < list->list.size())
    step = GetShopDicountDataByID(list->list[static_cast<size_t>(at)]);
  // A paid step that is still the current one goes on below like any other and moves the progress.
  if (paidStepId > 0 && (!step || step->id != paidStepId)) {
    // Paid for: what the player bought is given even though the shop has moved on.
    auto paid = GetShopDicountDataByID(paidStepId);
    if (!d || !paid) return false;
    CommonUtils::Log(TextFormat::Format("endless shop: paid item {0} is no longer current; granting it", paidStepId));
    // Passes false for finished, since the positions stay untouched and no list was completed by
    // this grant.
    Grant(*paid, buyType, false, std::move(callback));
    return true;
  }
  if (!d || !step) {
    CommonUtils::LogError(TextFormat::Format("endless shop: no item {0} to take", at));
    return false;
  }
  // Keeps a caller from taking a diamond or money step as if it were free: the step's own type
  // must match before anything is spent or moved.
  if (static_cast<GiftBuyType>(step->type) != buyType) {
    CommonUtils::LogError(TextFormat::Format("endless shop: item {0} is not taken by buy type {1}", step->id,
                                             static_cast<int32_t>(buyType)));
    return false;
  }
  // The price is taken before anything is given.
  if (buyType == GiftBuyType::Coin &&
      !DiamondModel::Instance()->CostDiamond(step->cost, ItemChangeReason::Endlessshop, true, std::to_string(step->id)))
    return false;

  bool finished = false;
  // Moved before Grant, because Grant saves. Moved afterwards, the step could be missing from that
  // save and be taken again after a restart.
  d->SetCurShopDiscountID(at + 1);
  if (static_cast<size_t>(at + 1) >= list->list.size()) {
    d->SetCurShopListIndex(d->CurShopListIndex() + 1);
    d->SetCurShopDiscountID(0);
    finished = true;
    // In a chain of two lists, finishing the first moves the index from 0 to 1 and the shop goes
    // on; finishing the second moves it to 2, which sells the shop out and starts the pause.
    if (static_cast<size_t>(d->CurShopListIndex()) >= GetCurChainList().size()) {
      d->SetIsSellOut(true);
      d->SetLastEndTime(Today());
      d->SetCurOpenTime(0);
      // Comes after the chain length was read, since it clears the chain id. The sold-out flag set
      // above survives it.
      ResetProgress(*d);
    }
  }
  Grant(*step, buyType, finished, std::move(callback));
  return true;
}

void PurchaseShopSubSystem::Grant(const EndlessShopDiscountJson& step, GiftBuyType buyType, bool finished,
                                  std::function<void(bool)> callback) {
  const std::vector<ResData> rewards = RewardsOf(step);
  const auto reason = static_cast<int32_t>(ItemChangeReason::Endlessshop);
  for (ResData r : rewards)
    UserData::Instance()->AddRes(static_cast<ResourceId>(r.id), r.num.Num(), reason, std::to_string(step.id));
  // A separate pass after the first loop, so each reported balance is read once all rewards of the
  // step have been added.
  if (buyType == GiftBuyType::Money)
    for (ResData r : rewards)
      QLBI::ItemChangeBI(r.id, UserData::Instance()->GetRes(static_cast<ResourceId>(r.id)), r.num.Num(),
                         static_cast<int32_t>(ItemChangeReason::Iap));
  // The price, the rewards and the step forward are one commit, on disk before the window shows them.
  if (StorageManager::Instance()->Inited() && StorageManager::Instance()->SaveToLocal())
    StorageManager::Instance()->WaitForSaves();

  auto done = [this, finished, callback = std::move(callback)] {
    // Cleared before the callback, which may take the next step and open a new rewards window;
    // clearing it afterwards would hide that window from the timer.
    rewardPanel = false;
    if (callback) callback(finished);
  };
  if (!Served().showReward) {
    done();
    return;
  }
  // Set before the screen is called, because a screen may run its close handler at once; set
  // afterwards, the flag would stay on with no window open.
  rewardPanel = true;
  Served().showReward(rewards, std::move(done));
}

void PurchaseShopSubSystem::RegisterGranter() {
  // The step a money row of catalogue id `rowId` pays for: the current one first.
  auto stepOf = [](int32_t rowId) -> std::optional<EndlessShopDiscountJson> {
    // The `cost` of a money step is the catalogue id of its purchase row, whereas a diamond step's
    // `cost` is an amount. The type test keeps a diamond price of 12 from matching row 12.
    const auto money = [rowId](const EndlessShopDiscountJson& step) {
      return static_cast<GiftBuyType>(step.type) == GiftBuyType::Money && step.cost == rowId;
    };
    auto* self = PurchaseShopSubSystem::Instance();
    if (self->Data()) {
      // Several steps may name the same purchase row, so the current one is tried before the whole
      // table; otherwise an earlier step could be granted and the progress would not move.
      auto list = self->GetCurShopListData();
      const int32_t at = self->CurShopDiscountID();
      if (list && at >= 0 && static_cast<size_t>(at) < list->list.size())
        if (auto current = self->GetShopDicountDataByID(list->list[static_cast<size_t>(at)]); current && money(*current))
          return current;
    }
    // Reached when the current step does not match, for example because the cycle ended during
    // payment.
    for (const auto& [id, step] : Quenlow::StrategyDataConfigManager::Instance()->EndlessShopDiscounts())
      if (step && money(*step)) return *step;
    return std::nullopt;
  };
  ProductGranters::RegisterRowGranter(
      "endless shop",
      {[stepOf](const ::PurchaseItem& item) { return stepOf(item.id).has_value(); },
       [stepOf](const ::PurchaseItem& item, const std::string&) {
         auto* self = PurchaseShopSubSystem::Instance();
         ProductGranters::RowGrant out;
         // Looked up again at grant time, since the shop may have moved on since the row was
         // recognised. If no step is found, the waiting callback is left in place for a later
         // purchase.
         auto step = stepOf(item.id);
         // The shop grants, commits and shows the step itself.
         if (!step || !self->EndlessShopRewardOnCurrentList(GiftBuyType::Money, std::exchange(self->paidCallback, nullptr),
                                                            step->id))
           out.refused = "the endless shop has no step of this price to give";
         return out;
       }});
}

// Without storage this answers false, the same as a shop that still has items.
bool PurchaseShopSubSystem::IsAllRewardGot() const {
  auto* d = Data();
  return d && d->IsSellOut();
}

// Clears only the sold-out flag; the days and the positions stay as they are.
void PurchaseShopSubSystem::SetStart() {
  if (auto* d = Data()) d->SetIsSellOut(false);
}

// Without storage this gives 0, which is also the first position, so code that takes a step has to
// test Data() separately.
int32_t PurchaseShopSubSystem::CurShopListIndex() const {
  auto* d = Data();
  return d ? d->CurShopListIndex() : 0;
}

int32_t PurchaseShopSubSystem::CurShopDiscountID() const {
  auto* d = Data();
  return d ? d->CurShopDiscountID() : 0;
}

bool PurchaseShopSubSystem::IsClickShopEntrance() const {
  auto* d = Data();
  return d && d->IsClickShopEntrance();
}

void PurchaseShopSubSystem::SetIsClickShopEntrance(bool clicked) {
  // Without storage the click is dropped silently.
  if (auto* d = Data()) d->SetIsClickShopEntrance(clicked);
}
