// The shared rules of the points passes, built once for each pass's record.
#include "monetisation/passes/BattlePassModel.h"

#include <algorithm>

#include "config/hub/TMatchLevelConfigManager.h"
#include "engine/core/Clock.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/PurchaseSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageBattlePass.h"

namespace BattlePass {

namespace {
using QuenlowSDK::Storage::StorageManager;

// Used by Group() when the mapping table has no row; GetBaseConfig then looks for a base row whose
// Mapping is 100.
constexpr int32_t kDefaultGroup = 100;

// HasInstance is asked first, so Instance() is reached only once the manager exists.
bool SaveReady() { return StorageManager::HasInstance() && StorageManager::Instance()->Inited(); }

template <typename List>
bool Holds(const List& list, int32_t v) {
  return list.Contains(v);
}
}  // namespace

// The entrance type in front tells the passes apart in the log, since they share this code.
template <typename Record>
void BattlePassModel<Record>::Log(const std::string& line) const {
  CommonUtils::Log(std::string(traits.entranceType) + ": " + line);
}

template <typename Record>
void BattlePassModel<Record>::LogError(const std::string& line) const {
  CommonUtils::LogError(std::string(traits.entranceType) + ": " + line);
}

// ---- the run ----

template <typename Record>
std::shared_ptr<Record> BattlePassModel<Record>::GetData() {
  // Creates on demand: a run without a record, or with a null one, gets an empty record stored
  // under its key. Null comes back when the dictionary, activity, run or key is lacking, so
  // callers test the result.
  auto* dict = Data();
  const std::string key = StorageKey();
  if (!dict || !s_activity || !s_activity->HasRun() || key.empty()) return nullptr;
  std::shared_ptr<Record> record;
  if (dict->TryGetValue(key, record) && record) return record;
  record = std::make_shared<Record>();
  dict->Set(key, record);
  return record;
}

// Looks the record up itself instead of through GetData, so that asking does not create one.
template <typename Record>
bool BattlePassModel<Record>::HasJoined() const {
  auto* dict = Data();
  const std::string key = StorageKey();
  std::shared_ptr<Record> record;
  return dict && !key.empty() && dict->TryGetValue(key, record) && record && record->IsJoinGame();
}

// Merges the record under `fromKey` into the current run's: points and box counts add up (120 and
// 80 give 200), claimed levels unite without duplicates, and the bought and joined flags can only
// turn on. With no current run it returns early and the old record stays. A second call finds the
// key gone, so nothing is added twice.
template <typename Record>
void BattlePassModel<Record>::FoldRecord(const std::string& fromKey) {
  auto* dict = Data();
  std::shared_ptr<Record> from;
  if (!dict || fromKey.empty() || fromKey == StorageKey() || !dict->TryGetValue(fromKey, from)) return;
  auto into = GetData();
  if (!into) return;
  if (from) {
    into->SetCollectPoint(into->CollectPoint() + from->CollectPoint());
    for (int32_t level : from->FreeRecord())
      if (!Holds(into->FreeRecord(), level)) into->FreeRecord().Add(level);
    for (int32_t level : from->PayRecord())
      if (!Holds(into->PayRecord(), level)) into->PayRecord().Add(level);
    if (from->IsBuy()) into->SetIsBuy(true);
    if (from->IsJoinGame()) into->SetIsJoinGame(true);
    into->SetLoopRewardCount(into->LoopRewardCount() + from->LoopRewardCount());
    // The points the other run's boxes spent stay spent.
    const Rewards* last = GetNormalMaxRewardConfig();
    // With a last row at 1000, a record of 1300 here means 300 points spent on boxes. Folded into
    // 1200 it gives 1500; folded into 0, which stands for no box yet, max() starts from 1000 and
    // gives 1300.
    if (last && from->CyclicPointRecord() > last->Point)
      into->SetCyclicPointRecord(std::max(into->CyclicPointRecord(), last->Point) + from->CyclicPointRecord() -
                                 last->Point);
    Log(TextFormat::Format("{0} points and {1} claims of {2} moved into {3}", from->CollectPoint(),
                           from->FreeRecord().Count() + from->PayRecord().Count(), fromKey, StorageKey()));
  }
  // Removed after the merge and before the commit, so the save holds the points under one key. A
  // null record skips the merge and is just dropped.
  dict->Remove(fromKey);
  CommitClaim();
}

// ---- life cycle ----

template <typename Record>
bool BattlePassModel<Record>::Init() {
  // A second call returns false and adds no listeners; otherwise one win would count its points
  // twice.
  if (initialised) return false;
  initialised = true;
  auto* bus = Framework::EventDispatcher::Instance();
  // The lambdas hold `this`, so the model must outlive its registration. The listeners are kept in
  // fields because Dispose has to hand the same ones back.
  enterListener = Framework::EventListener([this](Framework::BaseEvent&) { OnGameEnter(); });
  winListener = Framework::EventListener([this](Framework::BaseEvent&) { OnGameWin(); });
  bus->AddEventListener(EnterEvent(), enterListener);
  bus->AddEventListener(WinEvent(), winListener);
  return true;
}

template <typename Record>
void BattlePassModel<Record>::Dispose() {
  if (!initialised) return;
  initialised = false;
  // At shutdown the dispatcher may be gone already, and then there is nothing to unregister from.
  // After Dispose, Init can run again.
  if (Framework::EventDispatcher::HasInstance()) {
    auto* bus = Framework::EventDispatcher::Instance();
    bus->RemoveEventListener(EnterEvent(), enterListener);
    bus->RemoveEventListener(WinEvent(), winListener);
  }
}

// The cap is worked out after the load because it reads the base row. It runs after a refused
// configuration too.
template <typename Record>
void BattlePassModel<Record>::SetupFromServerData(const std::string& configJson) {
  LoadConfig(configJson);
  ChangeExtraEnergyMax();
}

template <typename Record>
bool BattlePassModel<Record>::LoadConfig(const std::string& configJson) {
  // The flag goes down first and comes back up only at the end, so both refusal paths leave it
  // false with no reward rows.
  configValid = false;
  rewardRows.clear();
  try {
    InitTables(configJson);
  } catch (const std::exception& e) {
    LogError(std::string("configuration refused: ") + e.what());
    return false;
  }
  // CheckRows reads `rewardRows`, so they must be rebuilt before it runs.
  RebuildRows();
  if (auto why = CheckRows()) {
    LogError("configuration refused: " + *why);
    rewardRows.clear();
    return false;
  }
  configValid = true;
  return true;
}

// Returns the first reason to refuse the tables, or nullopt. Other methods lean on what it
// ensures: a base row exists, there is at least one reward row, and Points are non-negative and do
// not fall from row to row.
template <typename Record>
std::optional<std::string> BattlePassModel<Record>::CheckRows() const {
  const Base* base = GetBaseConfig();
  if (!base) return TextFormat::Format("no base row for group {0}", Group());
  for (size_t i = 0; i < base->DifficultToPoint.size(); ++i)
    if (base->DifficultToPoint[i] < 0)
      return TextFormat::Format("base row {0}: DifficultToPoint[{1}] is negative", base->Id, i);
  if (rewardRows.empty()) return TextFormat::Format("no reward rows for base row {0}", base->Id);
  auto checkList = [&](const char* table, int32_t id, const char* what, const std::vector<int32_t>& ids,
                       const std::vector<int32_t>& counts, bool countsRequired) -> std::optional<std::string> {
    // A reward row may leave its counts out altogether: three ids with no counts pass, three ids
    // with two counts are refused. The cyclic row must give a count for each id.
    if ((countsRequired || !counts.empty()) && counts.size() != ids.size())
      return TextFormat::Format("{0} row {1}: {2} has {3} ids and {4} counts", table, id, what, ids.size(),
                                counts.size());
    for (size_t k = 0; k < ids.size(); ++k) {
      if (auto why = RefuseReward(ids[k])) return TextFormat::Format("{0} row {1}: {2}", table, id, *why);
      if (k < counts.size() && counts[k] < 1)
        return TextFormat::Format("{0} row {1}: {2} count {3} is below 1", table, id, what, counts[k]);
    }
    return std::nullopt;
  };
  int32_t previous = 0;
  for (const auto& row : rewardRows) {
    if (row.Point < 0) return TextFormat::Format("rewards row {0}: negative Point {1}", row.Id, row.Point);
    // Equal thresholds are allowed: 100, 100, 200 passes, while 100, 90 is refused. The loops that
    // stop at the first row out of reach depend on this order.
    if (row.Point < previous) return TextFormat::Format("rewards row {0}: Point {1} below the row before", row.Id, row.Point);
    previous = row.Point;
    if (row.FreeRewardID.empty()) return TextFormat::Format("rewards row {0}: no free reward", row.Id);
    if (auto why = checkList("rewards", row.Id, "FreeRewardID", row.FreeRewardID, row.FreeRewardCnt, false)) return why;
    if (auto why = checkList("rewards", row.Id, "PayRewardID", row.PayRewardID, row.PayRewardCnt, false)) return why;
  }
  // The cyclic row is optional. A NeedPoint of 0 passes here, which is why the code dividing by it
  // or claiming against it tests it again.
  if (const CyclicRewards* cyclic = GetCyclicConfig()) {
    if (cyclic->NeedPoint < 0) return TextFormat::Format("cyclicrewards row {0}: negative NeedPoint", cyclic->Id);
    const size_t n = cyclic->PayRewardID.size();
    if (cyclic->PayRewardCnt.size() != n || cyclic->PayRewardWeight.size() != n || cyclic->BoxType.size() != n)
      return TextFormat::Format("cyclicrewards row {0}: lists of different lengths", cyclic->Id);
    if (auto why = checkList("cyclicrewards", cyclic->Id, "PayRewardID", cyclic->PayRewardID, cyclic->PayRewardCnt, true))
      return why;
    for (int32_t w : cyclic->PayRewardWeight)
      if (w < 0) return TextFormat::Format("cyclicrewards row {0}: negative weight", cyclic->Id);
  }
  return std::nullopt;
}

// ---- the tables ----

template <typename Record>
int32_t BattlePassModel<Record>::Group() const {
  // The first mapping row decides. This is read afresh at each call while `rewardRows` is a stored
  // copy, so a changed mapping needs RebuildRows before the two agree again.
  const auto& mapping = TMatchLevelConfigManager::Instance()->GetConfig<TMatchLevelConfigManager::Mapping>(
      CacheOperate::None, -1);
  return mapping.empty() ? kDefaultGroup : mapping.front().BpGroup;
}

// The first matching row wins. The pointer leads into the loaded table, so do not keep it across a
// LoadConfig.
template <typename Record>
const Base* BattlePassModel<Record>::GetBaseConfig() const {
  const int32_t group = Group();
  for (const auto& row : BaseRows())
    if (row.Mapping == group) return &row;
  return nullptr;
}

// Rows join on the base row's Id, not on the group: group 100 may pick the base row with Id 3, and
// then the rows with GroupId 3 are copied. Table order is kept, nothing is sorted.
template <typename Record>
void BattlePassModel<Record>::RebuildRows() {
  rewardRows.clear();
  const Base* base = GetBaseConfig();
  if (!base) return;
  for (const auto& row : RewardRows())
    if (row.GroupId == base->Id) rewardRows.push_back(row);
}

template <typename Record>
const CyclicRewards* BattlePassModel<Record>::GetCyclicConfig() const {
  const Base* base = GetBaseConfig();
  if (!base) return nullptr;
  for (const auto& row : CyclicRows())
    if (row.GroupId == base->Id) return &row;
  return nullptr;
}

// ---- earning ----

template <typename Record>
void BattlePassModel<Record>::OnGameEnter() {
  // Whether a level earns points is settled when it starts: one begun in the reward phase earns
  // none. In neither phase the flag keeps its old value.
  auto data = GetData();
  if (!data) return;
  if (IsActivityOpened(true))
    data->SetCanAddPoint(true);
  else if (IsActivityInReward(true))
    data->SetCanAddPoint(false);
}

template <typename Record>
void BattlePassModel<Record>::SetEnterDifficult(int32_t difficulty) {
  if (!IsActivityOpened(true)) return;
  if (auto data = GetData()) data->SetGameDifficult(difficulty);
}

// Points a win would bring at the difficulty stored on entry. An index outside DifficultToPoint
// gives 0: with three entries, -1 and 3 both do. The activity's phase is not tested here, so
// callers do that.
template <typename Record>
int32_t BattlePassModel<Record>::GetAddNum() {
  auto data = GetData();
  const Base* base = GetBaseConfig();
  if (!data || !base || !data->CanAddPoint()) return 0;
  const int32_t index = DifficultyIndex(data->GameDifficult());
  if (index < 0 || index >= static_cast<int32_t>(base->DifficultToPoint.size())) return 0;
  return base->DifficultToPoint[index];
}

template <typename Record>
bool BattlePassModel<Record>::CanAddPoint() {
  auto data = GetData();
  return IsActivityActive(true) && GetAddNum() != 0 && data && data->CanAddPoint();
}

template <typename Record>
void BattlePassModel<Record>::OnGameWin() {
  // The pass's own hook runs before the tests, so it sees wins that earn no points too.
  OnWin();
  if (!IsActivityActive(true)) return;
  auto data = GetData();
  if (!data || !data->CanAddPoint()) return;
  const int32_t add = GetAddNum();
  if (add > 0) data->SetCollectPoint(data->CollectPoint() + add);
}

// ---- levels and claims ----

template <typename Record>
int32_t BattlePassModel<Record>::GetNowMaxLevel() {
  auto data = GetData();
  const Rewards* last = GetNormalMaxRewardConfig();
  if (!data || !last) return 0;
  const int32_t c = data->CollectPoint();
  if (c == 0) return 0;
  const CyclicRewards* cyclic = GetCyclicConfig();
  const int32_t n = cyclic ? cyclic->NeedPoint : 0;
  // From the last threshold on, the level is that row's, plus one once the surplus exceeds a full
  // box. With the last row at level 3 and 30 points and a NeedPoint of 20, 50 points give 3 and 51
  // give 4.
  if (c >= last->Point) return last->Level + (c - last->Point > n ? 1 : 0);
  // Reaching a threshold exactly does not yet pass it. With levels 1 and 2 at 10 and 20 points, 10
  // points give level 1, while 15 and 20 both give 2.
  int32_t level = 1;
  for (const auto& row : rewardRows) {
    if (row.Point >= c) break;
    level = row.Level + 1;
  }
  return level;
}

template <typename Record>
float BattlePassModel<Record>::GetCurLevelProgress() {
  if (!IsActivityActive(true)) return 0.0f;
  // A waiting reward shows as a full bar, whatever the points say.
  if (IsHaveRewardClaim()) return 1.0f;
  auto data = GetData();
  const Rewards* last = GetNormalMaxRewardConfig();
  if (!data || !last) return 0.0f;
  const int32_t c = data->CollectPoint();
  float fill = 0.0f;
  if (c >= last->Point) {
    const CyclicRewards* cyclic = GetCyclicConfig();
    const int32_t n = cyclic ? cyclic->NeedPoint : 0;
    // Past the last row the bar fills once per box: last threshold 30, NeedPoint 20 and 75 points
    // leave 45 % 20 = 5, so 0.25. The test also keeps a zero NeedPoint out of the modulo.
    if (n > 0) fill = static_cast<float>((c - last->Point) % n) / static_cast<float>(n);
  } else if (rewardRows.size() >= 2) {
    // Finds the first threshold above the points and measures from the row before it: 15 points
    // between 10 and 20 give 0.5.
    for (size_t k = 1; k < rewardRows.size(); ++k) {
      if (rewardRows[k].Point <= c) continue;
      const int32_t span = rewardRows[k].Point - rewardRows[k - 1].Point;
      // Equal thresholds have no span to fill.
      if (span > 0) fill = static_cast<float>(c - rewardRows[k - 1].Point) / static_cast<float>(span);
      break;
    }
  }
  // Below the first threshold the fraction is negative, for instance 4 points against rows at 10
  // and 20 give -0.6, and is raised to 0.
  return std::clamp(fill, 0.0f, 1.0f);
}

template <typename Record>
bool BattlePassModel<Record>::IsHaveRewardClaim() {
  auto data = GetData();
  if (!data) return false;
  const int32_t c = data->CollectPoint();
  const bool bought = data->IsBuy();
  for (const auto& row : rewardRows) {
    // Stopping here is right only because CheckRows refuses falling thresholds. Earned points
    // count, not the shown ones GetRewardStatus uses.
    if (row.Point > c) break;
    if (!Holds(data->FreeRecord(), row.Level)) return true;
    if (bought && !Holds(data->PayRecord(), row.Level)) return true;
  }
  return canClaimCyclicReward();
}

template <typename Record>
bool BattlePassModel<Record>::FirstGetActivityInOpen() {
  auto data = GetData();
  if (!data) return false;
  const std::string text = data->FirstGetActitityTime().value_or("");
  uint64_t at = 0;
  try {
    // The time is saved as text. Empty, non-numeric or oversized text counts as 0, which makes the
    // answer true for any non-zero finish time.
    if (!text.empty()) at = std::stoull(text);
  } catch (const std::exception&) {
    at = 0;
  }
  return at < FinishTime();
}

template <typename Record>
std::array<GoldenPassRewardStatus, 2> BattlePassModel<Record>::GetRewardStatus(const Rewards& row) {
  // Index 0 is the free reward, index 1 the paid one. Both stay locked until LastShowPoint reaches
  // the row, even if the collected points already have; the paid one also waits for the purchase.
  std::array<GoldenPassRewardStatus, 2> status{GoldenPassRewardStatus::Lock, GoldenPassRewardStatus::Lock};
  auto data = GetData();
  if (!data || data->LastShowPoint() < row.Point) return status;
  status[0] = Holds(data->FreeRecord(), row.Level) ? GoldenPassRewardStatus::Received : GoldenPassRewardStatus::Available;
  if (data->IsBuy())
    status[1] = Holds(data->PayRecord(), row.Level) ? GoldenPassRewardStatus::Received : GoldenPassRewardStatus::Available;
  return status;
}

// Only marks the level as taken: 0 is the free list, any other value the paid one. It adds without
// looking for a duplicate, so call it once per claim.
template <typename Record>
void BattlePassModel<Record>::ClaimedSuccess(const Rewards& row, int32_t claimedType) {
  auto data = GetData();
  if (!data) return;
  if (claimedType == 0)
    data->FreeRecord().Add(row.Level);
  else
    data->PayRecord().Add(row.Level);
}

template <typename Record>
bool BattlePassModel<Record>::canClaimCyclicReward() {
  auto data = GetData();
  const Rewards* last = GetNormalMaxRewardConfig();
  const CyclicRewards* cyclic = GetCyclicConfig();
  if (!data || !last || !cyclic || !data->IsBuy()) return false;
  const int32_t c = data->CollectPoint();
  if (c <= last->Point) return false;
  // Despite being a question, this writes to the record: 0 means no box has been counted yet, and
  // counting starts at the last threshold. With that at 1000, NeedPoint 200 and 1450 points, two
  // claims move it to 1200 and 1400, and the 50 left over are too few.
  if (data->CyclicPointRecord() == 0) data->SetCyclicPointRecord(last->Point);
  // A box of no points would be claimable without end.
  if (cyclic->NeedPoint <= 0) return false;
  return c - data->CyclicPointRecord() >= cyclic->NeedPoint;
}

template <typename Record>
void BattlePassModel<Record>::ClaimCyclicRewardSuccess() {
  auto data = GetData();
  const CyclicRewards* cyclic = GetCyclicConfig();
  if (!data || !cyclic) return;
  // Moves on by one box, so surplus points stay for the next. canClaimCyclicReward must have run
  // before, as it replaces the initial 0 by the last threshold.
  data->SetCyclicPointRecord(data->CyclicPointRecord() + cyclic->NeedPoint);
  Framework::EventDispatcher::Instance()->DispatchEvent(traits.claimedEvent);
}

template <typename Record>
void BattlePassModel<Record>::ClaimReward(const Rewards& row, int32_t claimedType, const ClaimItems& items) {
  QLBI::ItemChangeReasonArgs reason(ClaimReasonOf(false));
  reason.data1 = std::to_string(GetNowMaxLevel());
  reason.data2 = std::to_string(row.Level);
  reason.data3 = claimedType == 0 ? "0" : "1";
  // The grant and the claim mark both precede the commit, so the save that follows holds the two
  // together.
  GrantItems(items, reason);
  ClaimedSuccess(row, claimedType);
  CommitClaim();
}

template <typename Record>
int32_t BattlePassModel<Record>::ClaimCyclicReward(const ClaimItems& items) {
  auto data = GetData();
  if (!data) return 0;
  // Counted up before the reason is built, so the first box reports 1. The same number is
  // returned; 0 means there was no record and nothing was granted.
  data->SetLoopRewardCount(data->LoopRewardCount() + 1);
  QLBI::ItemChangeReasonArgs reason(ClaimReasonOf(true));
  reason.data1 = std::to_string(data->LoopRewardCount());
  reason.data2 = std::to_string(GetNowMaxLevel());
  GrantItems(items, reason);
  ClaimCyclicRewardSuccess();
  CommitClaim();
  return data->LoopRewardCount();
}

template <typename Record>
void BattlePassModel<Record>::CommitClaim() {
  // On disk before the claimed reward shows: a kill right after must not take it back.
  if (!SaveReady()) return;
  auto* save = StorageManager::Instance();
  // Blocks the caller until pending saves are done; when the save does not start there is nothing
  // to wait for.
  if (save->SaveToLocal()) save->WaitForSaves();
}

// ---- the golden pass ----

template <typename Record>
tsl::ordered_map<int32_t, int32_t> BattlePassModel<Record>::GetAllBuyRewards() {
  // The ordered map keeps ids in the order they first appear: 5 x2, 7 x1, 5 x3 come out as 5 x5,
  // then 7 x1. Ids without a count are left out.
  tsl::ordered_map<int32_t, int32_t> sums;
  for (const auto& row : rewardRows)
    for (size_t k = 0; k < row.PayRewardID.size() && k < row.PayRewardCnt.size(); ++k)
      sums[row.PayRewardID[k]] += row.PayRewardCnt[k];
  return sums;
}

template <typename Record>
std::string BattlePassModel<Record>::GetPrice(int32_t shopId) {
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(shopId);
  if (!item) return std::string();
  return PurchaseSubSystem::Instance()->GetLocalizePrice(item->product_id);
}

template <typename Record>
void BattlePassModel<Record>::Purchase(int32_t shopId) {
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(shopId);
  if (!item) return;
  const std::string name = traits.entranceType;
  PurchaseSubSystem::Instance()->PurchaseItem(
      item->product_id,
      [name](bool success, const std::string& productId) {
        if (success) CommonUtils::Log(name + ": golden pass bought, product " + productId);
      },
      false);
}

template <typename Record>
void BattlePassModel<Record>::OnPurchase(const ::PurchaseItem* product) {
  auto data = GetData();
  if (!data) {
    LogError("golden pass bought outside a run; nothing unlocked");
    return;
  }
  // Read before the flag is set, so a repeated delivery neither refills energy nor adds level 0
  // again. The success event is still sent.
  const bool already = data->IsBuy();
  data->SetIsBuy(true);
  // Must come after SetIsBuy, which it tests, and before the refill, so that energy fills up to
  // the raised cap.
  ChangeExtraEnergyMax();
  if (!already) {
    FillEnergyToCap();
    // With 0 in the paid list, a row of Level 0 counts as received on its paid side.
    if (!Holds(data->PayRecord(), 0)) data->PayRecord().Add(0);
  }
  auto event = std::make_shared<Framework::EventData>();
  if (product) event->Data = *product;
  Framework::EventDispatcher::Instance()->DispatchEvent(traits.buySuccessEvent, event);
}

template <typename Record>
void BattlePassModel<Record>::ChangeExtraEnergyMax() {
  const std::string key = ActivityId();
  if (key.empty()) return;
  // The pass's own extra is cleared before the cap is measured, or it would count itself: with a
  // cap of 5 and EnergyMax 8 the extra is 3, but a second call measuring 8 would set it to 0. The
  // early return below leaves it at 0 for an ended or unbought pass.
  SetExtraCap(key, 0);
  const Base* base = GetBaseConfig();
  if (!base || !IsActivityActive(false) || !IsBuy()) return;
  SetExtraCap(key, base->EnergyMax - EnergyCap());
}

// ---- analytics ----

template <typename Record>
void BattlePassModel<Record>::BIOpenMain() {
  // The events are picked by position in `biEvents`: 0 main window, 1 claim, 2 ticket window, 3
  // purchase, 4 loop box. Each pass's traits must keep this order.
  QLBI::SendGameEvent(traits.biEvents[0], std::to_string(GetNowMaxLevel()), IsBuy() ? "1" : "0");
}

template <typename Record>
void BattlePassModel<Record>::BIClaimRewards(int32_t level, int32_t type, int32_t itemId, int32_t count) {
  QLBI::SendGameEvent(traits.biEvents[1], std::to_string(level), std::to_string(type), std::to_string(itemId),
                      std::to_string(count));
}

template <typename Record>
void BattlePassModel<Record>::BIOpenBuyGoldenTicket() {
  QLBI::SendGameEvent(traits.biEvents[2], std::to_string(GetNowMaxLevel()));
}

template <typename Record>
void BattlePassModel<Record>::BIGoldpassPurchase() {
  QLBI::SendGameEvent(traits.biEvents[3], std::to_string(GetNowMaxLevel()));
}

template <typename Record>
void BattlePassModel<Record>::BIClaimLoopRewards(int32_t getNum, int32_t itemId, int32_t count) {
  QLBI::SendGameEvent(traits.biEvents[4], std::to_string(getNum), std::to_string(GetNowMaxLevel()),
                      std::to_string(itemId), std::to_string(count));
}

// ---- debug ----

template <typename Record>
void BattlePassModel<Record>::Debug_NewStorage() {
  if (!IsActivityActive(false)) return;
  // Puts an empty record in place of the old one. A pointer taken from GetData earlier still
  // refers to the old record, so fetch it again.
  if (auto* dict = Data(); dict && !StorageKey().empty()) dict->Set(StorageKey(), std::make_shared<Record>());
}

template <typename Record>
void BattlePassModel<Record>::Debug_AddPoint(int32_t points) {
  if (!IsActivityActive(false) || points <= 0) return;
  if (auto data = GetData()) data->SetCollectPoint(data->CollectPoint() + points);
}

// Marks reached rows as taken without granting anything, and the paid side only when the pass is
// bought.
template <typename Record>
void BattlePassModel<Record>::Debug_SetAllRewardClaimed() {
  if (!IsActivityActive(false)) return;
  auto data = GetData();
  if (!data) return;
  for (const auto& row : rewardRows) {
    if (row.Point > data->CollectPoint()) break;
    if (!Holds(data->FreeRecord(), row.Level)) data->FreeRecord().Add(row.Level);
    if (data->IsBuy() && !Holds(data->PayRecord(), row.Level)) data->PayRecord().Add(row.Level);
  }
}

template <typename Record>
void BattlePassModel<Record>::Debug_CompleteNormal() {
  if (!IsActivityActive(false)) return;
  auto data = GetData();
  const Rewards* last = GetNormalMaxRewardConfig();
  if (!data || !last) return;
  // Points are raised to the last threshold but not lowered. LastShowPoint follows, because
  // GetRewardStatus would otherwise keep the rows locked.
  data->SetCollectPoint(std::max(data->CollectPoint(), last->Point));
  data->SetLastShowPoint(data->CollectPoint());
  Debug_SetAllRewardClaimed();
}

// The template bodies live in this .cpp, so each record type has to be instantiated here; a pass
// with a new record fails to link without its own line.
template class BattlePassModel<QuenlowSDK::Storage::StorageTMBattlePass>;
template class BattlePassModel<QuenlowSDK::Storage::StorageHalvoryBattlePass>;

}  // namespace BattlePass
