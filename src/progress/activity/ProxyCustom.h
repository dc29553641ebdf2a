// The client-defined activity scheduler: chains of schedule rows per group, the player's status and login
// days, the entities of the running instances, and the eligibility and main-activity rules.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "config/tables/ActivityConfigManager.h"
#include "framework/core/EventDispatcher.h"
#include "progress/activity/EntityCustom.h"
#include "progress/activity/OperatingActivityEntity.h"
#include "progress/activity/ProxyBase.h"
#include "storage/records/StorageActivity.h"

namespace Activity {

// Answers for the player whether an activity type may open and which run of it is the main one,
// and declares the scheduling of client-defined runs. Eligibility goes from the type's define row
// through its ValidType text to Status(). The data pointer carries the stored state: while it is
// null, IsInitialised() is false and the main-activity methods refuse or do nothing. Entities are
// held by shared pointers, by group and by id, so that the same object can be reached from either
// side.
enum class eCustomStatus : int32_t { None = 0, Novice = 1, NonNovice = 2 };
enum class eCustomValidType : int32_t { Default = 0, Novice = 1, NonNovice = 2 };
enum class eCustomTriggerMode : int32_t { Immediately = 0, NextDay = 1 };

const char* StatusName(eCustomStatus status);

class ProxyCustom : public ProxyBase {
 public:
  using BaseRow = Quenlow::Config::Activity::Base;
  using DefineRow = Quenlow::Config::Activity::Define;
  using GroupRow = Quenlow::Config::Activity::Group;
  using EntityRow = Quenlow::Config::Activity::Entity;
  using Item = QuenlowSDK::Storage::StorageActivityCustomItem;
  using EntityList = std::vector<std::shared_ptr<EntityCustom>>;

  ProxyCustom() = default;
  // Inside a destructor the call resolves to this class's own Dispose(), so an override in a
  // further derived class would not run here.
  ~ProxyCustom() override { Dispose(); }

  void Init() override;
  void Dispose() override;
  void Update() override;
  // Reports 0 while baseConfig is empty, so a caller can ask before the base row has been loaded.
  int32_t GetFetchCd() override { return baseConfig ? baseConfig->FetchCd : 0; }
  int32_t GetAdvancedDays() override { return baseConfig ? baseConfig->AdvanceDays : 0; }
  std::shared_ptr<ActivityEntityBase> CreateEntity(ActivityMode mode, const std::string& activityType,
                                                   const std::string& activityId,
                                                   const std::string& userData) override;
  std::unordered_map<std::string, std::string> GetActivityCustom() override;
  bool SyncActivityCustom(int32_t groupId, const std::string& activityType, const std::string& activityId,
                          int64_t startTime, int64_t endTime) override;

  // Eligibility and the main activity per type.
  bool IsActivityValid(const std::string& activityType) override;
  bool CheckOpenType(ActivityMode mode, const std::string& activityType, const std::vector<int32_t>& openType,
                     const std::vector<int32_t>& openTypeParam) override;
  // More than a query: it may drop a stored test record before it answers, so calling it can
  // change the saved data.
  bool CheckActivityIsMain(const std::string& activityType, ActivityMode mode, const std::string& guid,
                           uint64_t startTime) override;
  void SaveMainActivity(const std::string& activityType, ActivityMode mode, const std::string& guid,
                        uint64_t rewardEndTime, bool isTestActivity) override;
  void ResetMainActivity(const std::string& activityType, bool checkTest) override;
  void ClearOutDateActivity(const ResActivityList& activitys) override;
  // Called when an instance is refused as main; nothing reacts to it.
  void UpdateMutualActivity(const std::string& /*activityType*/, ActivityMode /*mode*/, const std::string& /*guid*/) {}

  bool UpdateStatus();
  bool UpdateTime();
  void UpdateEntity(bool init);

  bool IsInitialised() const { return data != nullptr; }
  eCustomStatus Status() const;
  // Hands out the live map by reference, without a copy; later changes to the groups show through
  // it, so iterators taken from it must not be kept across such changes.
  const tsl::ordered_map<int32_t, EntityList>& EntityByGroup() const { return entityByGroup; }
  std::shared_ptr<EntityCustom> FindEntity(const std::string& userData) const;

 private:
  void BuildDefineIndex();
  void BuildRowIndex();
  void PruneStoredItems();
  void RegisterEntity(const std::shared_ptr<EntityCustom>& entity);
  bool IsGroupComplete(const GroupRow& group);
  std::shared_ptr<EntityRow> ChooseNextRow(const GroupRow& group);
  bool CheckActivityIsValid(ActivityMode mode, const std::string& activityType);
  bool isValid(const std::string* validTypeString) const;
  const DefineRow* FindDefine(const std::string& type) const;
  std::shared_ptr<EntityCustom> MakeEntity(const std::shared_ptr<Item>& item);
  void OnActivityStateChanged(Framework::BaseEvent& evt);

  std::optional<BaseRow> baseConfig;
  QuenlowSDK::Storage::StorageActivityCustom* data = nullptr;
  std::vector<GroupRow> groups;
  std::unordered_map<std::string, std::shared_ptr<const DefineRow>> configDefinesById;
  std::unordered_map<int32_t, std::shared_ptr<EntityRow>> configsById;
  std::unordered_map<int32_t, std::vector<std::shared_ptr<EntityRow>>> configByGroup;
  // Iterates in the order in which the groups were inserted, which a plain unordered_map would not
  // promise.
  tsl::ordered_map<int32_t, EntityList> entityByGroup;
  // Shares ownership of its entities: erasing one here does not destroy it while a group list or a
  // caller still holds the pointer.
  std::unordered_map<std::string, std::shared_ptr<EntityCustom>> entityById;
  std::unordered_map<std::string, std::shared_ptr<OperatingActivityEntity>> entityByIdOperating;
  Framework::EventListener stateListener;
};

}  // namespace Activity
