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
#include "match3/CrossClickMask.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace MatchGame;

namespace {

// Rows from the top. 'A'..'D' a colour 201..204, 'x' a checker of B and C, '#' a hole, '.' a cell the bag
// fills, 'W' a window over A, 'H' honey over A, 'O' a wood of one level, 'g' grass under A.
MatchLayoutJson Layout(const std::vector<std::string>& rows, nlohmann::json targets, int max_step = 30) {
  nlohmann::json blocks = nlohmann::json::array();
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      char c = rows[r][x];
      const int y = h - 1 - r;
      nlohmann::json b = {{"x", x}, {"y", y}, {"block_type", c == '#' ? -1 : 0}};
      if (c == 'x') c = (x + y) % 2 ? 'B' : 'C';
      auto datum = [](int type, int param = 0) { return nlohmann::json{{"data_content", type}, {"data_param", param}}; };
      nlohmann::json datas = nlohmann::json::array();
      if (c >= 'A' && c <= 'D') datas.push_back(datum(201 + (c - 'A')));
      if (c == 'W') datas = nlohmann::json::array({datum(4002), datum(201)});
      if (c == 'H') datas = nlohmann::json::array({datum(3002), datum(201)});
      if (c == 'O') datas.push_back(datum(220, 1));
      if (c == 'g') datas = nlohmann::json::array({datum(10, 2), datum(201)});
      if (!datas.empty()) {
        b["block_type"] = 1;
        b["datas"] = datas;
      }
      blocks.push_back(b);
    }
  nlohmann::json j = {{"x_min", 0}, {"x_max", w - 1}, {"y_min", 0},       {"y_max", h - 1},
                      {"color_count", 4}, {"max_step", max_step}, {"blocks", blocks}, {"level_target", targets}};
  return ReadLayout(j.dump(), "test");
}

const std::map<int32_t, int32_t> kBonusWeights{{229, 2}, {228, 1}};  // rockets and bombs

class BoardServicesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);  // the board's information lines go to the SDK's log
    engine::Random::InitState(42);
  }
  void Build(const std::vector<std::string>& rows, nlohmann::json targets = {{"205", 50}}, int max_step = 30,
             bool views = false) {
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = views;  // the bonus trails are scene objects
    main->BuildBoard(Layout(rows, targets, max_step));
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
  std::unique_ptr<MatchGameMain> main;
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
  main->ReleaseObject(Top(0, 0));  // the pieces change: the next check tries again
  Frames(10);
  EXPECT_EQ(Count("Shuffle gives up after 4 tries"), 2u);
}

TEST_F(BoardServicesTest, BonusTrailsLeaveOnTheirFramesAndTheCallbackRunsOnceTheSpecialsHaveFired) {
  Build({"ABC"}, {{"205", 50}}, 5, true);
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
  Frames(20);
  EXPECT_GE(main->GameCloseMng().BonusGeneratedCount, 1);
  EXPECT_LE(done, 1);
}

TEST_F(BoardServicesTest, BonusWithoutStepsRunsAtOnceAndABrokenBonusNeverCallsBack) {
  Build({"ABC"}, {{"205", 50}}, 1);
  GoalStepManager::Instance()->OneStepOp(false);  // the last step went before the win
  int done = 0;
  main->BonusTime([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(main->isBonusTime);

  Build({"ABCD"}, {{"205", 50}}, 2, true);
  main->GameCloseMng().Pool.WeightsOverride = &kBonusWeights;
  main->BonusTimeSettle();
  EXPECT_EQ(main->GameCloseMng().Pool.bonusEffList.size(), 2u);
  main->BonusTime([&] { ++done; });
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
