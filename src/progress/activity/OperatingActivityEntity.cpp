// The server-scheduled activity entity.
#include "progress/activity/OperatingActivityEntity.h"

#include "progress/activity/Utils.h"

namespace Activity {

const std::string& OperatingActivityEntity::UserData() const {
  // Returned by reference, so the empty text has to outlive the call.
  static const std::string none;
  return none;
}

// Changes nothing and logs the attempt; the flag is set by SetupFromServerData alone.
void OperatingActivityEntity::EndManually(bool) { Utils::E("operating activity cannot be end manually"); }

void OperatingActivityEntity::SetupFromServerData(const std::string& activityId, const std::string& activityType,
                                                  uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime,
                                                  bool manualEnd, const std::string& configJson,
                                                  const std::string& activitySubType, const std::string& userData) {
  _activityType = activityType;
  _activityId = activityId;
  _startTime = startTime;
  _endTime = endTime;
  _rewardEndTime = rewardEndTime;
  _manualEnd = manualEnd;
  // The own fields are written first, so whatever the base reads through the virtual getters
  // during its setup belongs to the new run and not the previous one.
  ActivityEntityBase::SetupFromServerData(activityId, activityType, startTime, endTime, rewardEndTime, manualEnd,
                                          configJson, activitySubType, userData);
}

}  // namespace Activity
