// The notification centre's wrapper and the desktop centre.
#include "services/MobileNotificationManager.h"

#include <mutex>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Installed.h"
#include "framework/utils/TextFormat.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/plugins/PluginOutbox.h"

namespace {

using Pluvex::PluginOutbox;

// Holds one process-wide state for notifications and passes requests on to the installed centre.
// Init starts that centre, registers the default channel, looks for an opening intent and
// subscribes; until `inited` is true, CreateChannel and SendNotification do nothing, while the
// cancel calls go through regardless. An opening intent travels through RefreshData into
// `lastNotificationData` and on to the responded callbacks, and an arriving notification goes from
// the centre's subscription to the received callbacks. Both callback lists are copied under the
// lock and called after it is released.
struct State {
  bool inited = false;
  bool initing = false;
  std::string token;
  int64_t lastRespondedTime = 0;
  std::optional<CentreIntent> lastNotificationData;
  // Guards the two callback lists and `nextToken`. It must not be held while a callback runs:
  // std::mutex is not recursive, so a callback that adds or removes one would deadlock.
  std::mutex callbackLock;
  // Shared by both lists and starting at 1, so 0 is never handed out. The reset hook leaves it
  // alone, so a token from before a reset cannot remove a later callback.
  int64_t nextToken = 1;
  std::vector<std::pair<int64_t, MobileNotificationManager::ReceivedCallback>> received;
  std::vector<std::pair<int64_t, MobileNotificationManager::RespondedCallback>> responded;
};

State& S() {
  // Never deleted, so the pointer held by the reset hook stays valid until the process ends.
  static State* state = [] {
    auto* s = new State();
    engine::Application::AddResetHook([s] {
      State& st = *s;
      std::lock_guard<std::mutex> guard(st.callbackLock);
      // Fields are reset one by one because a struct holding a mutex cannot be assigned.
      st.inited = st.initing = false;
      st.token.clear();
      st.lastRespondedTime = 0;
      st.lastNotificationData.reset();
      st.received.clear();
      st.responded.clear();
    });
    return s;
  }();
  return *state;
}

engine::Installed<std::shared_ptr<INotificationCentre>>& CentreSlot() {
  static engine::Installed<std::shared_ptr<INotificationCentre>> slot;
  return slot;
}

}  // namespace

bool DesktopNotificationCentre::Initialize() {
  PluginOutbox::Write("notifications: start");
  return true;
}
void DesktopNotificationCentre::RegisterChannel(const CentreChannel& channel) {
  PluginOutbox::Write("notifications: channel " + channel.id);
}
void DesktopNotificationCentre::SendNotification(const CentreNotification& n, int32_t id, const std::string& channel) {
  PluginOutbox::Write(TextFormat::Format("notifications: schedule {0} on {1} in {2} ms", id, channel,
                                         n.fireTimeUtcMs - engine::WallClock::NowUtcMs()));
}
void DesktopNotificationCentre::CancelScheduledNotification(int32_t id) {
  PluginOutbox::Write(TextFormat::Format("notifications: cancel {0}", id));
}
void DesktopNotificationCentre::CancelAllScheduledNotifications() { PluginOutbox::Write("notifications: cancel all scheduled"); }
void DesktopNotificationCentre::CancelAllDisplayedNotifications() { PluginOutbox::Write("notifications: remove all shown"); }
void DesktopNotificationCentre::OpenChannelSettings(const std::string& channel) {
  PluginOutbox::Write("notifications: open settings of " + channel);
}

INotificationCentre& MobileNotificationManager::Centre() {
  auto& slot = CentreSlot();
  // An empty slot is filled on use, so the reference is never null. It belongs to the slot: fetch
  // it again after SetCentre instead of keeping it.
  if (!slot.Get()) slot.Get() = std::make_shared<DesktopNotificationCentre>();
  return *slot.Get();
}

void MobileNotificationManager::SetCentre(std::shared_ptr<INotificationCentre> centre) { CentreSlot().Set(std::move(centre)); }

bool MobileNotificationManager::inited() { return S().inited; }

void MobileNotificationManager::Init(bool clearFlag) {
  State& s = S();
  // `initing` stops a nested call made while the centre starts. A failed start leaves `inited`
  // false, so a later call tries again. Once started, a repeated call returns before the clearing
  // too, whatever `clearFlag` says.
  if (s.inited || s.initing) return;
  s.initing = true;
  s.inited = Centre().Initialize();
  s.token = "";
  if (s.inited) {
    // Has to follow the assignment of `inited`, since CreateChannel returns early without it.
    CreateChannel("default", "Default", "Default channel", MobileNotificationImportance::Default, true, true, {}, false);
    // Picks up the notification that opened the app. Responded callbacks added before Init hear of
    // it here; later ones can ask the GetLastResponded methods.
    RefreshData(false);
    Centre().SubscribeNotificationReceived([](const CentreIntent& intent) {
      // Filled by position: `text` lands in `message` and `intentData` in `userData`, so
      // reordering the strings of either struct would need a change here.
      MobileNotification notification{intent.id, intent.title, intent.text, intent.channel, intent.intentData};
      std::vector<ReceivedCallback> callbacks;
      {
        std::lock_guard<std::mutex> guard(S().callbackLock);
        for (auto& [token, cb] : S().received) callbacks.push_back(cb);
      }
      for (auto& cb : callbacks) cb(notification);
    });
  }
  s.initing = false;
  if (clearFlag) {
    ClearDisplayedNotifications();
    ClearScheduledNotifications();
  }
}

void MobileNotificationManager::Refresh(bool clearFlag) {
  if (!S().inited)
    Init(clearFlag);
  else
    RefreshData(false);
}

void MobileNotificationManager::RefreshData(bool refreshFlag) {
  State& s = S();
  auto intent = Centre().GetLastNotificationIntent();
  // Overwritten only by a new intent, so the last one is still remembered when the centre reports
  // none.
  if (intent) s.lastNotificationData = intent;
  // With `refreshFlag` the callbacks run even without a new intent; they then get the remembered
  // one, or id 0 and empty data.
  if (!intent && !refreshFlag) return;
  s.lastRespondedTime = engine::WallClock::NowUtcMs();
  std::vector<RespondedCallback> callbacks;
  {
    std::lock_guard<std::mutex> guard(s.callbackLock);
    for (auto& [token, cb] : s.responded) callbacks.push_back(cb);
  }
  for (auto& cb : callbacks) cb(GetLastRespondedNotificationId(), GetLastRespondedNotificationData());
}

int32_t MobileNotificationManager::GetLastRespondedNotificationId() {
  auto intent = Centre().GetLastNotificationIntent();
  if (!intent) intent = S().lastNotificationData;
  return intent ? intent->id : 0;
}

std::string MobileNotificationManager::GetLastRespondedNotificationData() {
  auto intent = Centre().GetLastNotificationIntent();
  if (!intent) intent = S().lastNotificationData;
  return intent ? intent->intentData : "";
}

void MobileNotificationManager::CreateChannel(const std::string& id, const std::string& name, const std::string& description,
                                              MobileNotificationImportance importance, bool enableLights, bool vibration,
                                              const std::vector<int64_t>& vibrationPattern, bool canBypassDnd) {
  if (!S().inited) return;
  // Also by position: the `false` after `canBypassDnd` is `canShowBadge`, and the closing 0 is
  // `lockScreenVisibility`.
  CentreChannel channel{id, name, description, importance, enableLights, vibration, canBypassDnd, false,
                        vibrationPattern, 0};
  Centre().RegisterChannel(channel);
}

int32_t MobileNotificationManager::SendNotification(int32_t id, int64_t delayMs, const std::string& title,
                                                    const std::string& message, const engine::Color& color,
                                                    const std::string& userData, const std::string& largeIcon,
                                                    bool repeats, const std::string& channel, bool) {
  if (!S().inited) return 0;
  CentreNotification n;
  n.title = title;
  n.text = message;
  n.color = color;
  n.fireTimeUtcMs = engine::WallClock::NowUtcMs() + delayMs;
  n.largeIcon = largeIcon;
  n.smallIcon = "notify_icon_small";
  n.intentData = userData;
  n.autoCancel = true;
  n.showTimestamp = true;
  // The delay doubles as the interval: 60000 fires after one minute and then repeats each minute.
  // Otherwise the interval stays unset.
  if (repeats) n.repeatIntervalMs = delayMs;
  Centre().SendNotification(n, id, channel);
  return id;
}

void MobileNotificationManager::CancelScheduledNotification(int32_t id) { Centre().CancelScheduledNotification(id); }
void MobileNotificationManager::ClearScheduledNotifications() { Centre().CancelAllScheduledNotifications(); }
void MobileNotificationManager::ClearDisplayedNotifications() { Centre().CancelAllDisplayedNotifications(); }

bool MobileNotificationManager::GetAuthorizationStatus(const std::string& channel) {
  // The app-wide switch is asked first; the channel's own setting counts only when that is on.
  if (!QuenlowSDK::QuenlowNativeBridge::IsUserNotificationEnabled()) return false;
  return Centre().IsChannelEnabled(channel);
}

void MobileNotificationManager::OpenNotificationSettings(const std::string& channel) {
  if (!QuenlowSDK::QuenlowNativeBridge::IsUserNotificationEnabled())
    QuenlowSDK::QuenlowNativeBridge::OpenNotifycationSetting();
  else
    Centre().OpenChannelSettings(channel);
}

int64_t MobileNotificationManager::AddNotificationReceived(ReceivedCallback callback) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.callbackLock);
  int64_t token = s.nextToken++;
  // An empty callback gets a token but no entry, because calling an empty std::function throws.
  // Removing such a token does nothing.
  if (callback) s.received.emplace_back(token, std::move(callback));
  return token;
}
// A dispatch that has already copied the list can still call the removed callback once.
void MobileNotificationManager::RemoveNotificationReceived(int64_t token) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.callbackLock);
  std::erase_if(s.received, [token](const auto& e) { return e.first == token; });
}
int64_t MobileNotificationManager::AddNotificationResponded(RespondedCallback callback) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.callbackLock);
  int64_t token = s.nextToken++;
  if (callback) s.responded.emplace_back(token, std::move(callback));
  return token;
}
void MobileNotificationManager::RemoveNotificationResponded(int64_t token) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.callbackLock);
  std::erase_if(s.responded, [token](const auto& e) { return e.first == token; });
}
