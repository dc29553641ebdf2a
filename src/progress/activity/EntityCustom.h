// An activity the client schedules from its design tables: its start and end flags live in the player's save
// item, its durations in the schedule row (shared by every entity made from that row).
#pragma once
#include <memory>

#include "config/tables/ActivityConfigManager.h"
#include "progress/activity/ActivityEntityBase.h"
#include "storage/records/StorageActivity.h"

namespace Activity {

// A stored text, empty when the save holds none.
inline const std::string& StoredText(const QuenlowSDK::Storage::NullableString& s) {
  static const std::string none;
  return s ? *s : none;
}

class EntityCustom : public ActivityEntityBase {
 public:
  using DefineRow = Quenlow::Config::Activity::Define;
  using EntityRow = Quenlow::Config::Activity::Entity;
  using Item = QuenlowSDK::Storage::StorageActivityCustomItem;

  EntityCustom(std::shared_ptr<const DefineRow> configDefine, std::shared_ptr<EntityRow> config,
               std::shared_ptr<Item> data);

  int32_t Id() const { return _data->Id(); }
  const std::string& ActivityType() const override;
  const std::string& ActivityId() const override;
  std::string StorageKey() const override { return "Activity_" + UserData(); }
  const std::string& UserData() const override;
  uint64_t StartTime() const override { return _data->StartTime(); }
  uint64_t FinishTime() const override;
  uint64_t RewardEndTime() const override;
  bool NaturalEnd() const override { return _data->NaturalEnd(); }
  bool ManualEnd() const override { return _data->ManualEnd(); }
  ActivityMode Mode() const override { return ActivityMode::CustomMode; }
  const std::optional<std::vector<int32_t>>& OpenType() const override { return _openType; }
  void SetOpenType(std::optional<std::vector<int32_t>>) override {}
  const std::optional<std::vector<int32_t>>& OpenTypeParam() const override { return _openTypeParam; }
  void SetOpenTypeParam(std::optional<std::vector<int32_t>>) override {}

  void EndManually(bool manualEnd) override;
  void ExtendLifetime(int32_t aliveTime) override;
  void RefreshState() override;
  void SetupFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                           uint64_t endTime, uint64_t rewardEndTime, bool manualEnd, const std::string& configJson,
                           const std::string& activitySubType, const std::string& userData) override;
  bool IsActivityOpened() override;
  ActivityState StartNextActivityState() const override;

  const EntityRow& Config() const { return *_config; }
  const std::shared_ptr<Item>& Data() const { return _data; }

 protected:
  void SetNaturalEnd(bool naturalEnd) override;

 private:
  std::shared_ptr<const DefineRow> _configDefine;
  std::shared_ptr<EntityRow> _config;
  std::shared_ptr<Item> _data;
  // The define's custom open conditions, kept in the optional form the base reads.
  std::optional<std::vector<int32_t>> _openType, _openTypeParam;
};

}  // namespace Activity
