// An activity the server schedules: its times and manual-end flag are the server's; the client cannot end
// or extend it.
#pragma once
#include "progress/activity/ActivityEntityBase.h"

namespace Activity {

// One object can serve several setups: each SetupFromServerData replaces the ids, the times and
// the manual-end flag, and the getters answer from the last one. Its client-defined sibling
// EntityCustom reads the player's save instead.
class OperatingActivityEntity : public ActivityEntityBase {
 public:
  OperatingActivityEntity() = default;

  const std::string& ActivityType() const override { return _activityType; }
  const std::string& ActivityId() const override { return _activityId; }
  std::string StorageKey() const override { return StorageKeyOf(_activityId); }
  // Static, so a key can be built for a run that has no entity at hand. An id of "42" gives
  // "Activity_42".
  static std::string StorageKeyOf(const std::string& activityId) { return "Activity_" + activityId; }
  const std::string& UserData() const override;
  uint64_t StartTime() const override { return _startTime; }
  uint64_t FinishTime() const override { return _endTime; }
  uint64_t RewardEndTime() const override { return _rewardEndTime; }
  bool NaturalEnd() const override { return false; }
  bool ManualEnd() const override { return _manualEnd; }
  ActivityMode Mode() const override { return ActivityMode::OperatingMode; }
  const std::optional<std::vector<int32_t>>& OpenType() const override { return _openType; }
  // ProxyCustom::CreateEntity fills both conditions from the define when it makes the entity, and
  // they stay empty until then.
  void SetOpenType(std::optional<std::vector<int32_t>> value) override { _openType = std::move(value); }
  const std::optional<std::vector<int32_t>>& OpenTypeParam() const override { return _openTypeParam; }
  void SetOpenTypeParam(std::optional<std::vector<int32_t>> value) override { _openTypeParam = std::move(value); }

  void EndManually(bool manualEnd) override;
  void SetupFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                           uint64_t endTime, uint64_t rewardEndTime, bool manualEnd, const std::string& configJson,
                           const std::string& activitySubType, const std::string& userData) override;

 private:
  std::string _activityType, _activityId;
  // All zero until the first setup. Model::TransferActivityData takes a start of 0 as not known
  // and uses the server time in its place.
  uint64_t _startTime = 0, _endTime = 0, _rewardEndTime = 0;
  bool _manualEnd = false;
  std::optional<std::vector<int32_t>> _openType, _openTypeParam;
};

}  // namespace Activity
