// The reminder rows into scheduled notifications.
#include "services/NotificationManager.h"

#include "config/tables/MainDataConfigManager.h"
#include "economy/EnergyModel.h"
#include "framework/utils/CommonUtilsLog.h"
#include "services/LocalizationManager.h"
#include "services/MobileNotificationManager.h"

namespace {
// Turns the rows of the reminder table into scheduled notifications. PushLocalNotifications
// clears, works out a delay by row type and passes each accepted row to SendNotification, which
// forwards positive delays to MobileNotificationManager. The clearing covers the whole centre, so
// it also removes reminders planned by NotificationSubsystem.
const engine::Color kReminderColor(255 / 255.0f, 68 / 255.0f, 68 / 255.0f, 1.0f);
}

void NotificationManager::PushLocalNotifications() {
  const auto* rows = Quenlow::MainDataConfigManager::Instance()->GetAllNotification();
  // Checked before clearing, so a missing table keeps the old schedule; an empty one still clears
  // it.
  if (!rows) return;
  ClearNotifications();
  CommonUtils::Log("Refresh PushLocalNotifications", ColorOfLog::magenta);
  auto* texts = LocalizationManager::Instance();
  for (const auto& [id, row] : *rows) {
    // A delay in whole milliseconds of 64 bits: a row's seconds never overflow it.
    int64_t delayMs = 0;
    // Widened before multiplying: 2592000 seconds (30 days) become 2592000000 ms, beyond a signed
    // 32-bit value.
    if (row.type == 1)
      delayMs = static_cast<int64_t>(row.timeInSecond) * 1000;
    else if (row.type == 2)
      delayMs = EnergyModel::Instance()->MilisecondsBeforeEnergyFull();
    else
      continue;
    if (row.type == 2 && delayMs < 1) continue;
    SendNotification(row.id, delayMs, texts->GetLocalizedString(APP_NAME_KEY), texts->GetLocalizedString(row.text),
                     kReminderColor, "", "", false, "default", false);
  }
}

void NotificationManager::ClearNotifications() {
  CommonUtils::Log("Clearing Local Notifications", ColorOfLog::black);
  MobileNotificationManager::ClearScheduledNotifications();
  MobileNotificationManager::ClearDisplayedNotifications();
}

void NotificationManager::SendNotification(int32_t id, int64_t delayMs, const std::string& title,
                                           const std::string& message, const engine::Color& bgColor,
                                           const std::string&, const std::string&, bool repeats,
                                           const std::string& channel, bool inForeground) {
  // Lets callers pass times already gone: a 19:00 reminder planned at 20:00 arrives as -3600000
  // and is dropped.
  if (delayMs <= 0) return;
  MobileNotificationManager::SendNotification(id, delayMs, title, message, bgColor, title, "", repeats, channel,
                                              inForeground);
}
