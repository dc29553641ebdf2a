// The game object's start-up, its state machine's delayed switch, room entry and the routine host.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameStates.h"
#include "app/MyMain.h"
#include "app/SceneFsm.h"
#include "engine/ui/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/StackLock.h"
#include "framework/core/TimeScheduler.h"
#include "home/RoomManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "home/model/HomeDataConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Framework;

namespace {

// Starts the game object in a test engine and follows it through sub-system set-up, logging, state
// switches and room entry. The states used here write their calls and frame numbers into one
// shared record, from which order and timing are read. The later tests run routines through the
// manager's host object and check that they survive a scene load and end with the host. Most
// results appear after a set number of frames, so the frame counts are part of what is checked.
struct Recorded {
  std::vector<std::string> calls;
  size_t lastParamCount = 0;
  bool lastParamEmpty = false;
};
// Shared by the test states and outliving each test, so it is emptied in SetUp and again for each
// frame rate.
Recorded rec;

// A state that finishes entering at once and notes each Enter with its frame number, so a test can
// tell exactly when a switch took place.
class TestState : public FSMState<Game> {
 public:
  explicit TestState(std::string n) : name(std::move(n)) {}
  std::string name;
  FsmStateType Type() const override { return FsmStateType::Non; }
  void Enter(Game&, std::function<void()> done, const FsmParamList& param) override {
    rec.calls.push_back(name + ".Enter@" + std::to_string(engine::Time::frameCount()));
    rec.lastParamCount = param.size();
    // Tells a parameter that was passed without a value from no parameter at all.
    rec.lastParamEmpty = !param.empty() && !param[0].has_value();
    if (done) done();
  }
  void Update(Game&, float) override {}
  void Exit(Game&) override { rec.calls.push_back(name + ".Exit"); }
};

class GameFlowTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rec = {};
    engine::testing::CaptureSdkLog(sdkLog);
  }
  // Adds the start-up component and runs one frame before reading the game pointer. It must not be
  // null by then, as it is dereferenced here.
  Game& StartGame() {
    engine::GameObject::Create("MyMain")->AddComponent<MyMain>();
    RunFrames(1);
    return *Main::Game();
  }
  bool SdkLogged(const std::string& text) const {
    for (auto& l : sdkLog)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> sdkLog;
};

TEST_F(GameFlowTest, StartUpSetsUpAndStartsTheSubSystems) {
  Game& game = StartGame();
  auto& groups = game.subSystemManager().groups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->name, "Framework");
  EXPECT_EQ(groups[0]->subSystems.size(), 5u);  // profiler, routine host, recycler, SDK start-up pack, render textures
  EXPECT_EQ(groups[1]->name, "Gameplay");
  ASSERT_TRUE(CoroutineManager::Instance()->hostObject());
  EXPECT_EQ(CoroutineManager::Instance()->hostObject()->name, "Framework.CoroutineManager");
  EXPECT_FALSE(game.IsInHome());
  EXPECT_FALSE(game.IsInTMatchLobby());
  EXPECT_FALSE(game.IsInTMatchGame());
  EXPECT_FALSE(game.IsInTileGame());
  EXPECT_GT(Constants::DOUBLE_EPSILON, 0.0f);
  // The constant is positive yet lies below the smallest normal float.
  EXPECT_LT(Constants::DOUBLE_EPSILON, std::numeric_limits<float>::min());
}

class ThrowsInUpdate : public engine::Behaviour {
 public:
  // The exception must be caught and logged by the frame loop; if it escaped, the test could not
  // go on to its checks.
  void Update() override { throw std::runtime_error("broken frame callback"); }
};

// Once the game runs, the engine's problems always reach the log output and its information and warnings
// follow the SDK debug-log switch; the SDK's own lines, errors included, follow the switch.
TEST_F(GameFlowTest, ProblemsAlwaysReachTheLogAndTheSwitchGovernsTheRest) {
  StartGame();
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    QuenlowSDK::DebugUtil::LogEnable = enabled;
    // Both logs are emptied for each pass, or lines from the enabled pass would show up in the
    // disabled one.
    log.clear();
    sdkLog.clear();
    engine::Debug::Log("engine info");
    engine::Debug::LogWarning("engine warning");
    engine::Debug::LogError("engine error");
    engine::Debug::LogAssertion("engine assertion");
    QuenlowSDK::DebugUtil::Log("sdk info");
    QuenlowSDK::DebugUtil::LogWarning("sdk warning");
    QuenlowSDK::DebugUtil::LogError("sdk error");
    auto thrower = engine::GameObject::Create("thrower");
    thrower->AddComponent<ThrowsInUpdate>();
    RunFrames(1);
    // Removed so that the next pass has just its own thrower.
    engine::Destroy(thrower);

    EXPECT_TRUE(LogContains("engine error"));
    EXPECT_TRUE(LogContains("engine assertion"));
    EXPECT_TRUE(LogContains("broken frame callback"));
    EXPECT_EQ(SdkLogged("sdk error"), enabled);
    EXPECT_EQ(LogContains("engine info"), enabled);
    EXPECT_EQ(LogContains("engine warning"), enabled);
    EXPECT_EQ(SdkLogged("sdk info"), enabled);
    EXPECT_EQ(SdkLogged("sdk warning"), enabled);
  }
}

TEST_F(GameFlowTest, FirstSceneHoldsTheGameRoots) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  RunFrames(1);
  ASSERT_TRUE(Main::Game());
  EXPECT_TRUE(engine::GameObject::Find("MyMain"));
  EXPECT_TRUE(engine::GameObject::Find("GameMain"));
  EXPECT_TRUE(SceneFsm::mInstance);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_TRUE(SdkLogged("GameMain Awake"));
}

TEST_F(GameFlowTest, StateSwitchComesOnTheFirstFrameAfterATenthOfASecond) {
  for (float fps : {30.0f, 60.0f}) {
    SCOPED_TRACE(fps);
    // Each frame rate starts from a reset engine, after which the log capture is installed again
    // and the record emptied.
    engine::Application::ResetForTests();
    engine::testing::CaptureSdkLog(sdkLog);
    rec = {};
    Game& game = StartGame();
    TestState a("A"), b("B");
    int startFrame = engine::Time::frameCount();
    game.ChangeState(&a, false, nullptr, false, std::any{});
    // The requested state is visible as the preview at once, while the current state stays null
    // until the delay is over.
    EXPECT_EQ(game.GetPreviewState(), &a);
    EXPECT_EQ(game.GetCurrentState(), nullptr);
    // Gives 3 frames at 30 per second and 6 at 60. The small subtraction keeps float rounding,
    // such as 6.0000001, from being raised to 7.
    int framesToPass = static_cast<int>(std::ceil(0.1f * fps - 1e-3f));
    // One frame short of the delay, nothing may have been entered.
    RunFrames(framesToPass - 1, 1.0f / fps);
    EXPECT_TRUE(rec.calls.empty());
    RunFrames(1, 1.0f / fps);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], "A.Enter@" + std::to_string(startFrame + framesToPass));
    // The empty std::any still arrives as one parameter, but holds no value.
    EXPECT_EQ(rec.lastParamCount, 1u);
    EXPECT_TRUE(rec.lastParamEmpty);

    // A request for the state already current is refused with a log line, as is a null state.
    game.ChangeState(&a, false, nullptr, false, std::any{});
    EXPECT_TRUE(SdkLogged("the same as current state!"));
    game.ChangeState(nullptr, false, nullptr, false, std::any{});
    EXPECT_TRUE(SdkLogged(".ChangeState, new state is null!"));
    // With the fourth argument true, the current state may be entered again. The request for b
    // follows before any frame runs, yet neither is lost: the record reads A.Enter, A.Exit,
    // A.Enter, A.Exit, B.Enter.
    game.ChangeState(&a, false, nullptr, true, std::any{});
    game.ChangeState(&b, false, nullptr, false, std::any(42));
    RunFrames(framesToPass, 1.0f / fps);
    EXPECT_EQ(game.GetCurrentState(), &b);
    EXPECT_EQ(game.GetPreviousState(), &a);
    ASSERT_EQ(rec.calls.size(), 5u);
    EXPECT_EQ(rec.calls[1], "A.Exit");
    EXPECT_EQ(rec.calls[3], "A.Exit");
    // Leaving the game exits the current state and clears both the current and the previous one.
    game.ExitGame();
    EXPECT_EQ(game.GetCurrentState(), nullptr);
    EXPECT_EQ(game.GetPreviousState(), nullptr);
    EXPECT_EQ(rec.calls.back(), "B.Exit");
  }
}

TEST_F(GameFlowTest, EnterGameFallsBackToRoomOneAndGoesHome) {
  Game& game = StartGame();
  // A new profile's home: room 1 unlocked, room 2 unlocked by hand.
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
  HomeDataConfigManager::Instance()->InitConfigs();
  RoomManager::Instance()->InitStorage();
  RoomManager::Instance()->UnLockRoom(2);
  bool called = false;
  game.EnterGame(7, false, [&] { called = true; });  // nothing known about room 7
  RunFrames(3);
  // Going home takes more than three frames, so the callback must not be expected straight after
  // the call.
  EXPECT_FALSE(game.IsInHome());
  RunFrames(10);
  EXPECT_TRUE(game.IsInHome());
  EXPECT_TRUE(called);
  // Room 7 was asked for, but the unknown room is replaced by room 1.
  EXPECT_EQ(RoomManager::PlayimgRoomId, 1);
  EXPECT_TRUE(SdkLogged("加载时长2："));

  // Already home: the room is entered at once after the room is ready, no state change. Room 2's files
  // are all local (no version file names any), so it is ready.
  ASSERT_TRUE(ResourceUpdateSubSystem::Instance()->IsResReady4Room(2));
  // The flag is reset because the first entry set it; otherwise the second callback would not be
  // proved.
  called = false;
  game.EnterGame(2, false, [&] { called = true; });
  RunFrames(4);
  EXPECT_TRUE(called);
  EXPECT_EQ(StateInHome::Instance()->lastEnteredRoom, 2);
  EXPECT_TRUE(SdkLogged("加载时长1："));
}

// Counts once before its first wait and then once a frame, without end. It has to be stopped from
// outside, and the integer must live as long as the routine runs.
engine::Routine CountFrames(int* n) {
  while (true) {
    ++*n;
    co_await engine::NextFrame{};
  }
}

TEST_F(GameFlowTest, RoutineHostAndHelpers) {
  CoroutineManager bare;  // not set up yet
  int n = 0;
  // Without a host object the routine is not started and the handle is empty. Stopping an empty
  // handle is accepted too.
  EXPECT_FALSE(bare.StartCoroutine(CountFrames(&n)));
  bare.StopCoroutine(engine::Coroutine{});

  StartGame();
  auto handle = CoroutineManager::Instance()->StartCoroutine(CountFrames(&n));
  EXPECT_EQ(n, 1);  // first step inside the call
  engine::SceneManager::RegisterScene("Next", [] {});
  engine::SceneManager::LoadScene("Next");
  RunFrames(2);
  // Two more steps in two frames show that the host object and its routine survive the scene load.
  EXPECT_EQ(n, 3);
  CoroutineManager::Instance()->StopCoroutine(handle);
  RunFrames(2);
  EXPECT_EQ(n, 3);

  bool ran = false;
  // At half speed, a delay of 0.5 s takes 1 s of run time: after 0.9 s only 0.45 s have counted,
  // after 1.1 s 0.55 s.
  engine::Time::SetTimeScale(0.5f);
  TimeScheduler::Schedule(0.5f, [&] { ran = true; });
  RunSeconds(0.9f);
  EXPECT_FALSE(ran);
  RunSeconds(0.2f);
  EXPECT_TRUE(ran);
  // This callback would set the flag back to false, so the flag staying true shows that the
  // stopped call never ran.
  auto stopped = TimeScheduler::Schedule(0.1f, [&] { ran = false; });
  TimeScheduler::Stop(stopped);
  RunSeconds(1.0f);
  EXPECT_TRUE(ran);
  engine::Time::SetTimeScale(1.0f);

  // A frame of 0.2 s before the start: the first step already moves 40 %.
  RunFrames(1, 0.2f);
  auto go = engine::GameObject::Create("mover");
  auto move = CoroutineManager::Instance()->StartCoroutine(
      CommonCoroutine::MoveToForSec(go->transform(), engine::Vector3(10, 0, 0), 0.5f));
  // The first position is read before another frame runs, because the routine makes its first step
  // inside the start call: 0.2 / 0.5 of the way to 10 is 4.
  std::vector<float> xs = {go->transform()->position().x};
  for (int i = 0; i < 2; ++i) {
    RunFrames(1, 0.2f);
    xs.push_back(go->transform()->position().x);
  }
  EXPECT_NEAR(xs[0], 4.0f, 1e-4f);
  EXPECT_NEAR(xs[1], 8.0f, 1e-4f);
  // Three steps of 0.2 s would reach 12, so the last one is held at the target.
  EXPECT_NEAR(xs[2], 10.0f, 1e-4f);
  // The routine is still waiting after its last move and ends in the following frame.
  EXPECT_TRUE(move.IsRunning());
  RunFrames(1, 0.2f);
  EXPECT_FALSE(move.IsRunning());

  StackLock lock("L");
  lock.Lock("a");
  // Locks are counted per holder: a has two levels and b one, so a must unlock twice and b still
  // keeps the lock closed.
  lock.Lock("a");
  lock.Lock("b");
  EXPECT_FALSE(lock.UnLock("c"));  // a holder without a level releases nothing
  lock.UnLock("a");
  lock.UnLock("a");
  EXPECT_TRUE(lock.IsLock());
  // The ledger lists the holders that still have levels, so a has gone from it.
  EXPECT_EQ(StackLock::Ledger(), std::vector<std::string>{"L: b x1"});
  lock.UnLock("b");
  EXPECT_FALSE(lock.IsLock());
  // Releasing a level that is already gone returns false and does not push the count below zero.
  EXPECT_FALSE(lock.UnLock("b"));
  EXPECT_TRUE(StackLock::Ledger().empty());
}

}  // namespace

namespace {

// Uses a manager of its own, without starting the game, so that the host can be released in the
// middle of the test.
class RoutineHostTest : public engine::testing::EngineTest {};

TEST_F(RoutineHostTest, RoutinesEndWithTheHost) {
  CoroutineManager manager;
  manager.Init();
  int n = 0;
  auto handle = manager.StartCoroutine(CountFrames(&n));
  RunFrames(1);
  EXPECT_EQ(n, 2);
  manager.Release();  // the host object goes at the end of this frame
  RunFrames(1);
  // Read after the frame in which the host goes, so it does not matter whether the routine made a
  // last step in that frame.
  int atEnd = n;
  RunFrames(2);
  EXPECT_EQ(n, atEnd);
  EXPECT_FALSE(handle.IsRunning());
  // After Release the manager behaves as it does before Init and returns an empty handle.
  EXPECT_FALSE(manager.StartCoroutine(CountFrames(&n)));  // after Release: not started
}

}  // namespace
