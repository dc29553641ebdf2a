// The client-scheduled activity entity over its save item and schedule row.
#include "progress/activity/EntityCustom.h"

#include "framework/utils/TextFormat.h"
#include "progress/activity/ProxyBase.h"
#include "progress/activity/Utils.h"
#include "progress/activity/Model.h"

namespace Activity {

namespace {
// Runs a client-scheduled activity from a shared save item, which keeps its id and end flags, and
// a shared schedule row, which gives its durations. The server setup stores the id, the first open
// query fixes the start, and refreshes then follow the clock. Ending it by clock or by hand writes
// the flag and its time to the save item before refreshing.
const char* BoolText(bool v) { return v ? "True" : "False"; }
}  // namespace

EntityCustom::EntityCustom(std::shared_ptr<const DefineRow> configDefine, std::shared_ptr<EntityRow> config,
                           std::shared_ptr<Item> data)
    : _configDefine(std::move(configDefine)), _config(std::move(config)), _data(std::move(data)) {
  // The conditions are copied before the refresh below, which may check them. The server has not
  // confirmed the entity yet, so that refresh cannot open it.
  _openType = _configDefine->OpenTypeCustom;
  _openTypeParam = _configDefine->OpenTypeParamCustom;
  RefreshState();
}

const std::string& EntityCustom::ActivityType() const { return StoredText(_data->ActivityType()); }
const std::string& EntityCustom::ActivityId() const { return StoredText(_data->ActivityId()); }
const std::string& EntityCustom::UserData() const { return StoredText(_data->UserData()); }

uint64_t EntityCustom::FinishTime() const {
  // Widened before multiplying: 30 days is 2,592,000 seconds, and times 1000 that no longer fits
  // in 32 bits.
  return StartTime() + static_cast<uint64_t>(static_cast<int64_t>(_config->Duration) * 1000);
}

uint64_t EntityCustom::RewardEndTime() const {
  // A manual end cuts the reward period off at the moment it was made.
  if (ManualEnd()) return _data->ManualEndTime();
  return FinishTime() + static_cast<uint64_t>(static_cast<int64_t>(_config->DurationReward) * 1000);
}

void EntityCustom::RefreshState() {
  // An activity that has not started has no meaningful finish: counted from 0, its reward end
  // would lie far in the past and the base rules would mark it naturally ended.
  if (ActivityId().empty() || StartTime() == 0) {
    SetCurrentState(ActivityState::None);
    return;
  }
  BaseRefreshState();
}

void EntityCustom::SetupFromServerData(const std::string& activityId, const std::string& activityType,
                                       uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime, bool manualEnd,
                                       const std::string& configJson, const std::string& activitySubType,
                                       const std::string& userData) {
  // Stored before the base setup, whose refresh would otherwise see an empty id and settle on
  // None.
  _data->SetActivityId(activityId);
  ActivityEntityBase::SetupFromServerData(activityId, activityType, startTime, endTime, rewardEndTime, manualEnd,
                                          configJson, activitySubType, userData);
}

bool EntityCustom::IsActivityOpened() {
  if (!VerifyConditions()) return false;
  uint64_t now = Utils::GetServerTime();
  // The first time anyone asks after the server confirmed it: the activity starts running now.
  if (_data->StartTime() == 0) _data->SetStartTime(now);
  return StartTime() <= now && now < FinishTime();
}

ActivityState EntityCustom::StartNextActivityState() const {
  // Accepts a name or a number, so "InReward" and "2" mean the same; unreadable text waits for
  // Closed.
  return ParseState(_config->StartNextActivityState).value_or(ActivityState::Closed);
}

void EntityCustom::SetNaturalEnd(bool naturalEnd) {
  if (_data->NaturalEnd() == naturalEnd) {
    Utils::E(TextFormat::Format("SetNaturalEnd failed: _data.NaturalEnd({0}) == naturalEnd({1})",
                                BoolText(_data->NaturalEnd()), BoolText(naturalEnd)));
    return;
  }
  // Set before the refresh, which can itself lead back here: once the flag is stored, the nested
  // refresh goes straight to Closed instead of ending the activity again.
  _data->SetNaturalEnd(naturalEnd);
  _data->SetNaturalEndTime(naturalEnd ? RewardEndTime() : 0);
  RefreshState();
  Utils::L(TextFormat::Format("custom activity NaturalEnd change to {0}", BoolText(naturalEnd)));
}

void EntityCustom::EndManually(bool manualEnd) {
  if (_data->ManualEnd() == manualEnd) {
    Utils::E(TextFormat::Format("EndManually failed: _data.ManualEnd({0}) == manualEnd({1})",
                                BoolText(_data->ManualEnd()), BoolText(manualEnd)));
    return;
  }
  _data->SetManualEnd(manualEnd);
  // Written before the save below, because RewardEndTime returns this value once the manual flag
  // is set.
  _data->SetManualEndTime(manualEnd ? Utils::GetServerTime() : 0);
  if (const auto& proxy = Model::Instance()->CustomProxy)
    proxy->SaveMainActivity(ActivityType(), ActivityMode::CustomMode, UserData(), RewardEndTime(), false);
  RefreshState();
  Utils::L(TextFormat::Format("custom activity ManualEnd change to {0}", BoolText(manualEnd)));
}

// Replaces the whole duration, counted from the start, rather than adding to it. The row is
// shared, so its other holders see the change too.
void EntityCustom::ExtendLifetime(int32_t aliveTime) { _config->Duration = aliveTime; }

}  // namespace Activity
