// The board's services: shuffle, end-of-level bonus, fly targets, light-ball colours, item placement and spreads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/media/SpriteRenderer.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/StackLock.h"
#include "match3/CrossClickMask.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

MatchLayoutJson Layout(const std::vector<std::string>& rows, nlohmann::json targets, int max_step = 30) {
  return match3_testing::Level(rows, std::move(targets), max_step);
}

const std::map<int32_t, int32_t> kBonusWeights{{229, 2}, {228, 1}};  // rockets and bombs

class BoardServicesTest : public match3_testing::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    engine::testing::CaptureSdkLog(log);  // the board's information lines go to the SDK's log
  }
  void Build(const std::vector<std::string>& rows, nlohmann::json targets = {{"205", 50}}, int max_step = 30,
             bool views = false) {
    BoardTest::Build(Layout(rows, targets, max_step), views);  // views: the bonus trails are scene objects
    GoalStepManager::Instance()->Init(main->Layout());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) main->GameUpdate();
  }
  GameBaseObject* Top(int x, int y) const { return main->GetBlock(x, y)->GetFilledObjectFromTop(); }
  // Every piece by id with its type: what a shuffle must keep.
  std::map<int32_t, BlockType> Pieces() const {
    std::map<int32_t, BlockType> out;
    for (auto& p : main->Objects()) out[p->ID] = p->ObjectType;
    return out;
  }
  size_t Count(const std::string& text) const {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const auto& l) { return l.text.find(text) != std::string::npos; }));
  }
};

TEST_F(BoardServicesTest, ABoardWithoutAMoveIsShuffledIntoAPlayableOneWithTheSamePieces) {
  Build({"xxxx", "xxxx", "xxxx", "xxxx"});
  ASSERT_TRUE(main->SameColors().empty());
  const auto before = Pieces();
  Frames(5);  // the no-move check of the fifth logic frame shuffles
  EXPECT_TRUE(main->IsInputLock());
  EXPECT_TRUE(main->GetBlock(0, 0)->IsLock());
  Frames(ConstData::ShuffleTime);
  EXPECT_FALSE(main->IsInputLock());
  EXPECT_FALSE(main->GetBlock(0, 0)->IsLock());
  EXPECT_FALSE(main->SameColors().empty());
  EXPECT_EQ(Pieces(), before);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) {
      GameBaseObject* p = Top(x, y);
      ASSERT_TRUE(p);
      EXPECT_EQ(std::make_pair(p->BoardPosX, p->BoardPosY), std::make_pair(x, y));
    }
}

TEST_F(BoardServicesTest, ShuffleListsPairTheMovablePiecesAndLeaveCoveredOnesAlone) {
  struct Case {
    std::vector<std::string> rows;
    size_t firstLen, secondLen;
  } cases[] = {
      {{"xxxxx", "xxxxx", "xxxxx", "xxxxx"}, 10, 10},
      {{"xxxxxxx", "xxxxxxx", "xxxxxxx"}, 11, 10},       // 21: one stays where it is
      {{"xxxxx", "xxxxx", "xxxxx", "xxxxx", "WWOOH"}, 10, 10},  // covered pieces and obstacles never move
  };
  for (const Case& c : cases) {
    Build(c.rows);
    std::vector<GameBaseObject*> first, second;
    int calls = 0;
    const auto before = Pieces();
    std::map<int32_t, std::pair<int, int>> cells;
    for (auto& p : main->Objects()) cells[p->ID] = {p->BoardPosX, p->BoardPosY};
    main->Shuffle(true, 0, [&](const auto& f, const auto& s) {
      ++calls;
      first = f;
      second = s;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(first.size(), c.firstLen);
    EXPECT_EQ(second.size(), c.secondLen);
    // The first pair is a same-coloured couple, sent to an anchor and its neighbour.
    EXPECT_EQ(first[0]->ObjectType, first[1]->ObjectType);
    GameBaseObject *anchor = second[0], *near = second[1];
    EXPECT_EQ(std::abs(anchor->BoardPosX - near->BoardPosX) + std::abs(anchor->BoardPosY - near->BoardPosY), 1);
    for (auto* p : first) EXPECT_TRUE(ConstData::IsMatchItem(p->ObjectType) || ConstData::IsItem(p->ObjectType));
    // With a handler the board itself is not touched.
    for (auto& p : main->Objects()) EXPECT_EQ(cells[p->ID], std::make_pair(p->BoardPosX, p->BoardPosY));
    EXPECT_FALSE(main->IsInputLock());
  }
}

TEST_F(BoardServicesTest, AShuffleThatCanMakeNoPairGivesUpOnceAndWaitsForTheBoardToChange) {
  Build({"AB", "CD"});
  Frames(5);
  EXPECT_EQ(Count("Can't Pre Arrange Match Pair"), 4u);
  EXPECT_EQ(Count("Shuffle gives up after 4 tries"), 1u);
  Frames(100);  // the no-move check does not try again on the same pieces
  EXPECT_EQ(Count("Shuffle gives up after 4 tries"), 1u);
  // The pieces change: the next check tries again (no refill, whose colour could make a pair).
  main->PauseGen(true, "Test");
  main->ReleaseObject(Top(0, 0));
  Frames(10);
  EXPECT_EQ(Count("Shuffle gives up after 4 tries"), 2u);
  main->PauseGen(false, "Test");
}

TEST_F(BoardServicesTest, BonusTrailsLeaveOnTheirFramesAndTheCallbackRunsOnceTheSpecialsHaveFired) {
  // Three lone cells out of each other's blast lines, so each special fires for itself.
  Build({"######A", "#######", "#######", "###B###", "#######", "#######", "C######"}, {{"205", 50}}, 5, true);
  main->GameCloseMng().Pool.WeightsOverride = &kBonusWeights;
  auto& goals = *GoalStepManager::Instance();
  int done = 0;
  main->BonusTime([&] { ++done; });
  EXPECT_TRUE(LogContains("Left step 5 but can gen 3 item"));
  EXPECT_EQ(main->BonusCount(), 3);
  // Each trail spends one bonus step as it leaves: frames 1, 4 and 8 after the call.
  std::vector<int> launched;
  for (int f = 1; f <= 10; ++f) {
    int left = goals.LeftStep();
    Frames(1);
    if (goals.LeftStep() < left) launched.push_back(f);
  }
  EXPECT_EQ(launched, (std::vector<int>{1, 4, 8}));
  EXPECT_EQ(goals.LeftStep(), 2);
  for (int f = 0; f < 300 && done == 0; ++f) Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(main->BonusCount(), 0);
  EXPECT_FALSE(main->IsBonusWaiting());
  EXPECT_EQ(main->GameCloseMng().BonusGeneratedCount, 3);
  // Every special the trails made has fired, each with its coin effect.
  int specials = 0;
  for (auto& p : main->Objects()) specials += ConstData::IsItem(p->ObjectType);
  EXPECT_EQ(specials, 0);
  EXPECT_EQ(main->GameCloseMng().EffectSmashes().size(), 3u);
  Frames(20);
  EXPECT_EQ(done, 1);
  main->BonusGenerated();
  EXPECT_TRUE(LogContains("BonusCount already 0"));
  EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << ::testing::PrintToString(Framework::StackLock::Ledger());
}

// The trails move by logic frames alone: drawn at 10, 30 or 144 frames a second, or not drawn at all, each
// makes its special in the same logic frame.
TEST_F(BoardServicesTest, BonusTrailsArriveOnTheSameLogicFramesWhateverIsDrawn) {
  auto run = [&](float fps) {
    engine::Random::InitState(7);
    Build({"ABCD", "BCDA", "CDAB"}, {{"205", 50}}, 4, true);
    main->GameCloseMng().Pool.WeightsOverride = &kBonusWeights;
    main->SetFlyStartScreenPos(engine::Vector3(1.5f, 6.0f, 0.0f));  // no effect camera: taken as a world point
    main->BonusTime([] {});
    std::vector<int> made;
    float owed = 0;
    for (int f = 1; f <= 60; ++f) {
      int before = main->GameCloseMng().BonusGeneratedCount;
      main->GameUpdate();
      if (main->GameCloseMng().BonusGeneratedCount > before) made.push_back(f);
      // One drawn frame per 1/fps of logic time: several logic frames may share one, or one several.
      for (owed += ConstData::LogicFrameTime(); fps > 0 && owed >= 1.0f / fps; owed -= 1.0f / fps)
        engine::Application::Tick(1.0f / fps);
    }
    return made;
  };
  const auto headless = run(0);
  ASSERT_EQ(headless.size(), 4u);
  EXPECT_EQ(run(10), headless);
  EXPECT_EQ(run(30), headless);
  EXPECT_EQ(run(144), headless);
}

TEST_F(BoardServicesTest, BonusWithoutStepsRunsAtOnceAndABrokenBonusNeverCallsBack) {
  Build({"ABC"}, {{"205", 50}}, 1);
  GoalStepManager::Instance()->OneStepOp(false);  // the last step went before the win
  int done = 0, shown = 0;
  main->StartBonusHook = [&] { ++shown; };
  main->BonusTime([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(main->isBonusTime);
  EXPECT_EQ(shown, 0);  // no bonus, no bonus display

  Build({"ABCD"}, {{"205", 50}}, 2, true);
  main->StartBonusHook = [&] { ++shown; };
  main->GameCloseMng().Pool.WeightsOverride = &kBonusWeights;
  main->BonusTimeSettle();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(main->GameCloseMng().Pool.bonusEffList.size(), 2u);
  main->BonusTime([&] { ++done; });
  EXPECT_EQ(shown, 2);
  Frames(2);
  main->ClearBonusCB();  // the player tapped through the bonus
  Frames(30);
  EXPECT_EQ(done, 1);
}

// A fly as the board sees one: a piece with an id.
struct TestFly : GameMoveableItemOne {
  explicit TestFly(int32_t id) : GameMoveableItemOne(BlockType::Fly) { ID = id; }
};
struct TwoStrikes : GameObstacle {
  TwoStrikes() : GameObstacle(BlockType::Wood) { ID = 999; }
  int32_t GetCurSmashLevel() const override { return 2; }
};

TEST_F(BoardServicesTest, TwoFliesNeverShareAOneStrikeTarget) {
  for (int seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    Build({"AOBOA", "BACAB"}, {{"220", 2}});
    TestFly f1(1001), f2(1002), f3(1003);
    GameBaseObject *t1 = nullptr, *t2 = nullptr, *t3 = nullptr;
    engine::Vector3 p1, p2, p3;
    main->FindTarget4Fly(t1, p1);
    main->RegisterFlyTarget(&f1, t1);
    main->FindTarget4Fly(t2, p2);
    main->RegisterFlyTarget(&f2, t2);
    ASSERT_TRUE(t1 && t2);
    EXPECT_NE(t1, t2) << seed;
    EXPECT_EQ(t1->ObjectType, BlockType::Wood);
    EXPECT_EQ(p2, engine::Vector3(static_cast<float>(t2->BoardPosX), static_cast<float>(t2->BoardPosY), 0.0f));
    // Both claimed: the third fly gets a free cell and no target.
    main->FindTarget4Fly(t3, p3);
    EXPECT_EQ(t3, nullptr);
    EXPECT_TRUE(main->IsXYInBound(static_cast<int>(p3.x), static_cast<int>(p3.y)));
    // A released claim frees its target again.
    main->RegisterFlyTarget(&f1, nullptr);
    EXPECT_FALSE(main->IsTargetOccupied(t1));
    EXPECT_TRUE(main->IsTargetOccupied(t2));
  }
  // A target that needs two strikes is never claimed.
  TwoStrikes tough;
  TestFly f(1);
  main->RegisterFlyTarget(&f, &tough);
  EXPECT_FALSE(main->IsTargetOccupied(&tough));
  // The register goes with the board.
  EXPECT_EQ(main->FlyTargetCount(), 1u);
  main->ReleaseAll();
  EXPECT_EQ(main->FlyTargetCount(), 0u);
}

TEST_F(BoardServicesTest, AFlyPrefersCoverAndFindsNoCellOnABoardOfWindows) {
  Build({"OHOA", "ABAB"}, {{"220", 2}, {"3002", 1}});
  GameBaseObject* t = nullptr;
  engine::Vector3 pos;
  for (int i = 0; i < 10; ++i) {
    main->FindTarget4Fly(t, pos);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ObjectType, BlockType::Honey);
  }
  // Every cell under a top-layer piece: nothing to strike, and nothing breaks.
  Build({"WW", "WW"});
  t = reinterpret_cast<GameBaseObject*>(1);
  main->FindTarget4Fly(t, pos);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(pos, engine::Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(BoardServicesTest, MostColorTakesTheFirstCountedOnATieAndSkipsClaimedAndCoveredPieces) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<BlockType> claimed;
    BlockType expected;
  } cases[] = {
      {{"AAAAA", "BBBBB"}, {}, BlockType::ColorTypeA},                      // a tie goes to the first counted
      {{"AAAAA", "BBBBB"}, {BlockType::ColorTypeA}, BlockType::ColorTypeB},  // a second light ball
      {{"BBBBB", "AAAAA"}, {}, BlockType::ColorTypeB},
      {{"AWWWW", "BBDDD"}, {}, BlockType::ColorTypeD},  // pieces under a window do not count
      {{"ACCBB"}, {BlockType::ColorTypeC, BlockType::ColorTypeB}, BlockType::ColorTypeA},  // one free piece
  };
  for (const Case& c : cases) {
    Build(c.rows);
    TestFly lb(77);
    for (BlockType bt : c.claimed) main->RegisterLightBallColor(&lb, bt);
    EXPECT_EQ(main->FindMostColor(), c.expected) << c.rows[0];
  }
  TestFly lb(78);
  main->RegisterLightBallColor(&lb, BlockType::ColorTypeC);
  EXPECT_TRUE(LogContains("Register a exsit most color ColorTypeC with Fly#78"));
  main->RegisterLightBallColor(&lb, BlockType::Wood);
  EXPECT_TRUE(LogContains("Register Fly#78 with Wood not color"));
  // The victim of a colour is a normal top piece of it.
  GameBaseObject* v = main->FindLightBallObject(BlockType::ColorTypeB);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->ObjectType, BlockType::ColorTypeB);
  EXPECT_EQ(main->FindLightBallObject(BlockType::ColorTypeD), nullptr);
}

TEST_F(BoardServicesTest, ItemsReplaceIsolatedPiecesAndTheLastKeepsAwayFromABigGroup) {
  // A group of ten B on the left; isolated A, C and D pieces on the right, two of them touching the group.
  Build({"BBBBBAC", "BBBBBDA", "CDACDAC"}, {{"204", 5}});
  const std::vector<BlockType> items{BlockType::Rocket, BlockType::Bomb, BlockType::LightBall};
  std::vector<GameBaseObject*> chosen;
  ASSERT_TRUE(main->GetReplaceableMatchItem(items, chosen));
  ASSERT_EQ(chosen.size(), 3u);
  for (size_t i = 0; i < chosen.size(); ++i) {
    GameBaseObject* p = chosen[i];
    EXPECT_EQ(p->connectNum, 1);
    EXPECT_NE(p->ObjectType, BlockType::ColorTypeD);  // a target colour is never replaced
    EXPECT_TRUE(p->isWinPreItemPos);
    EXPECT_EQ(p->BlockType_, items[i]);
  }
  EXPECT_FALSE(main->IsRoundLightBall(chosen[2]));
  std::vector<GameBaseObject*> more;
  EXPECT_FALSE(main->GetReplaceableMatchItem(std::vector<BlockType>(30, BlockType::Bomb), more));
  EXPECT_TRUE(more.empty());
}

TEST_F(BoardServicesTest, TheGoalLockHoldsUntilTheGrassAroundABushHasRaisedItsTargets) {
  // Grass already lies under the bush's four cells: only the twelve around it are new.
  Build({"AAAAA", "AggAA", "AggAA", "AAAAA"}, {{"201", 1}, {"10", 4}});
  auto& goals = *GoalStepManager::Instance();
  int wins = 0;
  Framework::EventDispatcher::Instance()->AddEventListener(ConstData::EventGameWin,
                                                           Framework::EventListener([&](Framework::BaseEvent&) { ++wins; }));
  goals.Collect(BlockType::ColorTypeA, 1, engine::Vector3());  // the last target: a win is due
  main->GenBushGrassFrom(1, 2);
  for (int f = 1; f <= 2 * ConstData::DisappearFrame; ++f) {
    EXPECT_TRUE(goals.IsLock()) << f;
    Frames(1);
  }
  EXPECT_FALSE(goals.IsLock());
  EXPECT_EQ(goals.TargetCount(BlockType::Grass), 4 + 12);
  Frames(10);
  Framework::EventDispatcher::Instance()->Update();
  EXPECT_EQ(wins, 0);  // the new grass is to be cleared first
  EXPECT_EQ(main->GetBlockNum(BlockType::Grass), 16);
}

TEST_F(BoardServicesTest, FlowerGroundInACornerAndAppearPlaces) {
  Build({"AAA", "AAA", "AAA"}, {{"205", 50}, {"11", 1}});
  main->GenFlowerGroundFrom(0, 0);
  Frames(ConstData::DisappearFrame);
  EXPECT_EQ(main->GetBlockNum(BlockType::FlowerGround), 4);
  EXPECT_STREQ(main->GetMatchItemAt(1, 1)->GroundLook, "white");
  EXPECT_FALSE(GoalStepManager::Instance()->IsLock());
  main->GenFlowerGroundFrom(0, 0);  // again: restored, not raised
  Frames(ConstData::DisappearFrame);
  EXPECT_EQ(GoalStepManager::Instance()->TargetCount(BlockType::FlowerGround), 1 + 4);

  Build({"AOA", "O#A"});
  auto places = main->FindPlace4Appear(5);
  EXPECT_EQ(places.size(), 3u);
  for (auto& t : places) EXPECT_EQ(t.occupy_type, MatchGameMain::AppearOccupyType::ReplaceLater);
  EXPECT_TRUE(main->IsBottomBlock(0, 0));
}

// A bird is brought down by striking a cell below it; with no such cell a fly passes it over.
TEST_F(BoardServicesTest, AFlyTakesABirdOnlyWhenItCanStrikeACellBelowIt) {
  // The bird stands at the top of column 1.
  struct Case {
    std::vector<std::string> rows;
    bool taken;
    std::set<std::pair<int, int>> strikes;  // the cells a strike may take
  } cases[] = {
      {{"Ab", "AA"}, true, {{1, 0}}},
      {{"Ab", "AW", "Ab", "A#", "AB"}, true, {{1, 0}}},  // covered, a bird, a hole: only the bottom cell
      {{"Ab", "AA", "AA"}, true, {{1, 0}, {1, 1}}},
      {{"Ab"}, false, {}},                               // the bottom row
      {{"Ab", "AW", "A#"}, false, {}},                   // nothing below but a window and a hole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rows));
    Build(c.rows, {{"240", 1}});
    const int top = static_cast<int>(c.rows.size()) - 1;
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 30; ++i) {
      auto cell = main->BirdFlySmashPos(1, top);
      if (cell != std::make_pair(1, top)) seen.insert(cell);
      GameBaseObject* t = nullptr;
      engine::Vector3 pos;
      main->FindTarget4Fly(t, pos);
      EXPECT_EQ(t && t->ObjectType == BlockType::Bird, c.taken);
    }
    EXPECT_EQ(seen, c.strikes);
  }
}

// A special the board combines away: it goes when told and counts the calls.
struct CombinedSpecial : GameMoveableItemOne {
  CombinedSpecial(BlockType bt, int* released) : GameMoveableItemOne(bt), m_Released(released) {}
  void ForceRelease(MatchGameMain& main) override {
    ++*m_Released;
    main.ReleaseObject(this);
  }
  int* m_Released;
};

TEST_F(BoardServicesTest, CombinedRocketsAreMadeOnTheirLinesAroundTheCentre) {
  struct Case {
    bool six;
    int idsDrawn;                             // smash ids taken from the factory's counter first
    std::vector<std::pair<int, int>> cells;   // in the order the rockets are made
  } cases[] = {
      // A horizontal rocket on each row y-1..y+1 (column x), each followed by a vertical one on column x-1..x+1.
      {true, 2, {{2, 1}, {1, 2}, {2, 2}, {2, 2}, {2, 3}, {3, 2}}},
      // Horizontal, then vertical, both on the centre.
      {false, 0, {{2, 2}, {2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.six ? "six" : "cross");
    Build({"xxxxx", "xxxxx", "xxxxx", "xxxxx", "xxxxx"});
    int released = 0;
    auto place = [&](BlockType bt, int x, int y) {
      GameBaseObject* p = main->AddObject(std::make_unique<CombinedSpecial>(bt, &released));
      p->Init(*main, x, y, MatchDataInBlockJson{}, GameBaseObjectAppearState::Hold);
      return p;
    };
    for (int x : {2, 3}) main->ReleaseObject(main->GetBlock(x, 2)->GetObjectFillLayer(BlockType::MatchLayer));
    GameBaseObject* centre = place(BlockType::Bomb, 2, 2);
    GameBaseObject* other = place(BlockType::Rocket, 3, 2);
    const int lastId = main->Factory().GenAID();
    const size_t before = main->Objects().size();
    c.six ? main->GenSixRocket(centre, other) : main->GenCrossRocket(centre, other);
    EXPECT_EQ(released, 2);
    std::vector<std::pair<int, int>> made;
    std::vector<int> ids;
    for (auto& p : main->Objects())
      if (p->ID > lastId) {
        EXPECT_EQ(p->ObjectType, BlockType::Rocket);
        made.emplace_back(p->BoardPosX, p->BoardPosY);
        ids.push_back(p->ID);
      }
    EXPECT_EQ(made, c.cells);
    EXPECT_EQ(main->Objects().size(), before - 2 + c.cells.size());
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), lastId + 1 + c.idsDrawn);
  }
}

// The mask in a scene: taps come through the engine's input and the board camera.
class CrossClickMaskTest : public BoardServicesTest {
 protected:
  void SetUp() override {
    BoardServicesTest::SetUp();
    MatchGameData::Instance()->CurLayout =
        std::make_shared<MatchLayoutJson>(Layout({"DDxxx", "xxxxx", "xxxxx", "xxxxx", "xxxxx"}, {{"205", 50}}));  // one move: no shuffle
    camera = engine::GameObject::Create("GameCamera");
    auto cam = camera->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 7.0f;
    camera->transform()->SetLocalPosition(engine::Vector3(2.0f, 2.0f, -10.0f));
    board = engine::GameObject::Create("MatchGame");
    scene = board->AddComponent<MatchGameMain>();
    scene->GameCamera = cam;
    scene->GameBoard = board;
    engine::Application::Tick(1.0f / 30.0f);  // builds the level; no entrance, so the board is free at once
    mask = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Match/CrossClickMask"), board->transform());
  }
  void TearDown() override {
    engine::DestroyImmediate(board.get());
    engine::DestroyImmediate(camera.get());
    BoardServicesTest::TearDown();
  }
  void Tap(int x, int y) {
    engine::Vector3 at = scene->CellToScreen(x, y);
    const int finger = m_Finger++ % 8;
    engine::InputInjector::TouchBegin(finger, engine::Vector2(at.x, at.y));
    engine::Application::Tick(1.0f / 30.0f);
    engine::InputInjector::TouchEnd(finger, engine::Vector2(at.x, at.y));
    engine::Application::Tick(1.0f / 30.0f);
  }
  GameBaseObject* MatchAt(int x, int y) const { return scene->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer); }
  bool Active(const char* path) const { return mask->transform()->Find(path)->gameObject()->activeSelf(); }
  engine::Ref<engine::GameObject> camera, board, mask;
  engine::Ref<MatchGameMain> scene;
  int m_Finger = 0;
};

TEST_F(CrossClickMaskTest, TheArmsReportTheirTapsAndEverythingElseCancels) {
  CrossClickMask* cm = CrossClickMask::Instance();
  ASSERT_TRUE(cm);
  EXPECT_FALSE(mask->activeSelf());
  struct Case {
    MaskShowParam mp;
    int dx, dy;
    bool piece;  // the piece on the tapped cell comes back, else none
  } cases[] = {
      {{true, false, false, false}, -1, 0, true},   // a lit arm
      {{true, false, false, false}, 1, 0, false},   // a darkened arm
      {{false, false, true, true}, 0, 1, true},
      {{false, false, true, true}, 0, -1, true},
      {{false, true, false, false}, 1, 0, true},
      {{}, 0, 0, true},                              // the centre is always lit
      {{true, true, true, true}, 1, 1, false},      // the corners of the cross
      {{true, true, true, true}, 4, 2, false},      // far off the cross
      {{true, true, true, true}, -2, -2, false},
  };
  for (const Case& c : cases) {
    int calls = 0;
    GameBaseObject* got = reinterpret_cast<GameBaseObject*>(this);
    cm->ShowAt(2, 2, c.mp, [&](GameBaseObject* r) {
      ++calls;
      got = r;
    });
    EXPECT_TRUE(cm->IsShowAt(2, 2));
    EXPECT_EQ(Active("masks/left/corner1"), c.mp.left_show);
    EXPECT_EQ(Active("masks/down/corner2"), c.mp.down_show);
    auto arm = mask->transform()->Find("masks/right")->gameObject()->GetComponent<engine::SpriteRenderer>();
    EXPECT_NEAR(arm->color.a, c.mp.right_show ? 1.0f / 255.0f : 210.0f / 255.0f, 1e-6f);
    Tap(2 + c.dx, 2 + c.dy);
    EXPECT_EQ(calls, 1) << c.dx << " " << c.dy;
    EXPECT_EQ(got, c.piece ? MatchAt(2 + c.dx, 2 + c.dy) : nullptr) << c.dx << " " << c.dy;
    EXPECT_FALSE(cm->IsShowAt(2, 2));
    EXPECT_FALSE(mask->activeSelf());
  }
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(CrossClickMaskTest, ShowingAgainAnswersTheEarlierCallerFirst) {
  CrossClickMask* cm = CrossClickMask::Instance();
  std::vector<std::pair<int, GameBaseObject*>> answers;
  scene->PauseInput(true);  // as a caller that holds the board until it hears back
  cm->ShowAt(2, 2, {}, [&](GameBaseObject* r) {
    answers.emplace_back(1, r);
    scene->PauseInput(false);
  });
  cm->ShowAt(3, 3, {}, [&](GameBaseObject* r) { answers.emplace_back(2, r); });
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(1, static_cast<GameBaseObject*>(nullptr)));
  EXPECT_FALSE(scene->IsInputLock());
  EXPECT_TRUE(cm->IsShowAt(3, 3));
  Tap(3, 3);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], std::make_pair(2, MatchAt(3, 3)));
  EXPECT_FALSE(LogContains("already has a input hooker"));
  cm->ShowAt(1, 1, {}, [&](GameBaseObject* r) { answers.emplace_back(3, r); });
  cm->Cancel();
  EXPECT_EQ(answers.back(), std::make_pair(3, static_cast<GameBaseObject*>(nullptr)));
}

}  // namespace
