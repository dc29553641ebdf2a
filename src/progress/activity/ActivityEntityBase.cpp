// The shared state rules of a live activity: conditions, refresh by the clock and the change notifications.
#include "progress/activity/ActivityEntityBase.h"

#include <memory>

#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsTime.h"
#include "progress/activity/ActivityEvents.h"
#include "progress/activity/ProxyBase.h"
#include "progress/activity/Utils.h"
#include "progress/activity/Model.h"

namespace Activity {

// Derives an activity's state from the server clock, its three moments and its end flags, and
// announces each change. Reading the state runs a refresh, the refresh picks a state, and the
// setter tells direct subscribers before the event bus. No clock callback is set here, so time
// moves the state on only when someone reads or refreshes it. Until the server setup has run, the
// conditions fail and the entity cannot become open.
std::string ActivityEntityBase::ToString() {
  std::string type = ActivityType();
  constexpr std::string_view kOps = "OPS_EVENT_TYPE_";
  for (size_t at = type.find(kOps); at != std::string::npos; at = type.find(kOps)) type.erase(at, kOps.size());
  std::string mode = "null";
  if (initialedFromServer) {
    mode = ModeName(Mode());
    mode.erase(mode.size() - 4);  // "Mode"
  }
  return type + "(" + mode + ") state:" + StateName(CurrentState()) + "\n";
}

ActivityState ActivityEntityBase::CurrentState() {
  RefreshState();
  return m_state;
}

// An equal value returns early, which keeps repeated refreshes silent. The new state is stored
// before anyone is told, so a listener that reads the state again finds it settled and does not
// set off a second round.
void ActivityEntityBase::SetCurrentState(ActivityState value) {
  if (value == m_state) return;
  ActivityState old = m_state;
  m_state = value;
  Utils::L("type:" + ActivityType() + " state changed from [" + StateName(old) + "] to [" + StateName(value) + "]");
  onStateChanged.Invoke(old, value);
  ActivityStateChangedEvent::DispatchEvent(kActivityStateChanged, old, value, StartNextActivityState());
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::ActivityUpdateEvent>());
}

bool ActivityEntityBase::VerifyConditions() const {
  uint64_t now = Utils::GetServerTime();
  if (now < StartTime() || !initialedFromServer || NaturalEnd() || ManualEnd()) return false;
  const auto& proxy = Model::Instance()->CustomProxy;
  const auto& openType = OpenType();
  const auto& openTypeParam = OpenTypeParam();
  // Without a proxy, or with either condition list absent, there is nothing further to test and
  // the activity passes.
  if (!proxy || !openType || !openTypeParam) return true;
  return proxy->CheckOpenType(Mode(), ActivityType(), *openType, *openTypeParam);
}

void ActivityEntityBase::RefreshState() { BaseRefreshState(); }

// With start 1000, finish 5000 and reward end 8000, and conditions met, time 3000 gives Open, 5000
// gives InReward, 8000 is still InReward, and 8001 records the natural end and gives Closed.
// Failed conditions within that span give None, not Closed.
void ActivityEntityBase::BaseRefreshState() {
  uint64_t now = Utils::GetServerTime();
  if (!ManualEnd() && !NaturalEnd()) {
    if (now <= RewardEndTime()) {
      if (VerifyConditions())
        SetCurrentState(now < FinishTime() ? ActivityState::Open : ActivityState::InReward);
      else
        SetCurrentState(ActivityState::None);
      return;
    }
    // An override may refresh again from inside this call; the state is then already Closed and
    // the last line changes nothing.
    SetNaturalEnd(true);
  }
  SetCurrentState(ActivityState::Closed);
}

void ActivityEntityBase::SetupFromServerData(const std::string&, const std::string&, uint64_t, uint64_t, uint64_t, bool,
                                             const std::string&, const std::string&, const std::string&) {
  // Must precede the refresh, since the conditions fail while this flag is unset.
  initialedFromServer = true;
  RefreshState();
}

bool ActivityEntityBase::IsActivityOpened() {
  uint64_t now = Utils::GetServerTime();
  return VerifyConditions() && StartTime() <= now && now < FinishTime();
}

bool ActivityEntityBase::IsActivityInReward() {
  uint64_t now = Utils::GetServerTime();
  return VerifyConditions() && FinishTime() <= now && now < RewardEndTime();
}

uint64_t ActivityEntityBase::RemainingTime() const {
  uint64_t now = Utils::GetServerTime();
  // The times are unsigned, so subtracting after the finish would wrap to a huge value; the
  // comparison yields 0 instead.
  return FinishTime() > now ? FinishTime() - now : 0;
}

uint64_t ActivityEntityBase::RemainingRewardTime() const {
  uint64_t now = Utils::GetServerTime();
  return RewardEndTime() > now ? RewardEndTime() - now : 0;
}

std::string ActivityEntityBase::RemainingTimeString() const {
  return CommonUtils::FormatLongToTimeStr(static_cast<int64_t>(RemainingTime()), false);
}

std::string ActivityEntityBase::RemainingRewardTimeString() const {
  return CommonUtils::FormatLongToTimeStr(static_cast<int64_t>(RemainingRewardTime()), false);
}

// Counted in 64 bits: a 32-bit difference wraps after about 24.86 days.
int64_t ActivityEntityBase::GetDayNumber(int64_t timeStamp) const {
  int64_t t = timeStamp > 0 ? timeStamp : static_cast<int64_t>(Utils::GetServerTime());
  // Whole days elapsed, with the rest dropped: 36 hours after the start is day 1.
  return (t - static_cast<int64_t>(StartTime())) / static_cast<int64_t>(Utils::kMillisecondsPerDay);
}

}  // namespace Activity
