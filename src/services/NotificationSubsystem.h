// The day plan of reminders at a fixed time of day, scheduled when the app pauses and cleared when it returns,
// while the player's switch is on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "framework/core/SubSystem.h"

class NotificationSubsystem : public Framework::GlobalSystem<NotificationSubsystem>, public Framework::IOnApplicationPause {
 public:
  static inline const engine::Color _color{255 / 255.0f, 68 / 255.0f, 68 / 255.0f, 1.0f};
  static constexpr const char* _bigIcon = "app_icon";

  // Reads the day offsets and the time of day from the global design row; on a failure logs it, sets the time
  // to now and leaves the plan as it was.
  void OnGameResReady();
  void OnApplicationPause(bool pauseStatus) override;
  // Schedules the plan's reminders, ids 0..N-1: each `delay` seconds from now, or at its planned time for -1.
  void CreateLocalNotification(int32_t delay);
  void SetNotification(bool on);
  bool IsNotificationOn() const;

  const std::vector<int32_t>& notificationDays() const { return _notificationDays; }
  bool on() const { return _on; }

 private:
  std::vector<int32_t> _notificationDays;
  bool _on = false;
  // The plan's time of day in seconds from midnight.
  static inline int32_t _time = 0;
};
