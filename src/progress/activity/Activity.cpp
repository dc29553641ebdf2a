// Open-date bookkeeping of a seasonal event in the activity save record.
#include "progress/activity/Activity.h"

#include "config/tables/LocalDateText.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/Configure.h"
#include "progress/guide/GuideSubSystem.h"
#include "storage/records/StorageActivity.h"

namespace Quenlow {

namespace {

std::string TypeName(::ActivityType type) {
  const char* name = ActivityTypeName(type);
  return name ? name : std::to_string(static_cast<int32_t>(type));
}

// Null both without save data and for a type that was never opened. The entry is shared with the
// save record, so the setters called on it by the methods below change the stored state directly.
std::shared_ptr<QuenlowSDK::Storage::StorageActivityOpenData> OpenEntry(::ActivityType type) {
  auto* data = ::Activity::Configure::GetData();
  std::shared_ptr<QuenlowSDK::Storage::StorageActivityOpenData> entry;
  if (data) data->ActivityOpenStates().TryGetValue(static_cast<int32_t>(type), entry);
  return entry;
}

// With last_type 1 the period runs from the player's own opening day: today's midnight plus
// last_time + 1 days. Opened on day 10 with last_time 3, it ends at midnight starting day 14, so
// days 10 to 13 count in full. Adding milliseconds carries over month ends. Other types use the
// configured end.
std::string EndDateOf(const ActivityControlDataJson& ad) {
  if (ad.last_type != 1) return ad.end_time;
  auto today = engine::WallClock::LocalNow();
  int64_t ms = engine::WallClock::FromDateTime(today.year, today.month, today.day) +
               static_cast<int64_t>(ad.last_time + 1) * 86400000LL;
  auto end = engine::WallClock::ToDateTime(ms);
  return TextFormat::Format("{0}-{1}-{2}", end.year, end.month, end.day);
}

}  // namespace

bool Activity::IsFinished() const {
  auto entry = OpenEntry(Type);
  if (!entry) {
    CommonUtils::LogError(TextFormat::Format("Ask Activity {0} Finish with un open state", TypeName(Type)), false);
    // Counting as finished makes the sub-system's next Update drop an event that has no stored
    // entry.
    return true;
  }
  return entry->IsFinished();
}

void Activity::ActivityFinish() {
  auto entry = OpenEntry(Type);
  if (!entry) {
    CommonUtils::LogError(TextFormat::Format("Activity {0} Finish a un open state", TypeName(Type)), false);
    return;
  }
  // Only the flag changes here; the event leaves the running list when ActivitySubSystem::Update
  // next reads it.
  entry->SetIsFinished(true);
}

engine::WallClock::DateTime Activity::EndTime() {
  if (!_endtime) {
    // Year 1 stands in when there is no entry or its date does not parse, so the event reads as
    // long over. This fallback is cached like a real date.
    engine::WallClock::DateTime value{1, 1, 1, 0, 0, 0, 0, 1, 1};
    if (auto entry = OpenEntry(Type)) {
      try {
        value = Quenlow::Config::ParseLocalDate(entry->EndDate().value_or(""), "end_date");
      } catch (const std::exception& e) {
        CommonUtils::LogError(e.what(), false);
      }
    }
    _endtime = value;
  }
  return *_endtime;
}

bool Activity::TryGuide() {
  if (m_GuideID > 0 && GuideSubSystem::Instance()->TriggerGuide(GuideTriggerType::FixTrigger, {m_GuideID})) {
    // Cleared only after the guide has started, so a refused trigger is tried again on the next
    // call.
    m_GuideID = 0;
    return true;
  }
  return false;
}

bool Activity::Init(const ActivityControlDataJson& ad) {
  auto* data = ::Activity::Configure::GetData();
  if (!data) return false;
  const auto type = ad.ActivityType;
  auto entry = OpenEntry(type);
  if (entry) {
    // The open date identifies an opening and is compared as text. The same date means that the
    // player is resuming: the stored end date is kept, so a period counted from the first day is
    // not extended by each start, and neither ClearActivityStorage nor ActivityBegin runs.
    if (entry->OpenDate().value_or("") == ad.open_time) {
      if (!entry->IsFinished()) return true;
      CommonUtils::Log(TextFormat::Format("Activity {0} can't open for player finished", TypeName(type)),
                       ColorOfLog::lightblue);
      return false;
    }
    entry->SetOpenDate(ad.open_time);
    entry->SetEndDate(EndDateOf(ad));
    entry->SetIsFinished(false);
    ClearActivityStorage();
    CommonUtils::Log(TextFormat::Format("Activity {0} reopen at {1}", TypeName(type), ad.open_time),
                     ColorOfLog::lightblue);
  } else {
    entry = std::make_shared<QuenlowSDK::Storage::StorageActivityOpenData>();
    entry->SetOpenDate(ad.open_time);
    entry->SetEndDate(EndDateOf(ad));
    // The entry is stored before the two virtual calls that follow, so an override that asks
    // IsFinished finds it.
    data->ActivityOpenStates().Set(static_cast<int32_t>(type), entry);
    CommonUtils::Log(TextFormat::Format("Activity {0} first open at {1}", TypeName(type), ad.open_time),
                     ColorOfLog::lightblue);
    ClearActivityStorage();
  }
  ActivityBegin();
  return true;
}

}  // namespace Quenlow
