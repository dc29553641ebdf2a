// The rules the two points passes share: the run's record, earning by difficulty, the level and gauge
// arithmetic, claim states, the cyclic box, the golden pass bought through the purchase sub-system, the
// energy cap while it lasts, and the checked load of the pass's tables. Each pass adds what differs.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "analytics/QLBI.h"
#include "config/tables/TMBattlePassConfigManager.h"
#include "framework/core/EventDispatcher.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/passes/BattlePassActivity.h"
#include "storage/StorageDictionary.h"

namespace BattlePass {

using Base = Quenlow::Config::TMBattlePass::Base;
using Rewards = Quenlow::Config::TMBattlePass::Rewards;
using CyclicRewards = Quenlow::Config::TMBattlePass::CyclicRewards;

// The names and numbers by which the two passes differ.
struct PassTraits {
  const char* activityType;
  const char* entranceType;
  const char* resourcePath;
  const char* buySuccessEvent;
  const char* claimedEvent;
  int32_t productType;
  // Analytics: open main, claim, pop-up, purchase, loop; in that order.
  std::array<GameEventType, 5> biEvents;
};

template <typename Record>
class BattlePassModel {
 public:
  virtual ~BattlePassModel() = default;

  // ---- the run ----
  // The activity of the pass; set by the activity framework, cleared when it goes.
  static void UseActivity(BattlePassActivity* activity) { s_activity = activity; }
  static BattlePassActivity* Activity() { return s_activity; }
  bool IsActivityOpened(bool requiresDownloadedResources) const {
    return configValid && s_activity && s_activity->RunOpened(requiresDownloadedResources);
  }
  bool IsActivityInReward(bool requiresDownloadedResources) const {
    return configValid && s_activity && s_activity->RunInReward(requiresDownloadedResources) && HasJoined();
  }
  bool IsActivityActive(bool requiresDownloadedResources) const {
    return IsActivityOpened(requiresDownloadedResources) || IsActivityInReward(requiresDownloadedResources);
  }
  std::string ActivityId() const { return s_activity ? s_activity->RunId() : std::string(); }
  std::string StorageKey() const { return s_activity ? s_activity->RunStorageKey() : std::string(); }
  uint64_t RemainingTime() const { return s_activity ? s_activity->RunRemainingTime() : 0; }
  uint64_t RemainingRewardTime() const { return s_activity ? s_activity->RunRemainingRewardTime() : 0; }
  uint64_t FinishTime() const { return s_activity ? s_activity->RunFinishTime() : 0; }
  bool IsAllResourcesDownloaded() const { return s_activity && s_activity->RunResourcesDownloaded(); }
  float DownloadProgress() const { return s_activity ? s_activity->RunDownloadProgress() : 0.0f; }
  uint64_t CountDown() const {
    const uint64_t t = RemainingTime();
    return t != 0 ? t : RemainingRewardTime();
  }
  // A run that ends more than a year from now (the packaged runs that stand in for a server's) has no end a
  // player waits for: its time left is not shown.
  static constexpr uint64_t kOpenEndedAfterMs = 365ULL * 24 * 3600 * 1000;
  bool IsOpenEnded() const { return RemainingTime() > kOpenEndedAfterMs; }
  std::string ActivityType() const { return traits.activityType; }

  // The record of the current run, created (and stored) when missing; none before a run or a save.
  std::shared_ptr<Record> GetData();
  bool IsBuy() { return GetData() && GetData()->IsBuy(); }
  // The record is present and the player opened the main window during the run.
  bool HasJoined() const;
  // Moves what was earned in another run's record (the packaged run played offline) into the current run's:
  // its points and box count are added, its claims and golden pass kept, and it is removed, in one commit.
  void FoldRecord(const std::string& fromKey);

  // ---- life cycle, called by the activity framework ----
  // False when already initialised; otherwise starts listening to the level events.
  bool Init();
  void Dispose();
  // Loads the tables from the run's configuration text (see LoadConfig), then sets the energy cap.
  virtual void SetupFromServerData(const std::string& configJson);
  void OnStateChange() { ChangeExtraEnergyMax(); }
  // Loads and checks the tables; a text that does not read, or a row that is refused, is named in one line
  // and keeps the pass closed until a good text comes.
  bool LoadConfig(const std::string& configJson);
  bool ConfigValid() const { return configValid; }

  // ---- the tables ----
  const Base* GetBaseConfig() const;
  const std::vector<Rewards>& GetRewardsConfigList() const { return rewardRows; }
  const CyclicRewards* GetCyclicConfig() const;
  // The last reward row; none without rows.
  const Rewards* GetNormalMaxRewardConfig() const { return rewardRows.empty() ? nullptr : &rewardRows.back(); }

  // ---- earning ----
  void OnGameEnter();
  void OnGameWin();
  void SetEnterDifficult(int32_t difficulty);
  // The points the entered level earns; a difficulty past the end of the point list earns 0.
  int32_t GetAddNum();
  bool CanAddPoint();

  // ---- levels and claims ----
  int32_t GetNowMaxLevel();
  // The entrance gauge, 0 to 1.
  float GetCurLevelProgress();
  bool IsHaveRewardClaim();
  bool FirstGetActivityInOpen();
  // Index 0 the free reward, 1 the paid one.
  std::array<GoldenPassRewardStatus, 2> GetRewardStatus(const Rewards& row);
  // Records the claim of a row's free (0) or paid (other) reward.
  void ClaimedSuccess(const Rewards& row, int32_t claimedType);
  bool canClaimCyclicReward();
  void ClaimCyclicRewardSuccess();
  // Commits the save now, so that a grant and the claim recorded with it land together.
  static void CommitClaim();
  // (reward id, count) entries of a claim, as the pass's tables name them.
  using ClaimItems = std::vector<std::pair<int32_t, int32_t>>;
  // A row's free (0) or paid (1) reward claimed, a single one or a box's entries: granted with the claim's
  // record in one commit, on disk before the claim shows; its window only shows it.
  void ClaimReward(const Rewards& row, int32_t claimedType, const ClaimItems& items);
  // The cyclic box claimed: its count moves on, its entries are granted and its points spent, in one commit.
  // The count it reached.
  int32_t ClaimCyclicReward(const ClaimItems& items);

  // ---- the golden pass ----
  // Reward id to the sum of the paid counts of all rows, in row order.
  virtual tsl::ordered_map<int32_t, int32_t> GetAllBuyRewards();
  std::string GetPrice(int32_t shopId);
  // Starts the store purchase of the shop id's product; the purchase sub-system grants it through OnPurchase.
  void Purchase(int32_t shopId);
  // Unlocks the golden pass once; a second call changes nothing.
  void OnPurchase(const ::PurchaseItem* product);
  bool IsShopShow() { return IsActivityOpened(true) && !IsBuy(); }
  void ChangeExtraEnergyMax();

  // ---- analytics ----
  void BIOpenMain();
  void BIClaimRewards(int32_t level, int32_t type, int32_t itemId, int32_t count);
  void BIOpenBuyGoldenTicket();
  void BIGoldpassPurchase();
  void BIClaimLoopRewards(int32_t getNum, int32_t itemId, int32_t count);

  // ---- debug ----
  void Debug_NewStorage();
  void Debug_AddPoint(int32_t points);
  void Debug_SetAllRewardClaimed();
  void Debug_CompleteNormal();

  bool isFirst = false;
  const PassTraits traits;

 protected:
  explicit BattlePassModel(PassTraits t) : traits(t) {}
  using Dictionary = QuenlowSDK::Storage::StorageDictionary<std::string, std::shared_ptr<Record>>;
  // The record dictionary of the pass in the activity save; none before a save.
  virtual Dictionary* Data() const = 0;
  // Loads the pass's tables from the text into its manager (throws on a text that does not read).
  virtual void InitTables(const std::string& configJson) = 0;
  virtual const std::vector<Base>& BaseRows() const = 0;
  virtual const std::vector<Rewards>& RewardRows() const = 0;
  virtual const std::vector<CyclicRewards>& CyclicRows() const = 0;
  // Grants claimed entries to the wallet the pass pays into.
  virtual void GrantItems(const ClaimItems& items, const QLBI::ItemChangeReasonArgs& reason) = 0;
  // The analytics reason of a claim: a level's reward or the cyclic box's.
  virtual ItemChangeReason ClaimReasonOf(bool cyclic) const = 0;
  // Why a reward id cannot be granted, or none when it can.
  virtual std::optional<std::string> RefuseReward(int32_t id) const = 0;
  // The element of the point list that a difficulty reads; negative for none.
  virtual int32_t DifficultyIndex(int32_t difficulty) const = 0;
  virtual const char* EnterEvent() const = 0;
  virtual const char* WinEvent() const = 0;
  virtual void OnWin() {}
  // The mode's energy: its cap without this pass's raise, the raise, and the refill to the cap.
  virtual void SetExtraCap(const std::string& key, int32_t value) = 0;
  virtual int32_t EnergyCap() const = 0;
  virtual void FillEnergyToCap() = 0;
  // Checks one row set; the reason of the first refusal.
  std::optional<std::string> CheckRows() const;
  void Log(const std::string& line) const;
  void LogError(const std::string& line) const;

 private:
  int32_t Group() const;
  void RebuildRows();

  static inline BattlePassActivity* s_activity = nullptr;
  std::vector<Rewards> rewardRows;
  bool configValid = false;
  bool initialised = false;
  Framework::EventListener enterListener, winListener;
};

}  // namespace BattlePass
