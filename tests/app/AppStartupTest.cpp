// The app's roots: the sub-system list and its order, the scene switch two frames after a request, the
// quality tier per device class, and going to the background.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/AccountSubSystem.h"
#include "app/AppleAccountSubSystem.h"
#include "app/GameMain.h"
#include "engine/assets/Resources.h"
#include "engine/core/LowMemory.h"
#include "app/GamePauseManager.h"
#include "app/GameSettingSubSystem.h"
#include "app/GameStartWarmer.h"
#include "app/MyMain.h"
#include "app/NetworkSubSystem.h"
#include "app/PreloadSubSystem.h"
#include "app/IPadAdapter.h"
#include "app/QualityMgr.h"
#include "engine/core/QualitySettings.h"
#include "app/QualitySubSystem.h"
#include "framework/utils/TargetFramerateUpdater.h"
#include "app/SceneFsm.h"
#include "app/UISubSystem.h"
#include "economy/UserData.h"
#include "economy/BattlePassSubSystem.h"
#include "monetisation/PurchaseSubSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Screen.h"
#include "sdk/asset/ResourcesManager.h"
#include "match3/MatchLayoutJson.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/ProfilerSystem.h"
#include "framework/scene/RenderTextureFactory.h"
#include "home/RoomManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "home/story/StorySubSystem.h"
#include "monetisation/AdSubSystem.h"
#include "network/APIManager.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/StrategySubSystem.h"
#include "progress/ActivitySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "progress/InventorySubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/SDKManagerPack.h"
#include "services/NotificationSubsystem.h"
#include "services/NotificationManager.h"
#include "services/PrivacyModel.h"
#include "services/SocialSubSystem.h"
#include "services/SoundSubSystem.h"
#include "support/AudioProbe.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageM3Game.h"
#include "support/ApiTesting.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "services/AudioManager.h"
#include "tests/sdk/ScriptedNativeDevice.h"
#include "tests/services/ScriptedNotificationCentre.h"

namespace {

// The fixture sends the SDK's log lines into log once the base set-up has finished, so tests can
// check messages with LogContains as well as state.
class AppStartupTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
};

// Pairs a printable name with a check for the exact type. The dynamic_cast comes first because
// typeid on a null pointer's target throws, and a null entry fails there. The typeid comparison
// then rejects classes derived from T, which the cast alone would accept.
template <typename T>
std::pair<std::string, std::function<bool(Framework::SubSystem*)>> Is(const char* name) {
  return {name, [](Framework::SubSystem* s) { return dynamic_cast<T*>(s) != nullptr && typeid(*s) == typeid(T); }};
}

TEST_F(AppStartupTest, TheGameInstallsBothGroupsInTheirOrder) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  auto* game = MyMain::myGame();
  ASSERT_NE(game, nullptr);
  const auto& groups = game->subSystemManager().groups();
  // Both the two names below and the loop over expected index into groups, so a wrong count has to
  // end the test here.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->name, "Framework");
  EXPECT_EQ(groups[1]->name, "Gameplay");
  // The position in each list is what is tested, not just membership. Adding, removing or moving a
  // sub-system in the game needs the same change here, in the same group.
  std::vector<std::vector<std::pair<std::string, std::function<bool(Framework::SubSystem*)>>>> expected = {
      {Is<Framework::ProfilerSystem>("ProfilerSystem"), Is<Framework::CoroutineManager>("CoroutineManager"),
       Is<Framework::RecycleSystem>("RecycleSystem"), Is<Framework::SDKManagerPack>("SDKManagerPack"),
       Is<Framework::RenderTextureFactory>("RenderTextureFactory")},
      {Is<QuenlowSDK::Storage::StorageSubSystem>("StorageSubSystem"), Is<QualitySubSystem>("QualitySubSystem"),
       Is<GameSettingSubSystem>("GameSettingSubSystem"), Is<GamePauseManager>("GamePauseManager"),
       Is<AccountSubSystem>("AccountSubSystem"), Is<NetworkSubSystem>("NetworkSubSystem"),
       Is<NotificationSubsystem>("NotificationSubsystem"), Is<AppleAccountSubSystem>("AppleAccountSubSystem"),
       Is<AdSubSystem>("AdSubSystem"), Is<PurchaseShopSubSystem>("PurchaseShopSubSystem"),
       Is<ResourceUpdateSubSystem>("ResourceUpdateSubSystem"), Is<UserData>("UserData"),
       Is<Framework::GameplayInfoManager>("GameplayInfoManager"), Is<RoomManager>("RoomManager"),
       Is<StorySubSystem>("StorySubSystem"), Is<InGameLevelSubSystem>("InGameLevelSubSystem"),
       Is<InventorySubSystem>("InventorySubSystem"), Is<PurchaseSubSystem>("PurchaseSubSystem"),
       Is<SocialSubSystem>("SocialSubSystem"), Is<ActivitySubSystem>("ActivitySubSystem"),
       Is<SoundSubSystem>("SoundSubSystem"), Is<BattlePassSubSystem>("BattlePassSubSystem"),
       Is<StrategySubSystem>("StrategySubSystem"), Is<UISubSystem>("UISubSystem"), Is<GuideSubSystem>("GuideSubSystem"),
       Is<GameStartWarmer>("GameStartWarmer"), Is<PreloadSubSystem>("PreloadSubSystem")}};
  for (size_t g = 0; g < expected.size(); ++g) {
    const auto& members = groups[g]->subSystems;
    // The sizes must agree before the inner loop runs, because it indexes expected[g] by the
    // positions of members.
    ASSERT_EQ(members.size(), expected[g].size()) << groups[g]->name;
    for (size_t i = 0; i < members.size(); ++i)
      EXPECT_TRUE(expected[g][i].second(members[i].get())) << groups[g]->name << " " << i + 1 << ": expected "
                                                           << expected[g][i].first;
  }
}

// Records its steps in a shared list, so the order across units shows.
class Probe : public Framework::SubSystem, public Framework::IInitable, public Framework::IStart {
 public:
  // Points at a vector owned by the running test. It must be set before any unit's method is
  // called, since each of them writes through it unchecked.
  static inline std::vector<std::string>* steps = nullptr;
  static inline int next = 0;
  // The number is taken at construction, so a unit's name tells when it was created: with next at
  // 0 the first unit is "1", the second "2".
  std::string name = std::to_string(++next);
  void Init() override { steps->push_back("init " + name); }
  void Start() override { steps->push_back("start " + name); }
  void Release() override { steps->push_back("release " + name); }
};

TEST_F(AppStartupTest, UnitsAreSetUpAndStartedInListOrderAndReleasedInReverse) {
  std::vector<std::string> steps;
  Probe::steps = &steps;
  // The counter is static and outlives the test, so it is reset to make the names start at "1"
  // even when the test is repeated in one process.
  Probe::next = 0;
  Framework::SubSystemManager manager;
  manager.AddGroup("Framework");
  manager.AddSubSystem<Probe>();
  // A second unit of the same type is a separate entry and not a replacement: both "1" and "2"
  // appear in the steps.
  manager.AddSubSystem<Probe>();
  manager.AddGroup("Gameplay");
  manager.AddSubSystem<Probe>();
  manager.Start();
  manager.Release();
  // All Init calls, across both groups, come before the first Start, so a Start may rely on any
  // unit having been set up. The reverse release also crosses the group border: 3 goes before 2
  // and 1.
  EXPECT_EQ(steps, (std::vector<std::string>{"init 1", "init 2", "init 3", "start 1", "start 2", "start 3",
                                             "release 3", "release 2", "release 1"}));
  // The vector dies with this test, so the static pointer must not keep its address. The check
  // above is an EXPECT, which lets this line run even when the order is wrong.
  Probe::steps = nullptr;
}

TEST_F(AppStartupTest, SceneChangesRunTwoFramesAfterTheirRequestsAllOfThemInTheOrderMade) {
  auto go = engine::GameObject::Create("SceneFsm");
  // The scene machine has to survive the scene loads it causes, because the raw fsm pointer is
  // used after several of them.
  go->AddComponent<KeepAcrossScenes>();
  auto* fsm = go->AddComponent<SceneFsm>().get();
  ASSERT_EQ(fsm->GetCurrSceneType(), SceneType::Non);
  RunFrames(1);

  fsm->ChangeScene(SceneType::TMGame);
  fsm->ChangeScene(SceneType::TMGame);  // the same request again runs too
  fsm->ChangeScene(SceneType::TMLobby);
  // Equal requests are not merged: two for TMGame and one for TMLobby make three.
  EXPECT_EQ(fsm->PendingChanges(), 3u);
  RunFrames(1);
  // One frame after the requests nothing has changed yet; the next frame carries out all three.
  EXPECT_EQ(fsm->GetCurrSceneType(), SceneType::Non);
  RunFrames(1);
  // Every request ran, in the order made: each a whole exit and enter.
  EXPECT_EQ(fsm->GetCurrSceneType(), SceneType::TMLobby);
  // The previous scene shows that the earlier requests really ran. Had only the last one been
  // carried out, this would still be Non.
  EXPECT_EQ(fsm->GetPreSceneType(), SceneType::TMGame);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TMatchLobby");
  EXPECT_EQ(fsm->PendingChanges(), 0u);

  // Once it has run, the same scene may be asked for again.
  fsm->ChangeScene(SceneType::TMGame);
  RunFrames(2);
  EXPECT_EQ(fsm->GetCurrSceneType(), SceneType::TMGame);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TMatchGame");
}

TEST_F(AppStartupTest, TheQualityTierFollowsTheDeviceClass) {
  using Q = QualitySubSystem;
  using P = engine::RuntimePlatform;
  // Rows sit on both sides of the limits: 1199 MB gives Medium and 1200 does not, 1249 MHz gives
  // Medium and 1250 does not. One low reading is enough, as 1249 MHz with 4096 MB shows. A reading
  // of 0 does not count against the device: 0 MHz with 1200 MB stays MobileHigh, while 1000 MHz
  // with 0 MB is Medium because of its clock. The Linux row has low values in both and still gets
  // MobileHigh.
  struct Case {
    P platform;
    int64_t mhz, mb;
    Q::QualityLevel tier;
  } cases[] = {
      {P::Android, 0, 1200, Q::QualityLevel::MobileHigh}, {P::Android, 0, 1199, Q::QualityLevel::Medium},
      {P::Android, 1249, 4096, Q::QualityLevel::Medium},  {P::Android, 1250, 4096, Q::QualityLevel::MobileHigh},
      {P::Android, 0, 0, Q::QualityLevel::MobileHigh},    {P::Android, 1000, 0, Q::QualityLevel::Medium},
      {P::IPhonePlayer, 1000, 1199, Q::QualityLevel::Medium}, {P::IPhonePlayer, 0, 0, Q::QualityLevel::MobileHigh},
      {P::LinuxPlayer, 100, 256, Q::QualityLevel::MobileHigh},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Q::_CalculateQualityLevel({c.platform, c.mhz, c.mb}), c.tier)
        << static_cast<int>(c.platform) << " " << c.mhz << " MHz " << c.mb << " MB";

  // These lookups are static and change no engine state; only ApplyLevel further down does that.
  EXPECT_EQ(Q::TargetFrameRateOf(Q::QualityLevel::Medium), 30);
  EXPECT_EQ(Q::AntiAliasingOf(Q::QualityLevel::Medium), 0);
  EXPECT_EQ(Q::TargetFrameRateOf(Q::QualityLevel::High), 40);
  EXPECT_EQ(Q::AntiAliasingOf(Q::QualityLevel::High), 1);
  EXPECT_EQ(Q::TargetFrameRateOf(Q::QualityLevel::Ultra), 100);

  Q quality;
  quality.ApplyLevel(Q::QualityLevel::Medium);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  // The message names Init although the test never calls it, so the text must not be read as proof
  // that Init ran.
  EXPECT_TRUE(LogContains("QualitySubSystem.Init, set quality level [Medium]"));
  // The engine knows the Medium tier as level 2, so the order of the engine's levels matters to
  // this mapping.
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  // The home screen's rate replaces the tier's own: 30 from Medium becomes the 60 passed in.
  quality.AdjustForHome(60);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(quality.vSyncCount(), 0);
}

TEST_F(AppStartupTest, AWeakDeviceGetsLowResolutionAtlasesAndAResolutionThatAlternates) {
  // The scaled size is worked out from the current screen, so a known resolution has to be in
  // place before the first match.
  engine::Screen::SetResolution(1080, 1920);
  auto go = engine::GameObject::Create("Quality");
  auto* quality = go->AddComponent<QualityMgr>().get();
  // With the clock at 0, memory decides, and 1200 MB is just enough for full textures and an
  // untouched resolution.
  quality->MatchQuality({engine::RuntimePlatform::Android, 0, 1200});
  // The flag is static, so it is shared by every QualityMgr and by the resource paths: the same
  // Bomb_Effect path comes back unchanged here and with "_sd" once the flag is set.
  EXPECT_FALSE(QualityMgr::IsSDTexture);
  const std::string bomb = "Prefabs/MatchEffect/Bomb_Effect";
  EXPECT_EQ(MatchGame::GameResWrapper::GetSDModifiedRes(bomb), bomb);
  EXPECT_EQ(engine::Screen::width(), 1080);
  // One megabyte less puts the device in the weak class, and the same object switches over on a
  // second call.
  quality->MatchQuality({engine::RuntimePlatform::Android, 0, 1199});
  EXPECT_TRUE(QualityMgr::IsSDTexture);
  EXPECT_TRUE(QuenlowSDK::Asset::ResourcesManager::Instance()->useSdAtlas);
  EXPECT_EQ(MatchGame::GameResWrapper::GetSDModifiedRes(bomb), bomb + "_sd") << "the board plays the light effects";
  // The screen's shape is kept only to within a pixel or so: 1699 * 1080 / 1920 is 955.7, while
  // the width set here is 957.
  EXPECT_EQ(quality->scaleHeight, 1699);
  EXPECT_EQ(engine::Screen::width(), 957);
  EXPECT_EQ(engine::Screen::height(), 1699);
  // Scaling a screen that is already scaled does not reproduce the first result: the width goes
  // from 957 to 956. Code that compares widths for equality after repeated calls would see a
  // change.
  quality->SetDesignContentScale(QualityMgr::kDesignWidth, QualityMgr::kDesignHeight);
  EXPECT_EQ(engine::Screen::width(), 956);

  // A screen already smaller than the design keeps its resolution.
  engine::Screen::SetResolution(480, 800);
  auto small = engine::GameObject::Create("Small");
  // A fresh component is used so that no scaled size remembered from the first one can affect the
  // result.
  small->AddComponent<QualityMgr>()->SetDesignContentScale(QualityMgr::kDesignWidth, QualityMgr::kDesignHeight);
  EXPECT_EQ(engine::Screen::width(), 480);
  EXPECT_EQ(engine::Screen::height(), 800);
}

TEST_F(AppStartupTest, TheFixedRateUpdaterRunsWholeStepsAndCarriesTheRest) {
  TargetFramerateUpdater updater;
  int steps = 0;
  updater.Init(60, [&](TargetFramerateUpdater&) { ++steps; });
  // A step at 60 per second lasts 0.0167 s. In 0.040 s two whole steps fit, using 0.0333 s; a
  // third would need 0.050 s.
  updater.Update(0.040f);
  EXPECT_EQ(steps, 2);
  // About 0.0067 s is left over and kept for the next Update. Dropping it would make the updater
  // run slower than its rate. The tolerance allows for float rounding.
  EXPECT_NEAR(updater.m_TimeCount, 0.040f - 2.0f / 60.0f, 1e-5f);
  // While stopped, a full second, worth 60 steps, runs none.
  updater.m_Stop = true;
  updater.Update(1.0f);
  EXPECT_EQ(steps, 2);
}

TEST_F(AppStartupTest, ATabletScalesItsAdaptedObjectsAndAPhoneLeavesThem) {
  // The first size has a height-to-width ratio of 1.33 and the second 2.17; both adapters get the
  // same ScalePad, so the screen alone makes the difference.
  struct Case {
    int32_t w, h;
    float scale;
  } cases[] = {{1536, 2048, 1.5f}, {1080, 2340, 1.0f}};
  for (const auto& c : cases) {
    // The resolution is set before the adapter exists, so it cannot pick up the size from the
    // previous case.
    engine::Screen::SetResolution(c.w, c.h);
    auto go = engine::GameObject::Create("Panel");
    auto adapter = go->AddComponent<IPadAdapter>();
    // ScalePad has to be set before the frame runs, because the scaling is already expected after
    // that one frame.
    adapter->ScalePad = 1.5f;
    RunFrames(1);
    EXPECT_NEAR(go->transform()->localScale().x, c.scale, 1e-4f) << c.w << "x" << c.h;
  }
}


TEST_F(AppStartupTest, StartingOfflineTheGameLooksForTheNetworkEveryThreeSeconds) {
  // No Boot scene is loaded in this test, so the coroutine manager is initialised by hand, ahead
  // of the network sub-system.
  Framework::CoroutineManager::Instance()->Init();
  auto network = std::make_shared<NetworkSubSystem>();
  network->Init();
  EXPECT_FALSE(network->UseNetwork());
  // This passes the first look at 3 s, which finds nothing. The server is installed at 3.5 s, and
  // the following 3 s reach the second look at 6 s.
  RunSeconds(3.5f);
  EXPECT_FALSE(network->UseNetwork());
  // Whatever the name suggests, installing this server is what lets the next look succeed.
  engine::testing::UnreachableApiServer::Install();
  RunSeconds(3.0f);
  EXPECT_TRUE(network->UseNetwork());
  EXPECT_TRUE(LogContains("NetworkSubSystem, Online LoadVersionFile result : True"));
}

TEST_F(AppStartupTest, GoingToTheBackgroundCommitsTheSaveAndTheStoredSettings) {
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  RunFrames(5);
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  // Two separate stores are changed, the save record and the engine's preferences, because going
  // to the background has to commit both.
  storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetCurDifficulty(7);
  engine::Prefs::SetInt("PlayerPrefs_TimeLimit_ExceptTag", 3);
  // Without a pending change here, the check after the pause would pass even if nothing had been
  // saved.
  ASSERT_TRUE(storage->Unsaved());

  // No frame runs between the notice and the checks, so the commit must finish inside the notice
  // itself; work put off to a later frame would fail here.
  engine::Application::NotifyPause(true);
  EXPECT_FALSE(storage->Unsaved());
  EXPECT_TRUE(LogContains("OnApplicationPause, pause = True"));
  EXPECT_TRUE(LogContains("Set LastPauseIDFAState"));

  // What was committed is what a killed process finds on its next start.
  engine::Application::ResetForTests();
  // The paths are set again after the reset. The persistent one must be the same directory as
  // before, since the committed files are read back from it.
  engine::Application::SetPersistentDataPath(dataDir + "/persistent");
  engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
  EXPECT_EQ(engine::Prefs::GetInt("PlayerPrefs_TimeLimit_ExceptTag", 0), 3);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  // The instance is asked for again because the storage pointer was taken before the reset.
  EXPECT_EQ(QuenlowSDK::Storage::StorageManager::Instance()
                ->GetStorage<QuenlowSDK::Storage::StorageM3Game>()
                ->CurDifficulty(),
            7);
}

// The reminder rows are scheduled when the app leaves or quits, and cleared when it comes back or gains focus; the
// start itself clears what an earlier run left.
TEST_F(AppStartupTest, RemindersArePushedOnLeavingAndQuittingAndClearedOnReturnAndFocus) {
  // The centre is installed before Boot loads so that it records the start's own calls too.
  auto centre = services_testing::ScriptedNotificationCentre::Install();
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  RunFrames(5);
  EXPECT_EQ(centre->calls, (std::vector<std::string>{"init", "channel default", "clear shown", "clear scheduled"}));
  // Emptied so that the count at the end covers only what happens after the start.
  centre->calls.clear();
  engine::Application::NotifyPause(true);
  // This must stop the test when the row is absent: scheduled[1] below would otherwise insert an
  // empty entry.
  ASSERT_TRUE(centre->scheduled.count(1));  // the shipped fixed-delay row: 9,000 s
  // The delay is held in milliseconds: 9,000 s is 9,000,000.
  EXPECT_EQ(centre->DelayOf(1), 9000LL * 1000);
  EXPECT_EQ(centre->scheduled[1].channel, "default");
  engine::Application::NotifyPause(false);
  EXPECT_TRUE(centre->scheduled.empty());
  // Losing focus adds no clearing to the total below; gaining it adds one.
  engine::Application::NotifyFocus(false);
  engine::Application::NotifyFocus(true);
  engine::Application::Shutdown();
  // The return and the focus had removed the row, so finding it again shows that quitting
  // schedules by itself.
  EXPECT_TRUE(centre->scheduled.count(1));
  // The total is one for the pause, two for the resume, one for the focus and one for the quit.
  // Leaving therefore clears before it schedules, so rows from an earlier departure do not pile
  // up.
  std::vector<std::string> clears;
  for (const auto& c : centre->calls)
    if (c == "clear scheduled") clears.push_back(c);
  // Pause, resume (the game's and the day plan's), focus, quit.
  EXPECT_EQ(clears.size(), 5u);
}

TEST_F(AppStartupTest, AResumeRunsTheAddedCallbackOnceAndTellsTheBus) {
  GamePauseManager pause;
  int calls = 0;
  int busEvents = 0;
  Framework::EventDispatcher::Instance()->AddEventListener(
      "OnApplicationPause", Framework::EventListener([&](Framework::BaseEvent&) { ++busEvents; }));
  // The callback is used up by the first return: two round trips follow, but calls stays at 1.
  pause.AddCallback([&] { ++calls; });
  // The registered reason is gone after the returns, which is why PauseReason reads 0 at the end.
  pause.RegisterPauseReason(GamePauseManager::Share);
  pause.OnApplicationPause(true);
  pause.OnApplicationPause(false);
  pause.OnApplicationPause(true);
  pause.OnApplicationPause(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pause.PauseReason(), 0);
  RunFrames(1);  // the bus delivers on the next frame
  // Each OnApplicationPause call sends one event, whichever way it goes: two departures and two
  // returns make four.
  EXPECT_EQ(busEvents, 4);
}

// Music stands still while the app is away and goes on from where it stood; music that was not playing stays
// silent; the native sound bank follows.
TEST_F(AppStartupTest, MusicAndNativeSoundsPauseInTheBackgroundAndResumeOnReturn) {
  auto native = sdk_testing::ScriptedNativeDevice::Install();
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  // Past the start-up: a new player's intro video stops all music while it plays.
  auto inLevel = [] { return SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::MatchGame; };
  // Waits at most 1,200 frames and stops as soon as the level is reached; inLevel tests mInstance
  // first because the scene machine may not exist yet.
  for (int i = 0; i < 60 * 20 && !inLevel(); ++i) RunFrames(1);
  ASSERT_TRUE(inLevel());
  RunSeconds(1.0f);
  auto* entry = audio_testing::CurrentMusic();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(audio_testing::CurrentMusicName(), "bgm_level_1");
  auto* music = entry->audioSource.get();
  ASSERT_NE(music, nullptr);
  // Read directly before the pause with no frame in between, so the position can be compared
  // exactly after the wait.
  float before = music->time();

  engine::Application::NotifyPause(true);
  EXPECT_FALSE(music->isPlaying());
  // A stopped source also reports that it is not playing; the entry's paused flag is what marks it
  // as music to resume.
  EXPECT_TRUE(entry->paused);
  RunSeconds(2.0f);
  EXPECT_FLOAT_EQ(music->time(), before);
  ASSERT_EQ(audio_testing::CurrentMusic(), entry) << "a paused entry stays";
  engine::Application::NotifyPause(false);
  EXPECT_TRUE(music->isPlaying());
  RunSeconds(1.0f);
  // Tests for a different position and not a later one, which also holds if a looping track has
  // wrapped round.
  EXPECT_NE(music->time(), before);
  // Checked before the second round trip, which is not part of this expected list.
  EXPECT_EQ(native->calls, (std::vector<std::string>{"PauseAllSound", "ResumeAllSound"}));

  // Stopped at the source and not paused, so the coming return has nothing to resume and must not
  // start it.
  music->Stop();
  engine::Application::NotifyPause(true);
  engine::Application::NotifyPause(false);
  EXPECT_FALSE(music->isPlaying());
}

// An engine reset frees the first scene's roots without their OnDestroy: the next run must find no scene
// machine and no second root left over from the last one (a test process runs many such resets).
TEST_F(AppStartupTest, AnEngineResetLeavesNoRootBehindForTheNextStart) {
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  RunFrames(1);
  // Both roots must exist before the reset, or finding them gone afterwards would prove nothing.
  ASSERT_TRUE(SceneFsm::mInstance);
  ASSERT_TRUE(GameMain::Instance);
  engine::Application::ResetForTests();
  EXPECT_FALSE(SceneFsm::mInstance);
  EXPECT_FALSE(GameMain::Instance);
  engine::Application::SetPersistentDataPath(dataDir + "/persistent");
  engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
  engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
  // The root is built by hand instead of loading Boot, so a scene machine found afterwards could
  // only be one left over from the earlier run.
  engine::GameObject::Create("MyMain")->AddComponent<MyMain>();
  RunFrames(2);  // the start steps look for a scene machine and find none
  EXPECT_FALSE(SceneFsm::mInstance);
}

// The return from the background plays its interstitial only on the home screen, and not on the return that
// was marked to skip it; every return reaches the ad service.
TEST_F(AppStartupTest, OnlyAReturnToTheHomeScreenPlaysTheBackgroundInterstitial) {
  auto roots = engine::GameObject::Create("Roots");
  roots->AddComponent<KeepAcrossScenes>();
  auto* fsm = roots->AddComponent<SceneFsm>().get();
  roots->AddComponent<GameMain>();
  auto* ads = AdSubSystem::Instance();
  // Switches the static flag on for this test only. The destructor also runs when a failed ASSERT
  // returns early, so the setting cannot leak into later tests.
  struct Offer {
    Offer() { AdSubSystem::InterstitialByPlacement = true; }
    ~Offer() { AdSubSystem::InterstitialByPlacement = false; }
  } offer;
  // The two Home rows differ only in the skip mark, which isolates its effect; the remaining rows
  // leave it unset, so there the scene alone prevents the interstitial.
  struct Case {
    SceneType scene;
    bool skipMarked;
    bool plays;
  } cases[] = {{SceneType::Home, false, true},     {SceneType::Home, true, false},
               {SceneType::MatchGame, false, false}, {SceneType::TMLobby, false, false},
               {SceneType::TMGame, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(SceneTypeName(c.scene));
    // A request for the current scene would run as a whole exit and enter, so the second Home row
    // makes none. The others need the two frames a change takes.
    if (fsm->GetCurrSceneType() != c.scene) {
      fsm->ChangeScene(c.scene);
      RunFrames(2);
    }
    ASSERT_EQ(fsm->GetCurrSceneType(), c.scene);
    // The mark is set before leaving and applies to the return that follows.
    if (c.skipMarked) ads->SkipAPauseInt();
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    // Read before any frame runs, while an offered interstitial is still pending.
    EXPECT_EQ(ads->PendingInterstitial(), c.plays ? "MONETIZATION_AD_EVENT_PLACEMENT_I_BACKGROUND_BACK" : "");
    EXPECT_FALSE(ads->CheckSkipPauseInt()) << "every return takes the skip mark";
    // With no ad network here the interstitial ends unseen on the next frame.
    RunFrames(2);
    EXPECT_EQ(ads->PendingInterstitial(), "");
  }
}

// The system's low-memory notice reaches the second root, which unloads the assets only the cache holds; a
// held asset stays, and once the root is gone the notice frees nothing.
TEST_F(AppStartupTest, ALowMemoryNoticeUnloadsTheAssetsNothingHolds) {
  auto roots = engine::GameObject::Create("Roots");
  roots->AddComponent<GameMain>();
  RunFrames(1);
  auto held = engine::Resources::Load<engine::TextAsset>("Configs/Home/globaldata");
  // The temporary strong pointer is gone when this statement ends, so the weak one shows whether
  // the cache still keeps the asset.
  std::weak_ptr<engine::TextAsset> unused = engine::Resources::Load<engine::TextAsset>("Configs/Home/noad");
  ASSERT_TRUE(held);
  ASSERT_FALSE(unused.expired()) << "the cache holds it";
  engine::LowMemory::Notify();
  EXPECT_TRUE(unused.expired());
  // Loading again gives the same object, so the held asset was never dropped from the cache; a
  // reload would have produced a new one at another address.
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Configs/Home/globaldata"), held);

  // The root is given a frame to go away before the second notice is sent.
  engine::Destroy(roots);
  RunFrames(1);
  // Loaded afresh because the first notice freed the earlier copy; otherwise the weak pointer
  // would already be expired and the last check could not pass.
  unused = engine::Resources::Load<engine::TextAsset>("Configs/Home/noad");
  engine::LowMemory::Notify();
  EXPECT_FALSE(unused.expired()) << "no handler is left";
}

}  // namespace
