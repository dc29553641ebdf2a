// Storage manager: first run, persistence across processes, batching, erase, one-time action, damaged values, kills, leaving the app.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/backends/headless/HeadlessBackend.h"
#include "framework/utils/CommonUtilsTime.h"
#include "network/proto/profile.pb.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/util/DamagedSetting.h"
#include "storage/RijndaelManager.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;
using engine::Prefs;

namespace {

class StorageManagerTest : public StorageTest {};

std::string Decipher(const std::string& key) {
  return QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(Prefs::GetString(key));
}

TEST_F(StorageManagerTest, FirstRunWithEmptyStoreKeepsDefaultsAndWritesOnlyTheRemoteCounters) {
  int rebuilds = 0;
  StorageManager::onRebuild().Add([&] { ++rebuilds; });
  InitManager();
  EXPECT_EQ(rebuilds, 0);
  EXPECT_EQ(Manager()->LocalVersion(), 0u);
  EXPECT_EQ(Manager()->RemoteVersionACK(), 0u);
  EXPECT_EQ(Manager()->RemoteVersionSYN(), 0u);
  EXPECT_EQ(Get<StorageMain>()->LastPauseIDFAState(), -1);
  EXPECT_EQ(Get<StorageMain>()->PurchaseShopData().CurShopChainID(), -1);
  EXPECT_FALSE(Prefs::HasKey("StorageData"));
  EXPECT_FALSE(Prefs::HasKey("StorageVersion"));
  EXPECT_EQ(Decipher("RemoteStorageVersion"), "0");
  EXPECT_EQ(Decipher("RemoteVersionLocal"), "0");
  EXPECT_THROW(Manager()->GetStorage<StorageHome>(), std::out_of_range);
}

// The writer runs in a child process; the parent reads the store as a fresh process would.
TEST_F(StorageManagerTest, SaveFromOneProcessReadsBackWholeInAFreshOne) {
  Prefs::Close();  // no store connection crosses the fork
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    InitManager();
    FillAll(records, 7, 3);
    Manager()->SetLocalVersion(41);
    Manager()->SetRemoteVersionACK(40);
    Manager()->SetRemoteVersionSYN(39);
    Manager()->SaveToLocal();
    if (Manager()->lastSavedLocalVersion() != 41) _exit(2);
    Prefs::Close();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  InitManager();
  auto expected = StorageSubSystem::CreateTopLevelRecords();
  FillAll(expected, 7, 3);
  static_cast<StorageCommon&>(*expected[0]).StampUpdatedAt(static_cast<uint64_t>(clock->NowUtcMs()));
  for (size_t i = 0; i < expected.size(); ++i) {
    // Word for word: dictionaries come back in the order their entries were added.
    EXPECT_EQ(records[i]->JsonText(true), expected[i]->JsonText(true)) << expected[i]->ClassName();
  }
  EXPECT_EQ(Manager()->LocalVersion(), 41u);
  EXPECT_EQ(Manager()->lastSavedLocalVersion(), 41u);
  EXPECT_EQ(Manager()->RemoteVersionACK(), 40u);
  EXPECT_EQ(Manager()->RemoteVersionSYN(), 39u);
}

TEST_F(StorageManagerTest, UnsetStringsStayUnsetAndUnknownMembersAreDropped) {
  InitManager();
  Manager()->FromJson(R"({"StorageGhost":{"a":1},"StorageMain":{"notFirstPlay":null,"removeAd":true}})");
  EXPECT_TRUE(Get<StorageMain>()->RemoveAd());
  EXPECT_FALSE(Get<StorageMain>()->NotFirstPlay());
  Manager()->SaveToLocal();
  std::string stored = Decipher("StorageData");
  EXPECT_EQ(stored.find("StorageGhost"), std::string::npos);
  EXPECT_EQ(stored.find("lastPopupLikeUs"), std::string::npos);
  EXPECT_NE(Manager()->ToJson().find("\"lastPopupLikeUs\":null"), std::string::npos);
}

int CountSaves(StorageTest& t, std::string& last) {
  std::string now = Prefs::GetString("StorageData");
  bool changed = now != last;
  last = now;
  (void)t;
  return changed ? 1 : 0;
}

TEST_F(StorageManagerTest, TenChangesInOneSecondGiveOneSaveAndASaveNowSetterSavesNextFrame) {
  InitManager();
  std::string last = Prefs::GetString("StorageData");
  int saves = 0;
  auto* m3 = Get<StorageM3Game>();
  for (int i = 0; i < 10; ++i) {
    m3->SetCurDifficulty(i);
    RunFrames(6, 0.01f);  // 0.6 s in all
    saves += CountSaves(*this, last);
  }
  EXPECT_EQ(saves, 0);
  RunFrames(50, 0.01f);
  saves += CountSaves(*this, last);
  EXPECT_EQ(saves, 1);

  Get<StorageMain>()->SetNotFirstPlay(true);  // change, save
  RunFrames(1, 0.01f);
  EXPECT_EQ(CountSaves(*this, last), 1);
  Get<StorageMain>()->SetNotFirstPlay(true);  // no change: no save
  RunFrames(1, 0.01f);
  EXPECT_EQ(CountSaves(*this, last), 0);
}

TEST_F(StorageManagerTest, ClearAllErasesTheStoreAndInstallsTheResetSave) {
  InitManager();
  FillAll(records, 3, 2);
  Prefs::SetString("SomethingElse", "x");
  Manager()->SetLocalVersion(9);
  Manager()->SetRemoteVersionACK(5);
  Manager()->SetRemoteVersionSYN(6);
  Manager()->SaveToLocal();
  bool replacedClear = false, resolvedServer = false;
  QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::ProfileReplacedEvent>(
      [&](QuenlowSDK::SDKEvents::ProfileReplacedEvent& e) { replacedClear = e.clear; });
  QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::ProfileResolvedEvent>(
      [&](QuenlowSDK::SDKEvents::ProfileResolvedEvent& e) { resolvedServer = e.server; });

  Manager()->ClearAll();
  EXPECT_FALSE(Prefs::HasKey("SomethingElse"));
  EXPECT_EQ(Manager()->LocalVersion(), 0u);
  EXPECT_EQ(Manager()->RemoteVersionACK(), 0u);
  EXPECT_EQ(Manager()->RemoteVersionSYN(), 0u);
  EXPECT_TRUE(replacedClear);
  EXPECT_TRUE(resolvedServer);
  EXPECT_EQ(Get<StorageCommon>()->PlayerId(), 0u);
  EXPECT_EQ(Get<StorageMain>()->HomeData().Rooms().Count(), 0);
  EXPECT_EQ(Get<StorageTarv>()->TarvelDiamond().GetValue(), 0);  // the masked counter is reset too
  EXPECT_EQ(Decipher("StorageVersion"), "0");
}

TEST_F(StorageManagerTest, RunOnceRunsUntilTheStoreIsErased) {
  InitManager();
  int runs = 0;
  EXPECT_TRUE(Manager()->RunOnce([&] { ++runs; }));
  EXPECT_FALSE(Manager()->RunOnce([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  Manager()->ClearAll();
  EXPECT_TRUE(Manager()->RunOnce([&] { ++runs; }));
  EXPECT_EQ(runs, 2);
}

struct DamageCase {
  const char* name;
  // Test lists show the case by name, not as raw bytes.
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
  const char* key;
  std::string stored;  // raw value; "@json:" prefix = encipher the rest
};

class DamagedStoreTest : public StorageManagerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideReportedAndNeverHalfLoaded) {
  const auto& c = GetParam();
  // A good save first.
  InitManager();
  Get<StorageMain>()->SetNotFirstPlay(true);
  Get<StorageTMatch>()->SetMainLevelFailCnt(4);
  Manager()->SetRemoteVersionACK(2);
  Manager()->SaveToLocal();
  uint64_t savedVersion = Manager()->LocalVersion();
  std::string raw = c.stored;
  if (raw.rfind("@json:", 0) == 0) raw = QuenlowSDK::Util::RijndaelManager::Instance()->EncryptToBase64(raw.substr(6));
  Prefs::SetString(c.key, raw);
  Prefs::Save();

  engine::Application::ResetForTests();  // a new run over the same store
  log.clear();
  transport->Reinstall();
  InitManager();

  EXPECT_EQ(Prefs::GetString(std::string(c.key) + ".damaged"), raw);
  EXPECT_EQ(CountLog(engine::LogType::Error), 1u);
  EXPECT_TRUE(LogContains(c.key));
  bool dataKey = std::string(c.key) == "StorageData";
  // Whole records or whole defaults, never a mix.
  EXPECT_EQ(Get<StorageMain>()->NotFirstPlay(), !dataKey);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevelFailCnt(), dataKey ? 0 : 4);
  if (dataKey) {
    EXPECT_TRUE(Manager()->RecoveringDamagedSave());
    EXPECT_EQ(Manager()->LocalVersion(), 0u);
    EXPECT_EQ(Manager()->RemoteVersionACK(), 0u);
  } else if (std::string(c.key) == "StorageVersion") {
    EXPECT_GT(Manager()->LocalVersion(), Manager()->RemoteVersionACK());
  } else {
    EXPECT_EQ(Manager()->LocalVersion(), savedVersion);
  }
  // The next save does not lose the backup.
  Manager()->SaveToLocal();
  EXPECT_EQ(Prefs::GetString(std::string(c.key) + ".damaged"), raw);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(DamageCase{"NotBase64", "StorageData", "%%%not base64%%%"},
                      DamageCase{"Empty", "StorageData", ""},
                      DamageCase{"WrongKey", "StorageData", "AAAAAAAAAAAAAAAAAAAAAA=="},
                      DamageCase{"NotAnObject", "StorageData", "@json:[1,2,3]"},
                      DamageCase{"TruncatedJson", "StorageData", "@json:{\"StorageMain\":{\"notFirstPlay\":tr"},
                      DamageCase{"WrongFieldType", "StorageData",
                                 "@json:{\"StorageMain\":{\"notFirstPlay\":true},\"StorageTMatch\":{\"mainLevel\":\"x\"}}"},
                      DamageCase{"RateUsTimeNotANumber", "StorageData",
                                 "@json:{\"StorageMain\":{\"notFirstPlay\":true},\"StorageTarv\":{\"rateUsData\":{\"lastPopUpTime\":\"today\"}}}"},
                      DamageCase{"LikeUsRecordNotAnObject", "StorageData",
                                 "@json:{\"StorageMain\":{\"notFirstPlay\":true},\"StorageTarv\":{\"likeUsData\":[true]}}"},
                      DamageCase{"VersionNotANumber", "StorageVersion", "@json:12a"},
                      DamageCase{"AckNotBase64", "RemoteStorageVersion", "!!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageManagerTest, StartsKilledBeforeTheirFirstSaveAfterARecoveryKeepABoundedSetOfCopies) {
  // The same damaged bytes at every start: one copy, however many starts die before saving.
  Prefs::SetString("StorageData", "%%%not base64%%%");
  Prefs::Save();
  for (int start = 0; start < 5; ++start) {
    engine::Application::ResetForTests();
    Prefs::SetString("StorageData", "%%%not base64%%%");  // the killed start never replaced it
    InitManager();
  }
  EXPECT_EQ(Prefs::GetString("StorageData.damaged"), "%%%not base64%%%");
  EXPECT_FALSE(Prefs::HasKey("StorageData.damaged.1"));

  // Distinct damage: the newest few are kept, the oldest dropped first.
  for (int n = 0; n < 5; ++n) QuenlowSDK::KeepDamagedCopy("Key", "copy " + std::to_string(n));
  EXPECT_EQ(Prefs::GetString("Key.damaged"), "copy 2");
  EXPECT_EQ(Prefs::GetString("Key.damaged.1"), "copy 3");
  EXPECT_EQ(Prefs::GetString("Key.damaged.2"), "copy 4");
  EXPECT_FALSE(Prefs::HasKey("Key.damaged.3"));
  EXPECT_EQ(QuenlowSDK::KeepDamagedCopy("Key", "copy 3"), "Key.damaged.1");
}

TEST_F(StorageManagerTest, FirstRunStampIsLocalWallClockSoInstallDaysIgnoreTheZoneOffset) {
  clock->SetZone("Pacific/Kiritimati");  // UTC+14
  clock->SetUtcMs(engine::WallClock::FromDateTime(2024, 3, 1, 11, 0));  // 01:00 local, 2 March
  InitManager();
  Get<StorageMain>()->SetLocalFirstRunTimeStamp(CommonUtils::GetCurTime());
  EXPECT_EQ(CommonUtils::GetDayCountsFromInstallInLocal(Get<StorageMain>()->LocalFirstRunTimeStamp()), 0);
  clock->AdvanceMs(22 * 3600000LL);  // 23:00 local, same day
  EXPECT_EQ(CommonUtils::GetDayCountsFromInstallInLocal(Get<StorageMain>()->LocalFirstRunTimeStamp()), 0);
  clock->AdvanceMs(2 * 3600000LL);
  EXPECT_EQ(CommonUtils::GetDayCountsFromInstallInLocal(Get<StorageMain>()->LocalFirstRunTimeStamp()), 1);
}

// A child keeps changing and saving; it is killed at random moments. Every reopen must read a whole
// save (the records agree with the version they were saved with) and versions never go backwards.
TEST_F(StorageManagerTest, KilledAtRandomPointsAlwaysReadsBackAWholeSave) {
  uint64_t lastVersion = 0;
  KillWhileWriting(
      100, 20240101,
      [&](const std::function<void()>& ready) {
        InitManager();
        auto* m3 = Get<StorageM3Game>();
        auto* tarv = Get<StorageTarv>();
        bool onDisk = false;
        for (;;) {
          // Each save holds the local version it was saved at in three places.
          uint64_t next = Manager()->LocalVersion() + 1;
          m3->SetCurMissionChainID(static_cast<int32_t>(next));
          Manager()->SetLocalVersion(next);
          Get<StorageMain>()->HomeData().NodeADCounts().Set(1, static_cast<int32_t>(next));
          Manager()->SetLocalVersion(next);
          tarv->TarvelDiamond().SetValue(static_cast<int32_t>(next));
          Manager()->SetLocalVersion(next);
          Manager()->SaveToLocal();
          if (!onDisk) onDisk = Manager()->WaitForSaves();  // the kill points start once a save is on disk
          ready();  // the kill points lie inside the burst of saves, however slow the start-up is
        }
      },
      [&](int round) {
        uint64_t v = Manager()->LocalVersion();
        ASSERT_EQ(CountLog(engine::LogType::Error), 0u) << "round " << round;
        ASSERT_GE(v, lastVersion) << "round " << round;
        if (v > 0) {
          ASSERT_EQ(static_cast<uint64_t>(Get<StorageM3Game>()->CurMissionChainID()), v) << "round " << round;
          ASSERT_EQ(static_cast<uint64_t>(Get<StorageMain>()->HomeData().NodeADCounts().Get(1)), v);
          ASSERT_EQ(static_cast<uint64_t>(Get<StorageTarv>()->TarvelDiamond().GetValue()), v);
        }
        lastVersion = v;
      });
  EXPECT_GT(lastVersion, 0u);
}

struct LeaveCase {
  const char* name;
  // Test lists show the case by name, not as raw bytes.
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
  int signal;  // 0: the app quits by itself
  bool background;  // sent to the background, then killed there
};

class LeaveTest : public StorageManagerTest, public ::testing::WithParamInterface<LeaveCase> {};

// A change made just before the app goes away, well inside the save interval, is read back by the next run.
TEST_P(LeaveTest, AChangeJustBeforeLeavingIsReadBackByTheNextRun) {
  const auto& c = GetParam();
  pid_t pid = StartChild([&](const std::function<void()>& ready) {
    InitManager();
    Manager()->SetLocalInterval(1e6f);  // no timer save can rescue the change
    auto change = [&] { Get<StorageM3Game>()->SetCurDifficulty(7); };
    if (c.background) {
      change();
      engine::Application::NotifyPause(true);
      ready();
      kill(getpid(), SIGKILL);
    }
    if (c.signal == 0) {
      change();
      engine::Application::Quit(0);
      ready();
    } else {
      // The change is made inside a frame, once the loop listens for the signal.
      engine::Application::AddLoopHook(engine::LoopPhase::AfterUpdate, [&] {
        if (Get<StorageM3Game>()->CurDifficulty() == 7) return;
        change();
        ready();
      });
    }
    engine::HeadlessBackend::Run({});
  });
  ASSERT_GT(pid, 0);
  if (c.signal) kill(pid, c.signal);
  int status = WaitChild(pid);
  if (c.background)
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  else
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  ReopenAsNewRun();
  EXPECT_EQ(Get<StorageM3Game>()->CurDifficulty(), 7);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         ::testing::Values(LeaveCase{"Quit", 0, false}, LeaveCase{"Interrupt", SIGINT, false},
                                           LeaveCase{"Terminate", SIGTERM, false},
                                           LeaveCase{"KilledInTheBackground", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageManagerTest, AFailedCommitLeavesTheRecordsUnsavedUntilALaterSaveStoresThem) {
  InitManager();
  Manager()->UpdateStorageCommon();  // the device facts are in, so the refresh timer changes nothing later
  ASSERT_TRUE(Manager()->SaveToLocal());
  uint64_t saved = Manager()->LocalVersion();
  Get<StorageM3Game>()->SetCurDifficulty(5);

  // A data folder that cannot be made: the store only lives in memory and commits nothing.
  std::string folder = engine::Application::persistentDataPath();
  std::ofstream(dataDir + "/blocker") << "x";
  engine::Application::SetPersistentDataPath(dataDir + "/blocker/persistent");
  EXPECT_FALSE(Manager()->SaveToLocal());
  EXPECT_TRUE(Manager()->Unsaved());
  EXPECT_EQ(Manager()->lastSavedLocalVersion(), saved);

  engine::Application::SetPersistentDataPath(folder);
  RunSeconds(1.5f);  // no further change: the timer tries again
  EXPECT_FALSE(Manager()->Unsaved());
  ReopenAsNewRun();
  EXPECT_EQ(Get<StorageM3Game>()->CurDifficulty(), 5);
}

}  // namespace

#include "sdk/core/EventManager.h"
#include "engine/platform/SystemInfo.h"
#include "sdk/platform/DeviceHelper.h"
#include "tests/sdk/ScriptedNativeDevice.h"
#include "sdk/plugins/SDK.h"
#include "storage/CommonRecord.h"

namespace {

class CommonRefreshTest : public StorageTest {};

class FakeAttribution : public Pluvex::IAttributionClient {
 public:
  void Start(const Pluvex::AttributionClientConfig&) override {}
  void TrackEvent(const Pluvex::AttributionEvent&) override {}
  void TrackAdRevenue(const Pluvex::AttributionAdRevenue&) override {}
  void AddSessionPartnerParameter(const std::string&, const std::string&) override {}
  void AddSessionCallbackParameter(const std::string& key, const std::string& value) override { session[key] = value; }
  void SetPushToken(const std::string&) override {}
  std::string GetAdid() override { return "trackee"; }
  std::string GetIdfa() override { return ""; }
  std::map<std::string, std::string> session;
};

TEST_F(CommonRefreshTest, DeviceFactsFillOnceAndAVersionChangeIsReportedOnce) {
  InitManager();
  int changes = 0;
  std::string seen;
  auto listener = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::NativeVersionChanged>(
      [&](QuenlowSDK::SDKEvents::NativeVersionChanged& e) {
        ++changes;
        seen = e.OldVersion + ">" + e.NewVersion;
      });
  auto attribution = std::make_shared<FakeAttribution>();
  Pluvex::OutsideServices::SetAttribution(attribution);
  auto plugin = std::make_shared<Pluvex::AdjustPlugin>();
  Pluvex::AdjustAttribution reported;
  reported.network = "organic";
  plugin->OnAttributionChanged(reported);
  Pluvex::SDK::GetInstance()->adjustPlugin = plugin;
  auto* common = Get<StorageCommon>();
  common->SetPlayerId(42);
  auto device = sdk_testing::ScriptedNativeDevice::Install();
  device->versionCode = 7;

  Manager()->UpdateStorageCommon();  // a fresh install: filled, nothing reported
  EXPECT_FALSE(QuenlowSDK::Text(common->DeviceType()).empty());
  EXPECT_FALSE(QuenlowSDK::Text(common->DeviceMemory()).empty());
  EXPECT_EQ(QuenlowSDK::Text(common->NaviveVersion()), "7");
  EXPECT_EQ(QuenlowSDK::Text(common->AdjustId()), "trackee");
  EXPECT_EQ(QuenlowSDK::Text(common->Marketing().Network()), "organic");
  EXPECT_EQ(attribution->session["playerId"], "42");
  EXPECT_EQ(changes, 0);

  common->SetDeviceType("kept");
  device = sdk_testing::ScriptedNativeDevice::Install();  // the next run of an updated app
  device->versionCode = 8;
  Manager()->UpdateStorageCommon();
  Manager()->UpdateStorageCommon();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen, "7>8");
  EXPECT_EQ(QuenlowSDK::Text(common->DeviceType()), "kept");
  Pluvex::SDK::GetInstance()->adjustPlugin = nullptr;
}

}  // namespace

namespace {

class StorageCommitTest : public StorageTest {
 protected:
  // The commits that `action` makes, once they have all run.
  int CommitsOf(const std::function<void()>& action) {
    engine::Prefs::IsWritable();  // opened, with its table made
    Manager()->WaitForSaves();
    int before = CommitsInLog();
    action();
    Manager()->WaitForSaves();
    return CommitsInLog() - before;
  }
};

// Every commit syncs the disk: one per logical change, none for reading what is there.
TEST_F(StorageCommitTest, OneCommitPerChangeAndNoneForAStartUpOverAGoodSave) {
  EXPECT_EQ(CommitsOf([&] { InitManager(); }), 1);  // the first run writes ACK and SYN, together
  Get<StorageM3Game>()->SetCurDifficulty(3);
  EXPECT_EQ(CommitsOf([&] { Manager()->SaveToLocal(); }), 1);
  ReopenAsNewRun();
  Manager()->WaitForSaves();
  EXPECT_EQ(CommitsInLog(), 0);
  EXPECT_EQ(Get<StorageM3Game>()->CurDifficulty(), 3);

  EXPECT_EQ(CommitsOf([&] { Manager()->SetRemoteVersionACK(4); }), 1);
  QuenlowSDK::Network::API::Protocol::Profile server;
  server.set_version(9);
  server.set_json(R"({"StorageM3Game":{"cur_mission_chain_id":9}})");
  EXPECT_EQ(CommitsOf([&] { Manager()->ResolveProfileConfict(server, false); }), 1);
  EXPECT_EQ(CommitsOf([&] { Manager()->ResolveProfileConfict(server, true); }), 1);
  EXPECT_EQ(CommitsOf([&] { Manager()->ClearAll(); }), 1);

  engine::Prefs::SetString("StorageData", "broken");
  Manager()->SetRemoteVersionACK(4);
  Manager()->WaitForSaves();
  ReopenAsNewRun();  // the backup and the reset counters: one commit
  Manager()->WaitForSaves();
  EXPECT_EQ(CommitsInLog(), 1);
  EXPECT_TRUE(Manager()->RecoveringDamagedSave());
}

}  // namespace

namespace {

class DeviceIdStoreTest : public StorageTest {};

// The id is the machine's until the save data holds one; from then on the save data's, also in a new run and
// also when it came from another device.
TEST_F(DeviceIdStoreTest, TheDeviceIdIsStoredOnceAndKeptAcrossARestart) {
  using QuenlowSDK::DeviceHelper;
  const std::string machine = engine::SystemInfo::deviceUniqueIdentifier();
  ASSERT_FALSE(machine.empty());
  EXPECT_EQ(DeviceHelper::GetDeviceId(), machine);  // no save data yet: nothing is stored
  InitManager();
  EXPECT_TRUE(QuenlowSDK::Text(Get<StorageCommon>()->DeviceId()).empty());
  const uint64_t before = Manager()->LocalVersion();
  EXPECT_EQ(DeviceHelper::GetDeviceId(), machine);
  EXPECT_EQ(QuenlowSDK::Text(Get<StorageCommon>()->DeviceId()), machine);
  EXPECT_GT(Manager()->LocalVersion(), before);
  const uint64_t stored = Manager()->LocalVersion();
  EXPECT_EQ(DeviceHelper::GetDeviceId(), machine);
  EXPECT_EQ(Manager()->LocalVersion(), stored);  // stored once
  Manager()->SaveToLocal();
  Manager()->WaitForSaves();

  ReopenAsNewRun();
  EXPECT_EQ(QuenlowSDK::Text(Get<StorageCommon>()->DeviceId()), machine);
  EXPECT_EQ(DeviceHelper::GetDeviceId(), machine);
  EXPECT_EQ(Manager()->LocalVersion(), stored);

  Get<StorageCommon>()->SetDeviceId("first-device");  // a save data begun on another device
  Manager()->SaveToLocal();
  Manager()->WaitForSaves();
  ReopenAsNewRun();
  EXPECT_EQ(DeviceHelper::GetDeviceId(), "first-device");
}

}  // namespace
