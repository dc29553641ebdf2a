// A notification centre for tests: records every call, keeps what is scheduled, and can hand the app an intent.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "services/MobileNotificationManager.h"

namespace services_testing {

// Stands in for the platform's centre behind MobileNotificationManager. Tests read calls for the
// order of events and scheduled for the outcome, and set starts or intent to steer what the
// manager is told.
class ScriptedNotificationCentre : public INotificationCentre {
 public:
  struct Scheduled {
    CentreNotification notification;
    std::string channel;
  };
  // The caller gets the same object the manager was given, so it can inspect and steer it during
  // the case.
  static std::shared_ptr<ScriptedNotificationCentre> Install() {
    auto centre = std::make_shared<ScriptedNotificationCentre>();
    MobileNotificationManager::SetCentre(centre);
    return centre;
  }
  bool Initialize() override {
    calls.push_back("init");
    return starts;
  }
  void RegisterChannel(const CentreChannel& channel) override { calls.push_back("channel " + channel.id); }
  void SendNotification(const CentreNotification& n, int32_t id, const std::string& channel) override {
    calls.push_back("send " + std::to_string(id));
    // Sending an id again overwrites its entry, while calls keeps both sends.
    scheduled[id] = {n, channel};
  }
  // Leaves no trace in calls, so a cancel of one id shows only in scheduled.
  void CancelScheduledNotification(int32_t id) override { scheduled.erase(id); }
  void CancelAllScheduledNotifications() override {
    calls.push_back("clear scheduled");
    scheduled.clear();
  }
  void CancelAllDisplayedNotifications() override { calls.push_back("clear shown"); }
  // Reading does not use the intent up; it is returned until the test resets it.
  std::optional<CentreIntent> GetLastNotificationIntent() override { return intent; }
  bool IsChannelEnabled(const std::string&) override { return true; }
  void OpenChannelSettings(const std::string&) override {}
  void SubscribeNotificationReceived(std::function<void(const CentreIntent&)>) override {}

  // Milliseconds from the test clock's now to a scheduled notification.
  int64_t DelayOf(int32_t id) const { return scheduled.at(id).notification.fireTimeUtcMs - engine::WallClock::NowUtcMs(); }

  bool starts = true;
  std::vector<std::string> calls;
  // DelayOf reads this with at(), which throws for an id that is not scheduled.
  std::map<int32_t, Scheduled> scheduled;
  std::optional<CentreIntent> intent;
};

}  // namespace services_testing
