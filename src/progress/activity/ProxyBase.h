// The client-defined activity scheduler as the rest of the activity framework sees it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "network/proto/activity.pb.h"
#include "progress/activity/ActivityEntityBase.h"

namespace Activity {

using ResActivity = QuenlowSDK::Network::API::Protocol::ResActivity;
using ResActivityList = google::protobuf::RepeatedPtrField<ResActivity>;

// Model calls Init before it requests a list and Dispose in Release, then lets go of its pointer.
class ProxyBase {
 public:
  virtual ~ProxyBase() = default;
  virtual void Init() = 0;
  virtual void Dispose() = 0;
  virtual void Update() = 0;
  // Model passes it to the freshness test of the cached list together with a fetch time in
  // seconds.
  virtual int32_t GetFetchCd() = 0;
  virtual int32_t GetAdvancedDays() = 0;
  virtual bool IsActivityValid(const std::string& activityType) = 0;
  virtual bool CheckOpenType(ActivityMode mode, const std::string& activityType, const std::vector<int32_t>& openType,
                             const std::vector<int32_t>& openTypeParam) = 0;
  // May return null, so callers test the result. In ProxyCustom a client-defined entity is looked
  // up by userData, while a server-scheduled one is made on its first request and kept by
  // activityId.
  virtual std::shared_ptr<ActivityEntityBase> CreateEntity(ActivityMode mode, const std::string& activityType,
                                                           const std::string& activityId,
                                                           const std::string& userData) = 0;
  virtual std::unordered_map<std::string, std::string> GetActivityCustom() = 0;
  virtual void ClearOutDateActivity(const ResActivityList& activitys) = 0;
  virtual void ResetMainActivity(const std::string& activityType, bool checkTest) = 0;
  virtual bool CheckActivityIsMain(const std::string& activityType, ActivityMode mode, const std::string& guid,
                                   uint64_t startTime) = 0;
  virtual void SaveMainActivity(const std::string& activityType, ActivityMode mode, const std::string& guid,
                                uint64_t rewardEndTime, bool isTestActivity) = 0;
  // False when nothing was changed. In ProxyCustom groupId is used as the number of items the type
  // should have.
  virtual bool SyncActivityCustom(int32_t groupId, const std::string& activityType, const std::string& activityId,
                                  int64_t startTime, int64_t endTime) = 0;
};

// The guid of a server entry: its user data for a client-defined one, else its activity id.
inline const std::string& GuidOf(const ResActivity& entry) {
  // Any mode but OPERATING_MODE selects the user data. The result refers into entry and must not
  // outlive it.
  return entry.activity_mode() != QuenlowSDK::Network::API::Protocol::OPERATING_MODE ? entry.user_data()
                                                                                     : entry.activity_id();
}

}  // namespace Activity
