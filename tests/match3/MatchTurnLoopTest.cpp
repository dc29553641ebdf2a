// The board's turn loop: frame driver, delayed calls, releases, taps, blasts, retry and replay determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/StackLock.h"
#include "match3/CameraEnter.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "support/EngineTest.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

MatchLayoutJson Board(const std::vector<std::string>& rows, int max_step = 30) {
  return match3_testing::Level(rows, {{"201", 50}}, max_step);
}

class MatchTurnLoopTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(42);
  }
  void TearDown() override {
    // Whatever a scenario took, it gives back once the board has settled: no board, cell or goal lock stays held.
    for (int i = 0; main && i < 60 && !Framework::StackLock::Ledger().empty(); ++i) main->GameUpdate();
    EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << ::testing::PrintToString(Framework::StackLock::Ledger());
    main.reset();
    EngineTest::TearDown();
  }
  // The board's logic alone: no scene objects, no camera (screen points are world points).
  void Build(const std::vector<std::string>& rows) {
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = false;
    main->BuildBoard(Board(rows));
    GoalStepManager::Instance()->Init(main->Layout());
    match3_testing::RegisterTargetIcons(main->Layout());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) main->GameUpdate();
  }
  GameBaseObject* Top(int x, int y) const { return main->GetBlock(x, y)->GetFilledObjectFromTop(); }
  BlockType TypeAt(int x, int y) const {
    GameBaseObject* p = Top(x, y);
    return p ? p->ObjectType : BlockType::Empty;
  }
  std::unique_ptr<MatchGameMain> main;
};

TEST_F(MatchTurnLoopTest, FrameDriverRunsWhatTheTimePaysForAndNothingWhilePaused) {
  Build({"xx", "xx"});
  main->UpdateFrame(0.12f);
  EXPECT_EQ(main->CurFrameCount(), 3);
  EXPECT_NEAR(main->AccTime(), 0.02f, 1e-4f);

  main->Pause(true);
  for (int i = 0; i < 10; ++i) main->UpdateFrame(0.1f);
  EXPECT_EQ(main->CurFrameCount(), 3);
  EXPECT_NEAR(main->AccTime(), 0.02f, 1e-4f);
  main->Pause(false);
  main->UpdateFrame(1.0f / 60.0f);  // 0.02 + 0.0167 pays for one frame, no burst
  EXPECT_EQ(main->CurFrameCount(), 4);

  // A stall is paid for up to the engine's frame cap only.
  main->UpdateFrame(5.0f);
  EXPECT_LE(main->CurFrameCount(), 4 + 11);
  EXPECT_LT(main->AccTime(), ConstData::LogicFrameTime());
}

TEST_F(MatchTurnLoopTest, DelayedCallsRunInTheNthRunOfTheirQueue) {
  Build({"xx", "xx"});
  struct Case {
    int delay;
    int runsOn;        // frames after the tap's frame
    int perFrameCalls;
  } cases[] = {{4, 4, 3}, {1, 1, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    int64_t tapFrame = -1, ranAt = -1;
    int perFrame = 0;
    main->UnHookInput(InputType::Click);
    main->HookInput(InputType::Click, [&](const InputData&) {
      tapFrame = main->CurFrameCount();
      main->DelayCall([&] { ranAt = main->CurFrameCount(); }, c.delay, [&] { ++perFrame; });
    });
    main->SimClick(0, 0);
    Frames(8);
    EXPECT_EQ(ranAt - tapFrame, c.runsOn) << c.delay;
    EXPECT_EQ(perFrame, c.perFrameCalls) << c.delay;
  }
  // A second hook for the same kind is refused and the first stays.
  main->HookInput(InputType::Click, [](const InputData&) {});
  EXPECT_TRUE(LogContains("already has a input hooker Click"));
  // A failing callback is logged and the queue goes on.
  bool after = false;
  main->DelayCall([] { throw std::runtime_error("delayed broke"); }, 1);
  main->DelayCall([&] { after = true; }, 1);
  Frames(1);
  EXPECT_TRUE(LogContains("delayed broke"));
  EXPECT_TRUE(after);
}

TEST_F(MatchTurnLoopTest, ASecondReleaseIsRefusedAndNothingIsFreedTwice) {
  Build({"xxx", "xxx"});
  GameBaseObject* p = Top(1, 0);
  size_t count = main->Objects().size();
  main->ReleaseGameItem(p);
  main->ReleaseGameItem(p);
  EXPECT_TRUE(LogContains("twice at frame 0"));
  EXPECT_TRUE(main->IsFinishLock());
  main->GameUpdate();  // released in this frame's release step
  EXPECT_EQ(main->Objects().size(), count - 1);
  // Released again after it has gone: refused without touching it.
  main->ReleaseGameItem(p);
  EXPECT_TRUE(LogContains("Release a released piece twice at frame 1"));
  Frames(3);
  EXPECT_TRUE(main->IsFinishLock());  // the last release was in frame 1: held for 4 frames
  Frames(2);
  EXPECT_FALSE(main->IsFinishLock());
  EXPECT_EQ(CountLog(engine::LogType::Error), 2u);
}

TEST_F(MatchTurnLoopTest, GroupOfFourMakesAFlyOnTheTappedCell) {
  Build({"xxxxx",
         "xAAAA",
         "xxxxx"});
  ASSERT_EQ(main->SameColors().size(), 1u);
  EXPECT_EQ(static_cast<GameMatchItem*>(Top(2, 1))->GenTypes(), std::vector<BlockType>{BlockType::Fly});
  int steps = GoalStepManager::Instance()->LeftStep();
  main->SimClick(2, 1);
  main->SimClick(3, 1);  // same group, same frame: its pieces are already going
  Frames(1);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), steps - 1);
  EXPECT_TRUE(main->SameColors().empty());
  EXPECT_FALSE(main->MatchItem(Top(4, 1)));  // the group can be resolved only once
  for (int x = 1; x <= 4; ++x) EXPECT_TRUE(main->GetBlock(x, 1)->IsLock()) << x;
  Frames(3);
  EXPECT_EQ(TypeAt(2, 1), BlockType::ColorTypeA);  // still merging in the tap's 3rd frame after
  EXPECT_TRUE(main->GetBlock(4, 1)->IsLock());
  Frames(1);
  EXPECT_EQ(TypeAt(2, 1), BlockType::Fly);  // the members leave and the special comes in the 4th
  EXPECT_EQ(main->FlyGenCount, 1);
  for (int x = 1; x <= 4; ++x) EXPECT_FALSE(main->GetBlock(x, 1)->IsLock()) << x;
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(MatchTurnLoopTest, GroupOfThirteenMakesALightBallAndAFlyOnTheNearestMember) {
  // Row y=1 from x=0..8 and row y=2 from x=0..3: tapped at (0,1); (1,1) and (0,2) are both one away and
  // straight, so the upper one takes the fly.
  Build({"xxxxxxxxx",
         "AAAAxxxxx",
         "AAAAAAAAA",
         "xxxxxxxxx"});
  auto* tapped = static_cast<GameMatchItem*>(Top(0, 1));
  EXPECT_EQ(tapped->AggCount, 13);
  EXPECT_EQ(tapped->GenTypes(), (std::vector<BlockType>{BlockType::LightBall, BlockType::Fly}));
  EXPECT_EQ(tapped->GenCounts(), (std::vector<int32_t>{9, 4}));
  EXPECT_TRUE(main->MatchItem(tapped));
  Frames(5);  // resolved outside a frame: the delays are first counted in the next one
  EXPECT_EQ(TypeAt(0, 1), BlockType::LightBall);
  EXPECT_EQ(TypeAt(0, 2), BlockType::Fly);
  EXPECT_EQ(main->LightballGenCount, 1);
  EXPECT_EQ(main->FlyGenCount, 1);
  int specials = 0;
  for (auto& p : main->Objects()) specials += ConstData::IsItem(p->ObjectType);
  EXPECT_EQ(specials, 2);
}

TEST_F(MatchTurnLoopTest, SplitRuleTable) {
  GameMatchItem item(BlockType::ColorTypeA);
  struct Case {
    int size;
    std::vector<BlockType> types;
    std::vector<int32_t> counts;
  } cases[] = {
      {3, {}, {}},
      {4, {BlockType::Fly}, {4}},
      {6, {BlockType::Rocket}, {6}},
      {8, {BlockType::Bomb}, {8}},
      {12, {BlockType::LightBall}, {12}},
      {16, {BlockType::LightBall, BlockType::Bomb}, {9, 7}},
      {21, {BlockType::LightBall, BlockType::LightBall}, {9, 12}},
  };
  for (const Case& c : cases) {
    item.OnAggregated(c.size, 1);
    EXPECT_EQ(item.GenTypes(), c.types) << c.size;
    EXPECT_EQ(item.GenCounts(), c.counts) << c.size;
  }
}

TEST_F(MatchTurnLoopTest, ATapGoesToTheNearestCellAndHalvesToTheEvenOne) {
  Build({"xx", "xx"});
  struct Case {
    float x, y;
    bool onBoard;
    int cx, cy;
  } cases[] = {{2.5f, 0.4f, true, 2, 0}, {3.5f, -0.5f, true, 4, 0}, {1.49f, 0.51f, true, 1, 1},
               {3.0e9f, 0.0f, false, 0, 0}, {NAN, 0.0f, false, 0, 0}};
  for (const Case& c : cases) {
    int32_t x = -7, y = -7;
    EXPECT_EQ(main->ScreenToCell(engine::Vector3(c.x, c.y, 0.0f), x, y), c.onBoard) << c.x;
    if (c.onBoard) {
      EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.cx, c.cy)) << c.x;
    }
  }
}

TEST_F(MatchTurnLoopTest, LockedBoardStillServesSimulatedTaps) {
  Build({"xxxxx",
         "xAAxx",
         "xxxxx"});
  main->PauseInput(true);
  main->SimClick(1, 1);  // the tutorial's tap goes through the lock
  Frames(1);
  EXPECT_TRUE(main->SameColors().empty());
  // A text of three numbers taps its one whole pair only.
  main->SimBoardClick("3_4_5");
  EXPECT_EQ(main->QueuedInputCount(), 1u);
  main->SimBoardClick("1_x_2_2");
  EXPECT_TRUE(LogContains("\"x\""));
  EXPECT_EQ(main->QueuedInputCount(), 1u);
  main->PauseInput(false);
}

// A level handed over through MatchGameData, built and retried in logic frames.
TEST_F(MatchTurnLoopTest, ARetryWhileOneIsPendingBuildsOnce) {
  MatchGameData::Instance()->CurLayout = std::make_shared<MatchLayoutJson>(Board({"....", "....", "...."}));
  main = std::make_unique<MatchGameMain>();
  main->Factory().MakeViews = false;
  int starts = 0, retries = 0;
  Framework::EventDispatcher::Instance()->AddEventListener(ConstData::EventGameStart, Framework::EventListener([&](Framework::BaseEvent& e) {
    ++starts;
    retries += static_cast<Framework::EventData&>(e).Boolean;
  }));
  main->CreateLevel(false);
  EXPECT_FALSE(main->IsInputLock());  // no camera: the entrance lands at once
  Frames(3);
  main->Retry();
  main->Retry();
  Frames(1);   // releases the board; the build follows one frame later
  main->Retry();  // while the build is pending
  Frames(4);
  Framework::EventDispatcher::Instance()->Update();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(main->Objects().size(), 12u);
  EXPECT_FALSE(main->IsInputLock());
  EXPECT_LT(main->CurFrameCount(), 5);  // counted from the rebuild
}

// The scene: a board camera with its entrance, and the scene object, driven by the engine's frames.
class MatchSceneTest : public MatchTurnLoopTest {
 protected:
  void MakeScene(std::shared_ptr<MatchLayoutJson> layout) {
    match3_testing::RegisterTargetIcons(*layout);
    MatchGameData::Instance()->CurLayout = std::move(layout);
    camera = engine::GameObject::Create("GameCamera");
    auto cam = camera->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 7.0f;
    camera->transform()->SetLocalPosition(engine::Vector3(0.0f, 5.0f, -10.0f));
    camera->AddComponent<CameraEnter>();
    board = engine::GameObject::Create("MatchGame");
    scene = board->AddComponent<MatchGameMain>();
    scene->GameCamera = cam;
    scene->GameBoard = board;
  }
  void EndScene() {
    engine::DestroyImmediate(board.get());
    engine::DestroyImmediate(camera.get());
  }
  engine::Ref<engine::GameObject> camera, board;
  engine::Ref<MatchGameMain> scene;
};

TEST_F(MatchSceneTest, EntranceLocksTheBoardUntilItLandsAndTouchesBecomeTaps) {
  MakeScene(std::make_shared<MatchLayoutJson>(Board({"xxDDx", "xAAxx", "xxxxx"})));
  engine::Application::Tick(1.0f / 30.0f);
  ASSERT_EQ(MatchGameMain::Instance(), scene.get());
  EXPECT_TRUE(scene->IsInputLock());
  // Half way with the straight curve: x = 10 + 0.5 * (end - 10); five columns keep the scene's x of 0.
  for (int i = 0; i < 14; ++i) engine::Application::Tick(1.0f / 30.0f);
  EXPECT_NEAR(camera->transform()->position().x, 5.0f, 0.2f);
  for (int i = 0; i < 20; ++i) engine::Application::Tick(1.0f / 30.0f);
  EXPECT_FALSE(scene->IsInputLock());
  EXPECT_NEAR(camera->transform()->position().x, 0.0f, 1e-4f);
  // A shake moves the camera and brings it back where it was.
  engine::Vector3 rest = camera->transform()->position();
  scene->ShakeCamera(true);
  engine::Application::Tick(0.05f);
  EXPECT_GT((camera->transform()->position() - rest).magnitude(), 0.1f);
  for (int i = 0; i < 10; ++i) engine::Application::Tick(1.0f / 30.0f);
  EXPECT_NEAR((camera->transform()->position() - rest).magnitude(), 0.0f, 1e-4f);

  engine::Vector3 at = scene->CellToScreen(1, 1);
  engine::Vector2 p(at.x, at.y);
  // A finger down before the lock and lifted after it went is no tap.
  engine::InputInjector::TouchBegin(0, p);
  engine::Application::Tick(1.0f / 30.0f);
  scene->PauseInput(true);
  scene->PauseInput(false);
  engine::InputInjector::TouchEnd(0, p);
  engine::Application::Tick(1.0f / 30.0f);
  EXPECT_EQ(scene->SameColors().size(), 2u);
  // Nor one that went down while the board was locked.
  scene->PauseInput(true);
  engine::InputInjector::TouchBegin(3, p);
  engine::Application::Tick(1.0f / 30.0f);
  scene->PauseInput(false);
  engine::InputInjector::TouchEnd(3, p);
  engine::Application::Tick(1.0f / 30.0f);
  EXPECT_EQ(scene->SameColors().size(), 2u);
  // A tap read while the board was free waits out a pause, and is served in its logic frame though the board
  // was locked meanwhile.
  engine::InputInjector::TouchBegin(2, p);
  engine::Application::Tick(0.0f);
  engine::InputInjector::TouchEnd(2, p);
  engine::Application::Tick(0.0f);  // read, but no logic frame paid for yet
  EXPECT_EQ(scene->QueuedInputCount(), 1u);
  scene->Pause(true);
  engine::Application::Tick(1.0f / 30.0f);
  EXPECT_EQ(scene->QueuedInputCount(), 1u);
  EXPECT_EQ(scene->SameColors().size(), 2u);
  scene->Pause(false);
  scene->PauseInput(true);
  EXPECT_EQ(scene->QueuedInputCount(), 1u);
  engine::Application::Tick(1.0f / 30.0f);
  EXPECT_EQ(scene->QueuedInputCount(), 0u);
  EXPECT_EQ(scene->SameColors().size(), 1u) << "the group went";
  scene->PauseInput(false);
  // A simulated tap keeps its cell when the camera moves before it is served.
  scene->SimClick(2, 2);
  camera->transform()->SetPosition(rest + engine::Vector3(3.0f, 0.0f, 0.0f));
  engine::Application::Tick(1.0f / 30.0f);
  EXPECT_TRUE(scene->SameColors().empty());
  EndScene();
  EXPECT_EQ(MatchGameMain::Instance(), nullptr);
}

TEST_F(MatchSceneTest, TheLastStepEndsTheLevelOnceTheBoardIsQuiet) {
  MakeScene(std::make_shared<MatchLayoutJson>(Board({"xxxxx", "xAAxx", "xxxxx"}, 1)));
  int losses = 0;
  Framework::EventDispatcher::Instance()->AddEventListener(ConstData::EventGameLose,
                                                           Framework::EventListener([&](Framework::BaseEvent&) { ++losses; }));
  for (int i = 0; i < 40; ++i) engine::Application::Tick(1.0f / 30.0f);
  ASSERT_FALSE(scene->IsInputLock());
  scene->SimClick(1, 1);
  engine::Application::Tick(1.0f / 30.0f);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), 0);
  EXPECT_TRUE(scene->IsInputLock());  // no taps until the result is out
  EXPECT_EQ(losses, 0);               // the pieces are still going and the finish lock is held
  for (int i = 0; i < 60; ++i) engine::Application::Tick(1.0f / 30.0f);
  EXPECT_EQ(losses, 1);
  EXPECT_FALSE(scene->IsInputLock());
  EndScene();
}

TEST_F(MatchSceneTest, CameraEndPointAndSizeFollowTheBoardAndTheScreen) {
  struct Case {
    int width;  // columns
    int screenW, screenH;
    float endX, size;
  } cases[] = {
      {9, 1080, 1920, 0.0f, 7.0f},                        // 16:9 keeps the scene's size
      {8, 1080, 1920, -0.5f, 7.0f},                       // an even number of columns: half a cell left
      {9, 900, 2000, 0.0f, (20.0f / 9.0f) / 1.7777778f * 7.0f},
      {9, 1536, 2048, 0.0f, 7.0f},                        // a 3:4 tablet keeps it
  };
  for (const Case& c : cases) {
    engine::Camera::SetScreenSize(c.screenW, c.screenH);
    MakeScene(std::make_shared<MatchLayoutJson>(Board({std::string(static_cast<size_t>(c.width), '.')})));
    for (int i = 0; i < 40; ++i) engine::Application::Tick(1.0f / 30.0f);
    EXPECT_NEAR(camera->transform()->position().x, c.endX, 1e-4f) << c.width;
    EXPECT_NEAR(camera->GetComponent<engine::Camera>()->orthographicSize, c.size, 1e-3f) << c.screenW;
    int32_t x = -1, y = -1;
    ASSERT_TRUE(scene->ScreenToCell(scene->CellToScreen(3, 0), x, y));
    EXPECT_EQ(x, 3);
    EndScene();
  }
}

// Same seed, same taps at the same logic frames: the same board at any rendered frame rate, steady or uneven,
// compared every few logic frames over a handful of ladder levels.
TEST_F(MatchSceneTest, ReplayGivesTheSameBoardAtAnyFrameRate) {
  MatchConfigManager::Instance()->InitConfigs();
  // 0 stands for uneven frame times: a repeating pattern of short and long frames.
  const std::vector<int> rates = {30, 12, 20, 45, 60, 144, 0};
  const std::vector<float> uneven = {1 / 90.0f, 1 / 15.0f, 1 / 40.0f, 1 / 24.0f, 1 / 120.0f, 1 / 11.0f};
  for (int32_t level : {23, 27, 34}) {
    // As a real level: its layout, and the profile of the level's row in the shipped data is in force, which
    // the bags read whenever they rebuild.
    const LevelConfigJson* row = MatchConfigManager::Instance()->GetLevelConfig(level);
    ASSERT_TRUE(row && !row->LevelDiff.empty()) << level;
    auto layout = GameResWrapper::GetLayoutData(row->layout);
    ASSERT_TRUE(layout) << level;
    layout->max_step = 1000;
    const int32_t levelDiff = row->LevelDiff.front();
    struct Tap {
      int64_t frame;
      int x, y;
    };
    std::vector<Tap> taps;
    std::mt19937 pick(5 + level);
    const int width = layout->x_max - layout->x_min + 1, height = layout->y_max - layout->y_min + 1;
    for (int i = 0; i < 120; ++i)
      taps.push_back({45 + i * 3, layout->x_min + static_cast<int>(pick() % width),
                      layout->y_min + static_cast<int>(pick() % height)});
    const int64_t kFrames = 45 + 120 * 3 + 120;

    // The board at every logic frame a drawn frame ends on.
    using Snapshots = std::map<int64_t, std::vector<int64_t>>;
    auto run = [&](int fps) {
      engine::Application::ResetForTests();
      engine::Random::InitState(1234);
      MatchConfigManager::Instance()->InitConfigs();
      MatchGameData::Instance()->CurLevelID = level;
      InGameLevelSubSystem::Instance()->diffId = InGameLevelSubSystem::Instance()->startDiffID = levelDiff;
      MakeScene(std::make_shared<MatchLayoutJson>(*layout));
      Snapshots snapshots;
      int64_t last = -1;
      for (size_t tick = 0; scene->CurFrameCount() < kFrames; ++tick) {
        if (tick == 1)  // the board has started (which empties its queue) and is well before the first tap
          for (const Tap& tap : taps) scene->SimClickAt(tap.frame, tap.x, tap.y);
        if (tick % 30 == 0) scene->ShakeCamera(true);  // rendered-time camera moves do not reach the board
        engine::Application::Tick(fps > 0 ? 1.0f / static_cast<float>(fps) : uneven[tick % uneven.size()]);
        const int64_t frame = scene->CurFrameCount();
        if (frame == last) continue;
        last = frame;
        std::vector<int64_t> snapshot{scene->FlyGenCount, scene->RocketGenCount, scene->BombGenCount,
                                      scene->LightballGenCount};
        for (auto& p : scene->Objects()) {
          snapshot.push_back(static_cast<int64_t>(p->ObjectType));
          snapshot.push_back(p->BoardPosX * 100 + p->BoardPosY);
          snapshot.push_back(static_cast<int64_t>(p->CurState));
        }
        snapshots[frame] = std::move(snapshot);
      }
      EndScene();
      return snapshots;
    };
    const Snapshots at30 = run(30);
    ASSERT_FALSE(at30.empty());
    const auto& end = at30.rbegin()->second;
    EXPECT_GT(end[0] + end[1] + end[2] + end[3], 0) << "the taps made specials";
    for (int fps : rates) {
      if (fps == 30) continue;
      const Snapshots other = run(fps);
      size_t compared = 0;
      int64_t differs = -1;
      for (const auto& [frame, snapshot] : other) {
        auto same = at30.find(frame);
        if (same == at30.end()) continue;
        ++compared;
        if (same->second != snapshot) {
          differs = frame;
          break;
        }
      }
      const std::string rate = fps ? std::to_string(fps) + " fps" : "uneven frame times";
      EXPECT_GT(compared, 20u) << rate << ": " << other.size() << " snapshots, last at " << (other.empty() ? -1 : other.rbegin()->first);
      EXPECT_EQ(differs, -1) << "level " << level << " at " << rate << " differs from 30 fps at logic frame " << differs;
    }
  }
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
  engine::Application::ResetForTests();  // the last board is cut off mid-play, with its locks held
}

}  // namespace
