// The phone's notification centre behind an interface, and the class-wide wrapper the reminders go through: a
// default channel, scheduling by explicit id, clearing, and the notification that opened the app.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

struct MobileNotification {
  int32_t id = 0;
  std::string title, message, channel, userData;
};

enum class MobileNotificationImportance : int32_t { None = 0, Low = 2, Default = 3, High = 4 };

// One notification as the centre takes it.
struct CentreNotification {
  std::string title, text;
  engine::Color color;
  int64_t fireTimeUtcMs = 0;
  std::string largeIcon, smallIcon, intentData;
  bool autoCancel = true;
  bool showTimestamp = true;
  std::optional<int64_t> repeatIntervalMs;
};

struct CentreChannel {
  std::string id, name, description;
  MobileNotificationImportance importance = MobileNotificationImportance::Default;
  bool enableLights = false, enableVibration = false, canBypassDnd = false, canShowBadge = false;
  std::vector<int64_t> vibrationPattern;
  int32_t lockScreenVisibility = 0;
};

// The notification that opened the app.
struct CentreIntent {
  int32_t id = 0;
  std::string title, text, channel, intentData;
};

class INotificationCentre {
 public:
  virtual ~INotificationCentre() = default;
  virtual bool Initialize() = 0;
  virtual void RegisterChannel(const CentreChannel& channel) = 0;
  virtual void SendNotification(const CentreNotification& notification, int32_t id, const std::string& channel) = 0;
  virtual void CancelScheduledNotification(int32_t id) = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  virtual void CancelAllDisplayedNotifications() = 0;
  virtual std::optional<CentreIntent> GetLastNotificationIntent() = 0;
  virtual bool IsChannelEnabled(const std::string& channel) = 0;
  virtual void OpenChannelSettings(const std::string& channel) = 0;
  virtual void SubscribeNotificationReceived(std::function<void(const CentreIntent&)> handler) = 0;
};

// The desktop has no notification centre: it writes one outbox line per call and schedules nothing.
class DesktopNotificationCentre : public INotificationCentre {
 public:
  bool Initialize() override;
  void RegisterChannel(const CentreChannel& channel) override;
  void SendNotification(const CentreNotification& notification, int32_t id, const std::string& channel) override;
  void CancelScheduledNotification(int32_t id) override;
  void CancelAllScheduledNotifications() override;
  void CancelAllDisplayedNotifications() override;
  std::optional<CentreIntent> GetLastNotificationIntent() override { return std::nullopt; }
  bool IsChannelEnabled(const std::string&) override { return true; }
  void OpenChannelSettings(const std::string& channel) override;
  void SubscribeNotificationReceived(std::function<void(const CentreIntent&)>) override {}
};

class MobileNotificationManager {
 public:
  // The centre in use (the desktop one unless a test put another in); null puts the desktop one back.
  static INotificationCentre& Centre();
  static void SetCentre(std::shared_ptr<INotificationCentre> centre);

  // Starts the centre once, with the default channel; then clears everything when asked.
  static void Init(bool clearFlag);
  static void Refresh(bool clearFlag);
  static void RefreshData(bool refreshFlag);
  static int32_t GetLastRespondedNotificationId();
  static std::string GetLastRespondedNotificationData();
  static void CreateChannel(const std::string& id, const std::string& name, const std::string& description,
                            MobileNotificationImportance importance, bool enableLights, bool vibration,
                            const std::vector<int64_t>& vibrationPattern, bool canBypassDnd);
  // Schedules one notification `delayMs` from now; the id, or 0 while the centre has not started.
  static int32_t SendNotification(int32_t id, int64_t delayMs, const std::string& title, const std::string& message,
                                  const engine::Color& color, const std::string& userData, const std::string& largeIcon,
                                  bool repeats, const std::string& channel, bool inForeground);
  static void CancelScheduledNotification(int32_t id);
  static void ClearScheduledNotifications();
  static void ClearDisplayedNotifications();
  static bool GetAuthorizationStatus(const std::string& channel);
  static void OpenNotificationSettings(const std::string& channel);
  static void AddAttachment(int32_t, const std::string&) {}

  // The game's two callbacks; adding and removing are safe from any thread. Add returns a token for Remove.
  using ReceivedCallback = std::function<void(const MobileNotification&)>;
  using RespondedCallback = std::function<void(int32_t id, const std::string& userData)>;
  static int64_t AddNotificationReceived(ReceivedCallback callback);
  static void RemoveNotificationReceived(int64_t token);
  static int64_t AddNotificationResponded(RespondedCallback callback);
  static void RemoveNotificationResponded(int64_t token);
  static bool inited();
};
