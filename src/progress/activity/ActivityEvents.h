// Bus events of the live activities: an entity's state change (old, new, next-start state) and the
// seasonal events' set-up.
#pragma once
#include "framework/core/EventDispatcher.h"
#include "progress/activity/ActivityState.h"

namespace Activity {

inline constexpr const char* kActivityStateChanged = "OnActivityStateChanged";
using ActivityStateChangedEvent = Framework::CommonEventN<ActivityState, ActivityState, ActivityState>;

}  // namespace Activity

class ActivityOpenEvent : public Framework::BaseEvent {
 public:
  static constexpr const char* Type = "ACTIVITY_OPEN";
  ActivityOpenEvent() : BaseEvent(Type) {}
};
