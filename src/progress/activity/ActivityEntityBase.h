// One live activity's identity, its three moments (start, finish, end of the reward period), its end flags
// and which of the four states it is in; reading the state moves it on.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "progress/activity/ActivityState.h"

namespace Activity {

class ActivityEntityBase {
 public:
  using StateChanged = engine::Event<ActivityState, ActivityState>;

  virtual ~ActivityEntityBase() = default;
  ActivityEntityBase(const ActivityEntityBase&) = delete;
  ActivityEntityBase& operator=(const ActivityEntityBase&) = delete;

  // Called synchronously on every state change with (old, new); the owning model subscribes.
  StateChanged onStateChanged;

  virtual std::string ToString();
  virtual const std::string& ActivityType() const = 0;
  virtual const std::string& ActivityId() const = 0;
  virtual std::string StorageKey() const = 0;
  virtual const std::string& UserData() const = 0;
  virtual uint64_t StartTime() const = 0;
  virtual uint64_t FinishTime() const = 0;
  virtual uint64_t RewardEndTime() const = 0;
  virtual bool NaturalEnd() const = 0;
  virtual bool ManualEnd() const = 0;
  virtual ActivityMode Mode() const = 0;
  // Open conditions; none when no scheduler gave them.
  virtual const std::optional<std::vector<int32_t>>& OpenType() const = 0;
  virtual void SetOpenType(std::optional<std::vector<int32_t>> value) = 0;
  virtual const std::optional<std::vector<int32_t>>& OpenTypeParam() const = 0;
  virtual void SetOpenTypeParam(std::optional<std::vector<int32_t>> value) = 0;

  virtual void EndManually(bool /*manualEnd*/) {}
  virtual void ExtendLifetime(int32_t /*aliveTime*/) {}
  virtual void RefreshState();
  virtual void SetupFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                                   uint64_t endTime, uint64_t rewardEndTime, bool manualEnd,
                                   const std::string& configJson, const std::string& activitySubType,
                                   const std::string& userData);
  virtual bool IsActivityOpened();
  virtual bool IsActivityInReward();
  // The state at which the scheduler may start the next activity of the same group.
  virtual ActivityState StartNextActivityState() const { return ActivityState::Closed; }

  // Reading refreshes the state first, which can raise the change notifications.
  ActivityState CurrentState();
  void SetCurrentState(ActivityState value);
  bool InitialedFromServer() const { return initialedFromServer; }

  bool VerifyConditions() const;
  uint64_t RemainingTime() const;
  uint64_t RemainingRewardTime() const;
  std::string RemainingTimeString() const;
  std::string RemainingRewardTimeString() const;
  // The day of the activity a moment falls on, from 0; `timeStamp` ≤ 0 means now.
  int64_t GetDayNumber(int64_t timeStamp) const;

 protected:
  ActivityEntityBase() = default;
  virtual void SetNaturalEnd(bool /*naturalEnd*/) {}
  void BaseRefreshState();

  bool initialedFromServer = false;
  ActivityState m_state = ActivityState::None;
};

}  // namespace Activity
