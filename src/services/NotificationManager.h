// The game's local reminders. The desktop has no notification service, so what would be scheduled is kept
// here instead (and said once per push in the log); there is no reminder table, so nothing is scheduled.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Manager.h"

struct ScheduledNotification {
  int32_t id = 0;
  int64_t delayMs = 0;
  std::string title;
  std::string message;
  std::string userData;
  bool repeats = false;
  std::string channel;
};

class NotificationManager : public Framework::Singleton<NotificationManager> {
 public:
  // Schedules the reminders for the time the player is away, replacing those scheduled before.
  void PushLocalNotifications();
  // Clears every scheduled and shown reminder.
  void ClearNotifications();
  // Schedules one reminder; answers its id.
  int32_t SendNotification(int32_t id, int64_t delayMs, const std::string& title, const std::string& message,
                           const std::string& userData = {}, bool repeats = false, const std::string& channel = {});
  // Nothing to ask on this device.
  void AskForAuthority() {}

  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
  // "push" and "clear" in the order they came.
  const std::vector<std::string>& Requests() const { return requests_; }

 private:
  std::vector<ScheduledNotification> scheduled_;
  std::vector<std::string> requests_;
};
