// Eligibility of an activity for the player and the one main activity per activity type.
#include <algorithm>

#include "progress/activity/ProxyCustom.h"
#include "progress/activity/UtilsCustom.h"
#include "progress/activity/Utils.h"
#include "progress/activity/Model.h"

namespace Activity {

namespace {
// Filters activities by the player's status and keeps, per activity type, a stored main record
// that later runs are measured against. CheckActivityIsMain only answers; the record changes hands
// when SaveMainActivity is called, so a caller that accepts a run has to save it before the next
// check can see it. Times are in milliseconds, and the stored end time is the end of the reward
// phase, not of play. ClearOutDateActivity compares the records with the server's list and frees
// those withdrawn early.
constexpr uint64_t kMillisecondsPerHour = 3600000ULL;
}

bool ProxyCustom::IsActivityValid(const std::string& activityType) {
  return !activityType.empty() && FindDefine(activityType) != nullptr;
}

bool ProxyCustom::CheckOpenType(ActivityMode mode, const std::string& activityType,
                                const std::vector<int32_t>& openType, const std::vector<int32_t>& openTypeParam) {
  return CheckActivityIsValid(mode, activityType) && UtilsCustom::CheckOpenType(openType, openTypeParam, nullptr, false);
}

// CustomMode passes without a lookup, so client-defined types need no define row here; for other
// modes a missing row is logged and refused.
bool ProxyCustom::CheckActivityIsValid(ActivityMode mode, const std::string& activityType) {
  if (mode == ActivityMode::CustomMode) return true;
  const DefineRow* define = FindDefine(activityType);
  if (!define) {
    Utils::E("define of [activityType:" + activityType + "] cannot be found");
    return false;
  }
  return isValid(&define->ValidType);
}

// Null and text other than the two names mean no restriction. A player whose status is None fails
// both names.
bool ProxyCustom::isValid(const std::string* validTypeString) const {
  if (!validTypeString) return true;
  if (*validTypeString == "Novice") return Status() == eCustomStatus::Novice;
  if (*validTypeString == "NonNovice") return Status() == eCustomStatus::NonNovice;
  return true;
}

bool ProxyCustom::CheckActivityIsMain(const std::string& activityType, ActivityMode mode, const std::string& guid,
                                      uint64_t startTime) {
  if (!data) return false;
  // Comes before the record is read, so that a leftover test run cannot hold back a real one
  // through its end time.
  if (!Model::Instance()->CheckHasTestActivity(activityType)) ResetMainActivity(activityType, true);
  if (!CheckActivityIsValid(mode, activityType)) return false;
  std::shared_ptr<QuenlowSDK::Storage::StorageActivityMain> main;
  // With no record the place is free, and the run that already holds it is accepted again whatever
  // its start time.
  if (!data->MainActivity().TryGetValue(activityType, main) || !main || main->Id().value_or("") == guid) return true;
  if (startTime == 0) Utils::E("startTime cannot less or equal zero.");
  uint64_t endtime = static_cast<uint64_t>(main->Endtime());
  if (startTime < endtime) {
    UpdateMutualActivity(activityType, mode, guid);
    return false;
  }
  if (mode == ActivityMode::OperatingMode || main->ActivityMode() != 0) return true;
  // A negative OpenCd is raised to 0 first, as it would turn into a huge unsigned number. With
  // OpenCd 2 the wait is 7200000 ms: after an end time of 10000000, a start at 17200000 passes and
  // one at 17199999 is refused.
  uint64_t cooldown = static_cast<uint64_t>(std::max(0, baseConfig->OpenCd)) * kMillisecondsPerHour;
  if (startTime >= endtime + cooldown) return true;
  UpdateMutualActivity(activityType, ActivityMode::CustomMode, guid);
  return false;
}

void ProxyCustom::SaveMainActivity(const std::string& activityType, ActivityMode mode, const std::string& guid,
                                   uint64_t rewardEndTime, bool isTestActivity) {
  if (!data) return;
  std::shared_ptr<QuenlowSDK::Storage::StorageActivityMain> main;
  if (!data->MainActivity().TryGetValue(activityType, main) || !main) {
    main = std::make_shared<QuenlowSDK::Storage::StorageActivityMain>();
    data->MainActivity().Set(activityType, main);
  }
  main->SetId(guid);
  main->SetEndtime(static_cast<int64_t>(rewardEndTime));
  main->SetActivityMode(static_cast<int32_t>(mode));
  main->SetIsTest(isTestActivity);
}

void ProxyCustom::ResetMainActivity(const std::string& activityType, bool checkTest) {
  if (!data) return;
  std::shared_ptr<QuenlowSDK::Storage::StorageActivityMain> main;
  if (!data->MainActivity().TryGetValue(activityType, main)) return;
  if (!checkTest || (main && main->IsTest())) data->MainActivity().Remove(activityType);
}

void ProxyCustom::ClearOutDateActivity(const ResActivityList& activitys) {
  if (!data) return;
  uint64_t now = Utils::GetServerTime();
  for (const auto& type : data->MainActivity().Keys()) {
    std::shared_ptr<QuenlowSDK::Storage::StorageActivityMain> main;
    if (!data->MainActivity().TryGetValue(type, main) || !main) continue;
    const std::string id = main->Id().value_or("");
    // Ended records stay, because their end time is still needed to work out the cooldown in
    // CheckActivityIsMain.
    if (now >= static_cast<uint64_t>(main->Endtime())) continue;
    auto entry = std::find_if(activitys.begin(), activitys.end(),
                              [&](const ResActivity& a) { return a.activity_type() == type && GuidOf(a) == id; });
    // Reached only for a record whose time is still running: it goes when the server no longer
    // lists that type and guid, or lists it as ended by hand.
    if (entry == activitys.end() || entry->manual_end()) ResetMainActivity(type, false);
  }
}

}  // namespace Activity
