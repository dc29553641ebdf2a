// An outside analytics event sent through the analytics plug-in of the SDK.
#pragma once
#include <string>

namespace CommonUtils {

// Tracks the event with time 0 and `info` when the SDK has its analytics plug-in; otherwise nothing.
void SendFireBaseEvent(const std::string& event_name, const std::string& info);

}  // namespace CommonUtils
