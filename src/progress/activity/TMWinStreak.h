// The triple-match win streak: turns of the activity's span, challenges against 99 robots over seven
// platforms, the robots' drop-out after each level, the shared prize and the lobby's automatic pop-up.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/TMWinStreakConfigManager.h"
#include "framework/core/EventDispatcher.h"
#include "progress/activity/BaseActivityModel.h"
#include "progress/entrances/EntranceEntity.h"
#include "storage/records/StorageActivity.h"

namespace Activity::TMWinStreak {

class Model : public BaseActivityModel<Model> {
 public:
  using Base = Quenlow::Config::TMWinStreak::Base;
  using OutRate = Quenlow::Config::TMWinStreak::OutRate;
  using Storage = QuenlowSDK::Storage::StorageTMWinStreak;

  static constexpr const char* kType = "OPS_EVENT_TYPE_TM_WIN_STREAK";
  static constexpr const char* EntranceType = "TMWinStreak";
  static constexpr const char* EventRefreshTMWinStreak = "EventRefreshTMWinStreak";
  static constexpr int32_t MaxLevel = 7;
  static constexpr int32_t ChallengeRobotCount = 99;
  static constexpr int32_t RewardItemId = 50001;
  static constexpr std::array<int32_t, 3> NeedForceLevels = {5, 6, 7};

  // What the model opens above its layer; set by the window wiring. Unserved, nothing opens.
  struct Windows {
    std::function<void()> openWait;
    std::function<void(int32_t failReason)> openMain;
    EntranceFuncCreate createEntrance;
  };
  static Windows& Served();

  std::optional<std::string> ActivityType() const override { return std::string(kType); }
  void SetupFromServerData(const std::string& id, const std::string& type, uint64_t start, uint64_t end,
                           uint64_t rewardEnd, bool manualClose, const std::string& config, const std::string& subType,
                           int32_t activityMode, const std::string& userData) override;
  bool Init() override;
  void Dispose() override;

  // Queries, from the record of the current run.
  bool IsValid() const;
  Storage* Data() const;
  int32_t CurrentLevel() const;
  float CurrentProgress() const;
  bool LevelChange() const;
  bool EnterLevelResult() const;
  bool IsInChallenge() const;
  int32_t RobotCount() const;
  bool IsInitRobot() const;
  int32_t RewardCnt() const;
  int32_t RewardCount() const;
  int32_t TurnTimes(int64_t time = -1) const;
  int64_t TurnEndTime(int32_t _turn = -1) const;
  int64_t ChallengeWaitEndTime() const;
  int32_t StartChallengeTurn() const;
  bool FinishedIsCanStart() const;
  bool IsCanStartInCurrentTurn() const;
  bool IsCanStartChallenge() const;
  bool IsInFailedCd();
  bool CurrentTurnRewardState() const;
  bool IsCanPopOnGameWin() const;
  int64_t TurnLeftTime();
  int64_t ChallengeLeftTime() const;
  int64_t NextChallengeCountDown() const;
  int64_t GetCountDown();
  int32_t GetRobotPortraitId(int32_t index);
  const std::optional<Base>& BaseConfig() const { return baseConfig; }

  // Commands.
  void StartChallenge();
  void UpdateLevelInfo();
  // Grants the player's share once per won challenge, marking it in the record; the caller commits.
  bool GetReward();
  bool TryPop();
  void AddReviveCount();
  void AddUseBoostCount();
  void UpdateTurn();
  void UpdateChallengeState();
  void UpdateRobotCount();
  const OutRate& RobotOutRateCfg(int32_t challengeLevel) const;
  static int32_t RobotOutRate(const OutRate& cfg, int32_t difficult);
  void OutRobot(int32_t outRate);
  void ForceRobotCount();
  // `count` distinct integers from min to max - 1; throws std::out_of_range for an impossible range.
  static std::vector<int32_t> GenerateRandom(int32_t count, int32_t min, int32_t max);
  void Clear();

  void OnGameStartEvt();
  void OnGameWinEvt();

  // Why a configuration cannot run the event, or nothing when it can.
  static std::optional<std::string> RefuseConfig(const Quenlow::Config::TMWinStreak::TMWinStreakConfigManager& cfg);

 private:
  friend class Framework::Manager<Model>;
  static int64_t Now();
  int64_t StartMs() const { return static_cast<int64_t>(StartTime()); }
  int64_t TurnMs() const { return baseConfig ? static_cast<int64_t>(baseConfig->TurnTime) * 1000 : 0; }
  void InitRobotPortrait() {}
  void Refresh();
  void Commit();
  void RegisterEntrance();
  void UnregisterEntrance();

  std::optional<Base> baseConfig;
  std::vector<OutRate> outRates;
  bool configUsable = false;
  std::shared_ptr<EntranceEntity> entrance;
  Framework::EventListener startListener, winListener;
  bool listening = false;
};

}  // namespace Activity::TMWinStreak
