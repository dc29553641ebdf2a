// The triple-match lobby and level states: when the mode host is entered and left, what the lobby hands
// its tasks, the level's entry report and sound, the replay and the transition held after leaving.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneFsm.h"
#include "app/SceneFsmStates.h"
#include "app/TMatchGameStates.h"
#include "analytics/BIManager.h"
#include "engine/ui/Screen.h"
#include "engine/platform/Prefs.h"
#include "framework/core/EventEnum.h"
#include "framework/core/Main.h"
#include "framework/core/StandInCalls.h"
#include "monetisation/AdLogicManager.h"
#include "network/proto/halvory_bi.pb.h"
#include "analytics/QLBI.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchGlobalSystem.h"
#include "triplematch/TMatchLobbySystem.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "triplematch/level/TMatchMainModel.h"
#include "services/AudioManager.h"
#include "support/AudioProbe.h"
#include "ui/windows/UITransitionController.h"

namespace {

using namespace storage_testing;
using Framework::FsmStateType;

// With the subsystem hook emptied, game.Init() brings up nothing through it, so the states under
// test run only on the managers that the fixture's SetUp prepares.
class TestGame : public Framework::Game {
 protected:
  void _InitSubSystems() override {}
};

constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC

// Drives one local game through real state changes. The lobby and level states are reached through
// their Instance() calls rather than built here, so SetUp clears the lobby's parameter before each
// test.
class TMatchGameStatesTest : public StorageTest {
 protected:
  // The base set-up comes first because the clock and the storage records used below belong to it.
  // Main level 5 is the number the tests lean on: a stored result for level 4 is the one just
  // before it, and the level's entry event reports "5" whatever level is played.
  void SetUp() override {
    StorageTest::SetUp();
    clock->SetUtcMs(kNow);
    engine::testing::CaptureSdkLog(log);
    InitManager();
    engine::Screen::SetResolution(1080, 1920);
    UIManager::Instance()->Init();
    game.Init();
    Get<StorageTMatch>()->SetMainLevel(5);
    Lobby()->fsmParamTMatchLobby = nullptr;
  }
  static StateTMatchLobby* Lobby() { return StateTMatchLobby::Instance(); }
  static StateTMatch* Level() { return StateTMatch::Instance(); }
  // A state change and the frames until it and the lobby's delayed entry have run.
  void Go(Framework::FSMState<Framework::Game>* state, std::any param = {}, bool force = false) {
    // The 0.25 s that follow cover both the change and the lobby's 100 ms entry wait, so the lobby
    // has built its system when this returns. Tests that need to look inside the wait call
    // ChangeState themselves.
    game.ChangeState(state, true, nullptr, force, std::move(param));
    RunSeconds(0.25f);
  }
  void GoLobby() { Go(Lobby(), std::make_shared<FsmParamTMatchLobby>()); }
  void GoLevel(int32_t level) {
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = level;
    Go(Level(), param, true);
  }
  // Null means the lobby handed over no result. Read it after the lobby's delayed entry, since the
  // tasks get their parameter there.
  static std::shared_ptr<TMatchLevelData> HandedToTasks() {
    return TMatchLobbyTaskSystem::Instance()->param.MatchLevelData;
  }
  TestGame game;
};

// With main level 5, only a stored level 4 is handed on. Levels 3 and 5 miss by one on either
// side, and 2147483647, where adding one would overflow an int32_t, must not match either. A
// stored text that cannot be read is logged and hands over nothing, yet the lobby still finishes
// its entry.
TEST_F(TMatchGameStatesTest, TheLobbyFromOutsideTheModeHandsItsTasksOnlyTheResultOfTheLevelJustBeforeTheMainLevel) {
  struct Case {
    std::string stored;  // empty: none stored
    bool handed;
    // Text the log must contain. Empty means the log is not checked, not that it must stay silent.
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"", false, ""},
      {R"({"level":4,"win":true})", true, ""},
      {R"({"level":5})", false, ""},
      {R"({"level":3})", false, ""},
      {R"({"level":2147483647})", false, ""},
      {R"({"win":true})", false, "TMatchLevelData: save member 'level' is missing in stored setting TMatchLevelResultData"},
      {R"({"level":"4"})", false, "TMatchLevelData: save member 'level' is not a number"},
      {"{\"level\":4", false, "TMatchLevelData: not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // From the second case on, the lobby is still current from the case before. Going out to
    // loading makes each pass an arrival from outside the mode, which is when the stored result is
    // read.
    Go(StateLoading::Instance());
    if (c.stored.empty())
      engine::Prefs::DeleteKey(TMatchLevelData::kResultKey);
    else
      engine::Prefs::SetString(TMatchLevelData::kResultKey, c.stored);
    // The case before has already logged EnterFinish, so without this the check that the entry has
    // not yet finished would fail.
    log.clear();
    // Raised beforehand so that finding it false later proves the entry lowered it.
    TMatchModel::Instance()->IsTMatchLeave = true;
    game.ChangeState(Lobby(), true, nullptr, false, std::make_shared<FsmParamTMatchLobby>());
    // Long enough for the lobby to become current, too short for its 100 ms wait to end as well;
    // the further 0.1 s below completes it.
    RunSeconds(0.15f);
    // The state is current, but its entry waits 100 ms before it builds anything.
    EXPECT_TRUE(game.IsInTMatchLobby());
    EXPECT_TRUE(LogContains("FSM---->StateTMatchLobby->Enter"));
    EXPECT_FALSE(LogContains("FSM---->StateTMatchLobby->EnterFinish"));
    RunSeconds(0.1f);
    EXPECT_TRUE(LogContains("FSM---->StateTMatchLobby->EnterFinish"));
    ASSERT_TRUE(Lobby()->tMatchLobbySystem);
    EXPECT_TRUE(TMatchLobbyTaskSystem::Instance()->IsRunning());
    EXPECT_TRUE(WeeklyChallengeSystem::Instance()->modelInited);
    EXPECT_FALSE(TMatchModel::Instance()->IsTMatchLeave);
    EXPECT_EQ(HandedToTasks() != nullptr, c.handed);
    if (c.handed) {
      EXPECT_EQ(HandedToTasks()->level, 4);
    }
    if (!c.logged.empty()) {
      EXPECT_TRUE(LogContains(c.logged));
    }
  }
}

// Follows one mode host by its address: the same object must serve lobby, level and lobby again,
// and only leaving for loading may release it. The level 4 result suits main level 5, so the first
// arrival hands it over, and the null after the level shows that it is not carried into the second
// visit.
TEST_F(TMatchGameStatesTest, LobbyToLevelAndBackKeepsTheModeHostAndOffersTheLevelFinishInterstitial) {
  engine::Prefs::SetString(TMatchLevelData::kResultKey, R"({"level":4})");
  Go(StateLoading::Instance());
  GoLobby();
  TMatchGlobalSystem* host = TMatchGlobalSystem::Instance();
  auto* tasks = TMatchLobbyTaskSystem::Instance();
  // Every interstitial decision runs its first registry check: one that never refuses records the placements asked.
  std::vector<std::string> asked;
  AdLogicManager::Instance()->RegisterFailDelegate(
      AD_Type::Interstitial, QuenlowSDK::Network::API::Protocol::BiEventCommon::COMMON_MONETIZATION_EVENT_REASON_AD_CONFIG_DISABLE,
      [&asked](const std::string& id) {
        asked.push_back(id);
        return false;
      });
  EXPECT_TRUE(asked.empty()) << "no interstitial on arrival from outside the mode";

  Framework::StandInCalls::Clear();
  GoLevel(3);
  EXPECT_TRUE(game.IsInTMatchGame());
  EXPECT_EQ(Lobby()->tMatchLobbySystem, nullptr);
  ASSERT_TRUE(Level()->tMatchSystem);
  EXPECT_EQ(Level()->tMatchSystem->enterParam()->level, 3);
  EXPECT_NE(TMatchMainModel::Opened(), nullptr) << "the head-up window started its logic";
  // The frames run by Go do not tick this game, so the host's count comes from these three direct
  // calls alone and can be compared exactly.
  for (int i = 0; i < 3; ++i) game.Update();
  EXPECT_EQ(Level()->tMatchSystem->updates, 3) << "the state machine's tick reaches the level host";
  EXPECT_EQ(TMatchGlobalSystem::Instance(), host);

  GoLobby();
  EXPECT_EQ(Level()->tMatchSystem, nullptr);
  EXPECT_EQ(TMatchGlobalSystem::Instance(), host) << "the mode host is not built again";
  EXPECT_EQ(TMatchLobbyTaskSystem::Instance(), tasks);
  EXPECT_EQ(HandedToTasks(), nullptr) << "the stored result is not read on the way back from a level";
  // Comparing the whole list also proves that going into the level asked for no placement and that
  // the return asked just once.
  EXPECT_EQ(asked, std::vector<std::string>{"TMatchLevelFinish"});

  // Leaving the mode releases the host; coming back builds a new one.
  Go(StateLoading::Instance());
  EXPECT_FALSE(TMatchGlobalSystem::HasInstance());
  EXPECT_FALSE(tasks->IsRunning());
  GoLobby();
  EXPECT_TRUE(TMatchGlobalSystem::HasInstance());
  EXPECT_NE(TMatchLobbyTaskSystem::Instance(), tasks);
}

// Covers two exits that skip the usual path: from a level straight out of the mode, without
// passing the lobby, and from a lobby whose entry is still waiting.
TEST_F(TMatchGameStatesTest, ALevelLeftForOutsideTheModeReleasesTheHostAndALobbyLeftBeforeItsEntryEntersNothing) {
  Go(StateLoading::Instance());
  GoLobby();
  GoLevel(2);
  Go(StateLoading::Instance());
  EXPECT_FALSE(TMatchGlobalSystem::HasInstance());
  EXPECT_EQ(Level()->tMatchSystem, nullptr);

  // Asked away again before it is even current, the lobby is left inside its 100 ms entry wait: the entry
  // must not run after the lobby was left.
  game.ChangeState(Lobby(), true, nullptr, false, std::make_shared<FsmParamTMatchLobby>());
  RunSeconds(0.05f);
  game.ChangeState(StateLogin::Instance(), true, nullptr, false, std::any{});
  // Far beyond the 100 ms wait, so an entry that wrongly survived the exit would have built its
  // system by now.
  RunSeconds(0.5f);
  EXPECT_EQ(game.GetCurrentState(), StateLogin::Instance());
  // Shows that the lobby did become current before it was left. Otherwise the two checks below
  // would also pass for a lobby that was never entered.
  EXPECT_EQ(game.GetPreviousState(), Lobby());
  EXPECT_FALSE(TMatchGlobalSystem::HasInstance());
  EXPECT_EQ(Lobby()->tMatchLobbySystem, nullptr);
}

// A booster is reported as "true" when it is either chosen for the level or unlimited. The second
// case gets lighting by choice and clock by unlimited time, the third swaps them, and the first
// has neither.
TEST_F(TMatchGameStatesTest, TheLevelEntryReportsItsBoostersAndPlaysTheLevelSoundFromLevelTwo) {
  struct Case {
    int32_t level;
    bool useLighting, lightingUnlimited, useClock, clockUnlimited;
    std::string lighting, clockText, sound;
  };
  const std::vector<Case> cases = {
      {1, false, false, false, false, "false", "false", ""},
      {2, true, false, false, true, "true", "true", "Yx_Level_item"},
      {7, false, true, true, false, "true", "true", "Yx_Level_item"},
  };
  // The timestamp is the end of the unlimited time in milliseconds: a minute ahead counts as
  // running, one millisecond ago as over.
  auto unlimited = [this](int32_t id, bool on) {
    auto item = std::make_shared<StorageItemData>();
    item->SetId(id);
    item->SetTimestamp(on ? kNow + 60000 : kNow - 1);
    Get<StorageCurrency>()->Items().Set(id, item);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Set again for each case, so the entry raises it from 3 to 4 every time and the event's last
    // value stays "4".
    Get<StorageTMatch>()->SetMainLevelFailCnt(3);  // the entry counts its attempt before it reports
    Get<StorageTMatch>()->LevelBoost().SetUseLighting(c.useLighting);
    Get<StorageTMatch>()->LevelBoost().SetUseClock(c.useClock);
    unlimited(50014, c.lightingUnlimited);
    unlimited(50015, c.clockUnlimited);
    TMatchModel::Instance()->lastSound.clear();
    // Sent events pile up across the cases, so the count before the entry is kept to prove that
    // exactly one was added.
    size_t sent = QLBI::SentGameEvents().size();
    bool called = false;
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = c.level;
    // Forced because from the second case on the level is already the current state and has to be
    // entered again.
    game.ChangeState(Level(), true, [&] { called = true; }, true, param);
    RunSeconds(0.15f);
    EXPECT_TRUE(called);
    EXPECT_EQ(TMatchModel::Instance()->lastSound, c.sound);
    ASSERT_EQ(QLBI::SentGameEvents().size(), sent + 1);
    const auto& e = QLBI::SentGameEvents().back();
    EXPECT_EQ(e.type, GameEventType::GameEventMatchEnterGame);
    // The first value is the main level from SetUp, not the level entered: the case for level 7
    // still reports "5", "true", "true", "4".
    EXPECT_EQ(e.data, (std::vector<std::string>{"5", c.lighting, c.clockText, "4"}));
    // The same event is queued for the analytics server.
    halvory_bi::BiEventHalvory queued;
    ASSERT_TRUE(queued.ParseFromString(QuenlowSDK::Network::BI::BIManager::Instance()->QueueSnapshot().back().payload()));
    EXPECT_EQ(queued.game_event().game_event_type(), halvory_bi::BiEventHalvory::GAME_EVENT_MATCH_ENTER_GAME);
    EXPECT_EQ(queued.game_event().data2(), c.lighting);
    EXPECT_EQ(queued.game_event().data4(), "4");
  }
}

TEST_F(TMatchGameStatesTest, TryAgainReloadsTheLevelSceneWithTheSameLevelUntilTheLevelIsLeft) {
  auto go = engine::GameObject::Create("SceneFsm");
  // The object must outlive the scene reload, because its current scene type is read afterwards.
  engine::DontDestroyOnLoad(go);
  auto* scenes = go->AddComponent<SceneFsm>().get();
  RunFrames(1);
  GoLevel(4);
  // Kept to compare by pointer: the reloaded scene must receive this very parameter object, not
  // another with the same level.
  auto param = Level()->fsmParamTMatch;
  Framework::EventDispatcher::Instance()->DispatchEvent(
      std::make_shared<Framework::BaseEvent>(EventEnum::TMATCH_GAME_TRY_AGAIN));
  RunSeconds(0.5f);  // the cover appears before the reload
  EXPECT_EQ(scenes->GetCurrSceneType(), SceneType::TMGame);
  ASSERT_NE(SceneFsmTMGame::Instance, nullptr);
  EXPECT_EQ(SceneFsmTMGame::Instance->CurFsmParamTMatch, param);

  Go(StateLoading::Instance());
  // Puts a different scene in place, so a listener left behind would show itself by switching back
  // to TMGame.
  scenes->ChangeScene(SceneType::TMLobby);
  RunFrames(3);
  Framework::EventDispatcher::Instance()->DispatchEvent(
      std::make_shared<Framework::BaseEvent>(EventEnum::TMATCH_GAME_TRY_AGAIN));
  RunFrames(4);
  EXPECT_EQ(scenes->GetCurrSceneType(), SceneType::TMLobby) << "nobody listens once the level is left";
}

// The first pass reports the leave at 3 s, the second never does and runs into the time limit. In
// the first, the window is still open at 0.2 + 2.5 = 2.7 s and closed by 3.5 s; in the second, it
// is open half a second short of the limit plus 0.2 s and closed 1.5 s later.
TEST_F(TMatchGameStatesTest, LeavingTheModeFromTheLobbyHoldsTheTransitionUntilTenSecondsOrTheModeReportsTheLeave) {
  for (float leaveAt : {3.0f, -1.0f}) {
    SCOPED_TRACE(leaveAt);
    Go(StateLoading::Instance());
    // Entering the lobby also lowers IsTMatchLeave, so the second pass does not inherit the report
    // made in the first.
    GoLobby();
    UITransitionController::Show(nullptr);
    RunFrames(1);
    game.ChangeState(StateLoading::Instance(), true, nullptr, false, std::any{});
    RunSeconds(0.2f);
    // Looks the window up afresh on each call instead of holding a pointer to one that may have
    // been closed.
    auto open = [] { return UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITransition) != nullptr; };
    float until = leaveAt > 0 ? leaveAt : StateTMatchLobby::kHideCheckTime;
    RunSeconds(until - 0.5f);
    EXPECT_TRUE(open());
    if (leaveAt > 0) TMatchModel::Instance()->IsTMatchLeave = true;
    RunSeconds(leaveAt > 0 ? 0.8f : 1.5f);
    EXPECT_FALSE(open());
  }
}

}  // namespace

namespace {

TEST_F(TMatchGameStatesTest, TheLobbyShowsItsSceneRootWindowAndMusicAndLiftsItsBlockOnceTheResultStepsAreDone) {
  Go(StateLoading::Instance());
  game.ChangeState(Lobby(), true, nullptr, false, std::make_shared<FsmParamTMatchLobby>());
  RunSeconds(0.15f);
  RunFrames(3);
  ASSERT_TRUE(Lobby()->tMatchLobbySystem);
  ASSERT_NE(Lobby()->tMatchLobbySystem->lobby(), nullptr);
  EXPECT_EQ(Lobby()->tMatchLobbySystem->lobby()->GetName(), "MatchLobbyScene (Clone)");
  auto* root = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITMatchRoot);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsWindowOpened());
  auto* music = audio_testing::CurrentMusic();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(audio_testing::CurrentMusicName(), "level_bgm_01") << "the mode's music asset, Prefabs/TMatch/Audio/BGM/Level_bgm_01";
  EXPECT_TRUE(music->loop && music->persist);
  RunSeconds(2.0f);
  auto* block = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITMatchLayerBlock);
  // The block may be gone or merely closed, and this would also hold if it had never been shown.
  // The log line checked next proves that it was actually lifted.
  EXPECT_TRUE(!block || !block->IsWindowOpened()) << "the lobby's buttons answer again";
  EXPECT_TRUE(LogContains("关闭全屏遮罩，恢复所有按钮点击"));

  // The lobby's back button leaves for home and the lobby scene goes with the lobby.
  Go(StateLoading::Instance());
  EXPECT_EQ(Lobby()->tMatchLobbySystem, nullptr);
}

}  // namespace
