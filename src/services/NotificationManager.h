// The game's local reminders: the rows of the reminder table, scheduled whenever the app leaves or quits and
// cleared when it comes back.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/math/Color.h"
#include "framework/core/Manager.h"

class NotificationManager : public Framework::Singleton<NotificationManager> {
 public:
  static constexpr const char* APP_NAME_KEY = "&key.Game_Name";

  // Clears what was scheduled and schedules every reminder row again; without rows nothing changes.
  void PushLocalNotifications();
  // Clears every scheduled and shown reminder.
  void ClearNotifications();
  // Schedules one reminder `delayMs` from now; nothing for a delay of 0 or less. The title is also its intent data.
  void SendNotification(int32_t id, int64_t delayMs, const std::string& title, const std::string& message,
                        const engine::Color& bgColor, const std::string& userData, const std::string& bigIcon,
                        bool repeats, const std::string& channel, bool inForeground);
  // Nothing to ask on this device.
  void AskForAuthority() {}
};
