// Local reminders kept in place of a notification service.
#include "services/NotificationManager.h"

#include "sdk/util/DebugUtil.h"

void NotificationManager::PushLocalNotifications() {
  requests_.emplace_back("push");
  scheduled_.clear();
  // No reminder rows: the away-time plan schedules nothing.
  QuenlowSDK::DebugUtil::Log("NotificationManager: no notification service on this device; {0} reminders recorded",
                             scheduled_.size());
}

void NotificationManager::ClearNotifications() {
  requests_.emplace_back("clear");
  scheduled_.clear();
}

int32_t NotificationManager::SendNotification(int32_t id, int64_t delayMs, const std::string& title,
                                              const std::string& message, const std::string& userData, bool repeats,
                                              const std::string& channel) {
  scheduled_.push_back({id, delayMs, title, message, userData, repeats, channel});
  return id;
}
