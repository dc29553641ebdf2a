// The local reminders: the table's rows on pause, the day plan at its time of day, clearing on return.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/tables/MainDataConfigManager.h"
#include "economy/EnergyModel.h"
#include "engine/core/Application.h"
#include "framework/core/SubSystemManager.h"
#include "services/LocaleConfigManager.h"
#include "services/MobileNotificationManager.h"
#include "services/NotificationManager.h"
#include "services/NotificationSubsystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageMain.h"
#include "app/BackEventManager.h"
#include "support/EngineTest.h"
#include "tests/sdk/ScriptedNativeDevice.h"
#include "tests/services/ScriptedNotificationCentre.h"

namespace {

using QuenlowSDK::Storage::StorageManager;

// Data runs one way in these cases: LoadTable feeds the config manager, the reminder code under
// test reads the tables, and its sends land in centre->scheduled, keyed by notification id. Delays
// are then measured from the wall clock set in SetUp, so expected values can be worked out by
// hand.
class NotificationTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    clock->SetZone("Europe/Berlin");
    // Berlin is at UTC+1 on this date, and summer time begins only on 29 March, so a plan reaching
    // seven days ahead crosses no clock change and a local day stays 24 hours.
    clock->SetUtcMs(engine::WallClock::FromDateTime(2026, 3, 2, 19, 0, 0));  // 20:00 in Berlin
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    LocaleConfigManager::Instance()->InitConfigs();  // the shipped texts
    // The scripted centre has to be in place before Init, because Init starts whichever centre is
    // set.
    centre = services_testing::ScriptedNotificationCentre::Install();
    MobileNotificationManager::Init(false);
    // Drops the entries made while starting up, so that cases can compare the whole call list
    // exactly.
    centre->calls.clear();
  }
  // The shipped global table with its reminder rows and day plan replaced.
  void LoadTable(const nlohmann::json& rows, const std::string& days = "1,3,7", const std::string& time = "19:00:00") {
    std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/Configs/Home/globaldata.json");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str());
    // The section may be an array holding one object or the object itself. The reference points
    // into doc, so the two writes below are part of what doc.dump() hands over.
    auto& global = doc["global"].is_array() ? doc["global"][0] : doc["global"];
    global["notification_days"] = days;
    global["notification_time"] = time;
    doc["pushnotification"] = rows;
    Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(doc.dump());
  }
  std::shared_ptr<services_testing::ScriptedNotificationCentre> centre;
};

// Of the five rows three are sent: 3 and 8 with a fixed delay and 5 with the energy delay. Row 6
// has a delay of zero and row 7 a type that is not scheduled.
TEST_F(NotificationTest, FixedAndEnergyRowsAreScheduledOnPauseAndASecondPushReplacesTheFirst) {
  LoadTable(nlohmann::json::parse(R"([{"id":3,"type":1,"text":"UI_notification_daily_1","timeInSecond":7200},
      {"id":5,"type":2,"text":"UI_notification_energy_full","timeInSecond":0},
      {"id":6,"type":1,"text":"UI_notification_daily_2","timeInSecond":0},
      {"id":7,"type":9,"text":"UI_notification_daily_2","timeInSecond":60},
      {"id":8,"type":1,"text":"UI_notification_daily_2","timeInSecond":2147483647}])"));
  auto* energy = EnergyModel::Instance();
  // Filling up first makes the shortfall exactly two, whatever the energy was before.
  energy->SetEnergy(energy->MaxEnergyNum());
  energy->SetEnergy(energy->MaxEnergyNum() - 2);  // two refills short
  auto* reminders = NotificationManager::Instance();
  reminders->PushLocalNotifications();
  ASSERT_EQ(centre->scheduled.size(), 3u);
  // 7200 s in the table become 7200 * 1000 = 7,200,000 ms.
  EXPECT_EQ(centre->DelayOf(3), 7200000);
  // Row 5 has timeInSecond 0 and is sent all the same: its delay comes from the energy model, not
  // from the table.
  EXPECT_EQ(centre->DelayOf(5), energy->MilisecondsBeforeEnergyFull());
  // A delay past 32-bit milliseconds is kept whole.
  EXPECT_EQ(centre->DelayOf(8), 2147483647LL * 1000);
  EXPECT_EQ(centre->scheduled[3].notification.title, centre->scheduled[3].notification.intentData);
  EXPECT_EQ(centre->scheduled[3].notification.smallIcon, "notify_icon_small");

  // With nothing left to refill, row 5 has no moment to announce and must drop out of the second
  // push.
  energy->SetEnergyFull();
  centre->calls.clear();
  reminders->PushLocalNotifications();
  // The order matters: both clears come before the first send. Clearing later would wipe the new
  // reminders, and not clearing would leave reminder 5 from the first push.
  EXPECT_EQ(centre->calls, (std::vector<std::string>{"clear scheduled", "clear shown", "send 3", "send 8"}));
  EXPECT_EQ(centre->scheduled.size(), 2u);
}

TEST_F(NotificationTest, ATableWithoutRowsLeavesWhatIsScheduledAndABadRowIsRefusedAlone) {
  LoadTable(nlohmann::json::array());
  // An entry planted by hand, which would vanish if the push cleared before finding that the table
  // has no rows.
  centre->scheduled[1] = {};
  NotificationManager::Instance()->PushLocalNotifications();
  EXPECT_EQ(centre->scheduled.size(), 1u);
  EXPECT_TRUE(centre->calls.empty());

  LoadTable(nlohmann::json::parse(R"([{"id":1,"type":1,"text":"UI_notification_daily_1","timeInSecond":"soon"},
      {"id":2,"type":1,"text":"UI_notification_daily_1","timeInSecond":60}])"));
  // The log counts rows by position from zero, so row 0 is the one with id 1, whose delay is text
  // instead of a number. The lookup below goes by id.
  EXPECT_TRUE(LogContains("globaldata: pushnotification row 0 is refused"));
  const auto* rows = Quenlow::MainDataConfigManager::Instance()->GetAllNotification();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->size(), 1u);
  EXPECT_TRUE(rows->count(2));
}

TEST_F(NotificationTest, TheDayPlanSchedulesIdsInOrderAtItsTimeOfDayWithShuffledTexts) {
  LoadTable(nlohmann::json::array());
  auto subsystem = std::make_shared<NotificationSubsystem>();
  // Reads the days and the time from the table, so LoadTable has to run first.
  subsystem->OnGameResReady();
  EXPECT_EQ(subsystem->notificationDays(), (std::vector<int32_t>{1, 3, 7}));
  // With -1 the delays come from the planned days and time; a positive argument, as in the later
  // call with 5, is a delay in seconds used for each reminder.
  subsystem->CreateLocalNotification(-1);
  EXPECT_TRUE(centre->scheduled.empty());  // the player's switch is off
  subsystem->SetNotification(true);
  subsystem->CreateLocalNotification(-1);
  ASSERT_EQ(centre->scheduled.size(), 3u);
  // 19:00 tomorrow, in three and in seven days, local time: one hour short of whole days from 20:00.
  const int64_t hour = 3600000, day = 24 * hour;
  // From 20:00 today to 19:00 tomorrow is 23 hours, or 82,800,000 ms; the next two are 71 and 167
  // hours. Ids follow the position in the day list, not the day number.
  EXPECT_EQ(centre->DelayOf(0), 1 * day - hour);
  EXPECT_EQ(centre->DelayOf(1), 3 * day - hour);
  EXPECT_EQ(centre->DelayOf(2), 7 * day - hour);
  std::set<std::string> texts;
  for (const auto& [id, s] : centre->scheduled) {
    EXPECT_EQ(s.notification.largeIcon, "");  // the manager sends no large icon
    EXPECT_EQ(s.notification.title, "Halvory Home");
    // rfind with position 0 matches only at the start, so npos means that the text does not begin
    // with a locale key and was really looked up.
    EXPECT_EQ(s.notification.text.rfind("Noti_Text_", 0), std::string::npos) << s.notification.text;
    texts.insert(s.notification.text);
  }
  // The set folds equal texts together, so a size of three proves that no two reminders share one.
  EXPECT_EQ(texts.size(), 3u);

  // Emptied by hand so that the next count can come only from the call that follows.
  centre->scheduled.clear();
  subsystem->CreateLocalNotification(5);
  ASSERT_EQ(centre->scheduled.size(), 3u);
  for (const auto& [id, s] : centre->scheduled) EXPECT_EQ(centre->DelayOf(id), 5000);

  // Turning the switch off also withdraws what is already scheduled.
  subsystem->SetNotification(false);
  EXPECT_TRUE(centre->scheduled.empty());
}

TEST_F(NotificationTest, ConfirmingTheQuitSchedulesThePlanForTheTimeAway) {
  LoadTable(nlohmann::json::array());
  // QuitConfirmed is handed no subsystem, so the shared instance is prepared here instead of one
  // local to the case.
  auto* subsystem = NotificationSubsystem::Instance();
  subsystem->OnGameResReady();
  subsystem->SetNotification(true);
  BackEventManager::QuitConfirmed();
  EXPECT_EQ(centre->scheduled.size(), 3u) << "one reminder per planned day";
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(NotificationTest, PausingSchedulesThePlanAndResumingClearsIt) {
  // A time without seconds is accepted too.
  LoadTable(nlohmann::json::array(), "2", "09:30");
  auto subsystem = std::make_shared<NotificationSubsystem>();
  subsystem->OnApplicationPause(true);  // the plan is not loaded: nothing
  EXPECT_TRUE(centre->calls.empty());
  subsystem->OnGameResReady();
  subsystem->SetNotification(true);
  subsystem->OnApplicationPause(true);
  ASSERT_EQ(centre->scheduled.size(), 1u);
  // Two whole days from 20:00 are 48 h, and 09:30 lies 10 h 30 min before 20:00, which leaves 37.5
  // h or 135,000,000 ms.
  EXPECT_EQ(centre->DelayOf(0), 2 * 24 * 3600000LL - 10 * 3600000LL - 30 * 60000LL);
  subsystem->OnApplicationPause(false);
  EXPECT_TRUE(centre->scheduled.empty());
}

TEST_F(NotificationTest, ABadTimeOfDayKeepsThePlanOffAndAPastTimeSchedulesNothing) {
  // A time that cannot be parsed leaves the subsystem off, and the log names the offending key.
  LoadTable(nlohmann::json::array(), "1", "late");
  auto subsystem = std::make_shared<NotificationSubsystem>();
  subsystem->OnGameResReady();
  EXPECT_FALSE(subsystem->on());
  EXPECT_TRUE(LogContains("notification_time"));
  // Day 0 means today, so the moment falls ten hours before the clock's 20:00 and no reminder may
  // be sent for it.
  LoadTable(nlohmann::json::array(), "0", "10:00:00");  // today at 10:00, already past
  subsystem->OnGameResReady();
  subsystem->SetNotification(true);
  subsystem->CreateLocalNotification(-1);
  EXPECT_TRUE(centre->scheduled.empty());
}

// Changes only the reported API level; everything else behaves as in the scripted device.
class OldAndroid : public sdk_testing::ScriptedNativeDevice {
 public:
  int32_t GetAndroidSDKVersion() const override { return 22; }
};

TEST_F(NotificationTest, AnOldAndroidGetsTheTextsWithoutTheCharactersItCannotShow) {
  QuenlowSDK::QuenlowNativeBridge::SetDevice(std::make_shared<OldAndroid>());
  LocaleConfigManager::Instance()->AddLocaleConfig("en", R"([{"Key":"Noti_Text_1","Value":"Come back \ud83c\udf81 soon \u2605"}])");
  LoadTable(nlohmann::json::array(), "1");
  auto subsystem = std::make_shared<NotificationSubsystem>();
  subsystem->OnGameResReady();
  subsystem->SetNotification(true);
  subsystem->CreateLocalNotification(60);
  ASSERT_EQ(centre->scheduled.size(), 1u);
  // Only the character above U+FFFF is removed. The spaces on both sides of it stay, hence the
  // double space, and U+2605 survives as its three UTF-8 bytes.
  EXPECT_EQ(centre->scheduled[0].notification.text, "Come back  soon \xE2\x98\x85");
}

TEST_F(NotificationTest, TheCentreStartsOnceAndTheNotificationThatOpenedTheAppIsReported) {
  MobileNotificationManager::Init(true);
  EXPECT_TRUE(centre->calls.empty());  // started in SetUp already
  centre->intent = CentreIntent{4, "t", "x", "default", "data"};
  int32_t respondedId = 0;
  // The callback writes to a local by reference, so it has to be removed by its token before the
  // case ends.
  auto token = MobileNotificationManager::AddNotificationResponded([&](int32_t id, const std::string&) { respondedId = id; });
  MobileNotificationManager::RefreshData(false);
  EXPECT_EQ(respondedId, 4);
  EXPECT_EQ(MobileNotificationManager::GetLastRespondedNotificationData(), "data");
  MobileNotificationManager::RemoveNotificationResponded(token);
  // The intent is still set, so a listener left attached could write 4 here again.
  respondedId = 0;
  MobileNotificationManager::RefreshData(true);
  EXPECT_EQ(respondedId, 0);
}

}  // namespace
