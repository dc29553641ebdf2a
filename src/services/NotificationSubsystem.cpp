// The reminder day plan.
#include "services/NotificationSubsystem.h"

#include <stdexcept>

#include "config/tables/LocalDateText.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "framework/utils/StringUtils.h"
#include "framework/utils/TextFormat.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/plugins/Util.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "services/NotificationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

namespace {

using engine::WallClock::DateTime;
// Plans one reminder for each configured day offset, at a fixed local time of day. OnGameResReady
// loads the offsets and the time and turns the subsystem on; after that, pausing the app schedules
// the plan and resuming clears it. Scheduling also needs the player's saved switch, which
// CommonSave reaches and which counts as off while there is no save. The texts are shuffled over
// the days on each planning.
constexpr int64_t kDayMs = 86400000;

// "19:00:00", "19:00", or a whole date-time whose time of day is taken; throws std::invalid_argument.
int32_t ParseTimeOfDay(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  // The closing %c matches only if something follows, so the exact count proves the text ended:
  // "19:00:00" gives 3, "19:00:00x" gives 4. A date-time stops before the first colon and falls
  // through to ParseLocalDate.
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) == 3 ||
      (std::sscanf(text.c_str(), "%d:%d%c", &h, &m, &tail) == 2 && (s = 0, true))) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
      throw std::invalid_argument("notification_time \"" + text + "\" is not a time of day");
    // "19:00" gives 68400; the range checks keep the result between 0 and 86399.
    return h * 3600 + m * 60 + s;
  }
  DateTime dt = Quenlow::Config::ParseLocalDate(text, "notification_time");
  return dt.hour * 3600 + dt.minute * 60 + dt.second;
}

QuenlowSDK::Storage::StorageCommonData* CommonSave() {
  using QuenlowSDK::Storage::StorageManager;
  // Null covers an absent or unready manager and, through the catch, a missing record. The pointer
  // belongs to the storage.
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  try {
    return &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->CommonData();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

int32_t NowTimeOfDay() {
  DateTime now = engine::WallClock::LocalNow();
  return now.hour * 3600 + now.minute * 60 + now.second;
}

}  // namespace

void NotificationSubsystem::OnGameResReady() {
  try {
    const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
    if (!global) throw std::runtime_error("the global design row is not loaded");
    // Both values are parsed into locals first, so a bad one throws before the stored days or
    // `_on` change.
    std::vector<int32_t> days = Framework::StringUtils::StringToIntList(global->notification_days);
    int32_t time = ParseTimeOfDay(global->notification_time);
    _notificationDays = std::move(days);
    _time = time;
    _on = true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("NotificationSubsystem: ") + e.what());
    _time = NowTimeOfDay();
  }
}

void NotificationSubsystem::OnApplicationPause(bool pauseStatus) {
  if (!_on) return;
  QuenlowSDK::DebugUtil::Log("{0} OnApplicationPause : {1}", "NotificationSubsystem", pauseStatus ? "True" : "False");
  if (!pauseStatus) {
    NotificationManager::Instance()->ClearNotifications();
    return;
  }
  try {
    CreateLocalNotification(-1);
  } catch (...) {
    QuenlowSDK::DebugUtil::Log("测试在Android 8.0 以上的设备会调用原生的设置通知的接口会报异常，需要catch");
  }
}

// A `delay` of -1 computes each reminder's own time; any other value is a number of seconds used
// for them all.
void NotificationSubsystem::CreateLocalNotification(int32_t delay) {
  if (!IsNotificationOn()) return;
  try {
    int64_t nowUtc = engine::WallClock::NowUtcMs();
    int64_t nowLocal = engine::WallClock::UtcToLocalMs(nowUtc);
    int32_t n = static_cast<int32_t>(_notificationDays.size());
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= n; ++i) order.push_back(i);
    // Days keep their order while the texts are dealt out without repeats. With n days, the texts
    // numbered 1 to n must exist.
    Framework::Algorithm::ShuffleInPlace(order);
    if (n == 0) return;
    auto* texts = LocalizationManager::Instance();
    bool oldAndroid = QuenlowSDK::QuenlowNativeBridge::GetAndroidSDKVersion() <= 22;
    // Local midnight. The second modulo keeps the remainder positive for negative times: -1 leaves
    // 86399999, giving -86400000.
    int64_t todayLocal = nowLocal - ((nowLocal % kDayMs) + kDayMs) % kDayMs;
    for (int32_t i = 0; i < n; ++i) {
      std::string message = texts->GetLocalizedString("&key.Noti_Text_" + std::to_string(order[i]));
      std::string title = texts->GetLocalizedString("&key.Game_Name");
      if (oldAndroid) message = Pluvex::Util::RemoveEmojiFromString(message);
      // A time of 68400 and an offset of 2 add 68400000 + 172800000 ms to midnight.
      int64_t fireLocal = todayLocal + static_cast<int64_t>(_time) * 1000 + _notificationDays[i] * kDayMs;
      int64_t fireUtc = engine::WallClock::LocalToUtcMs(fireLocal);
      // Whole seconds, truncated toward zero as a time span's are.
      int64_t seconds = delay == -1 ? (fireUtc - nowUtc) / 1000 : delay;
      // Ids run from 0 to n - 1. Less than a second left gives 0, which SendNotification drops
      // like a past time.
      NotificationManager::Instance()->SendNotification(i, seconds * 1000, title, message, _color, "", _bigIcon, false,
                                                        "default", false);
      QuenlowSDK::DebugUtil::Log("Sending notification, time = {0}, title = {1}, text = {2} ，delay = {3}",
                                 TextFormat::FormatDateTime(engine::WallClock::ToDateTime(fireLocal), "M/d/yyyy"),
                                 title, message, seconds);
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("NotificationSubsystem: ") + e.what());
  }
}

void NotificationSubsystem::SetNotification(bool on) {
  if (auto* common = CommonSave()) common->SetNotifitionOn(on);
  // Turning off clears at once; turning on schedules nothing until the next pause.
  if (!on) NotificationManager::Instance()->ClearNotifications();
}

bool NotificationSubsystem::IsNotificationOn() const {
  auto* common = CommonSave();
  return common && common->NotifitionOn();
}
