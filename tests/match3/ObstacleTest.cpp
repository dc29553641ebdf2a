// The fixed obstacles: how hits reach them and what they remember, how they end and are counted, the joins
// they draw, and the layout parameters they are built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/media/MediaCommon.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/StackLock.h"
#include "match3/BoardRandom.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/GameObstacleBush.h"
#include "match3/objects/GameObstacleColorPotion.h"
#include "match3/objects/GameObstacleGrass.h"
#include "match3/objects/GameObstacleHoney.h"
#include "match3/objects/GameObstacleLogCrasher.h"
#include "match3/objects/GameObstacleWineShelf.h"
#include "match3/objects/GameObstacleWood.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/EngineTest.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

using nlohmann::json;

// One entry of a cell's "datas" list. A cell may hold several, one per layer: D(3002) with D(202)
// puts honey over a colour piece.
json D(int type, int param = 0, const std::string& sub = "", int id = 0) {
  return json{{"data_content", type}, {"data_param", param}, {"data_sub_param", sub}, {"data_id", id}};
}

// `datas` is the whole JSON array for the cell, so even a single piece is wrapped in json::array.
struct Cell {
  int x, y;
  json datas;
};

// A w x h board from (0, 0); the listed cells hold their pieces, the others are filled from the bag. A colour
// target the tests never meet keeps the level running.
json LevelJson(int w, int h, const std::vector<Cell>& cells, json targets) {
  // Rows run from the bottom up, because y grows upwards on the board.
  json blocks = json::array();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      json b = {{"x", x}, {"y", y}, {"block_type", 0}};
      // Each position is checked against the whole list without an early exit, so if a cell is
      // listed twice the later entry replaces the earlier one.
      for (const Cell& c : cells)
        if (c.x == x && c.y == y) {
          b["block_type"] = 1;
          b["datas"] = c.datas;
        }
      blocks.push_back(b);
    }
  // `targets` is taken by value, so this addition stays out of the caller's object. It also
  // replaces a 201 target given by a test.
  targets["201"] = 99;
  // The bounds are inclusive: a width of 3 gives x from 0 to 2.
  return json{{"x_min", 0}, {"x_max", w - 1}, {"y_min", 0},       {"y_max", h - 1},
              {"color_count", 4}, {"max_step", 30}, {"blocks", blocks}, {"level_target", targets}};
}

// Fixture for one board at a time. A test calls Build first, since At, As, Frames and InFrame
// dereference `main`. Hits are then given inside InFrame, or directly when the test needs them
// outside a frame, and the outcome is read from the piece, the goal counts and the sounds heard.
class ObstacleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fixed seed makes the engine's random draws start from the same point in every test.
    engine::Random::InitState(7);
    // Sounds are kept by name in the order they are delivered. The cast is unchecked, so this
    // event has to be sent as an EventData.
    Framework::EventDispatcher::Instance()->AddEventListener(ConstData::EventPlaySound, Framework::EventListener([this](Framework::BaseEvent& e) {
      sounds.push_back(static_cast<Framework::EventData&>(e).StringData);
    }));
  }
  // The order matters: holds are drained while the board can still run frames, then the log is
  // judged, and the board is destroyed before the engine base is torn down.
  void TearDown() override {
    // Every hold a scenario took is given back once the board has run its delayed calls.
    for (int i = 0; main && i < 120 && !Framework::StackLock::Ledger().empty(); ++i) main->GameUpdate();
    // The drain loop stops after 120 frames, so a hold that is never released ends up here as a
    // failure that prints the ledger instead of hanging the test.
    EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << ::testing::PrintToString(Framework::StackLock::Ledger());
    // Every asset a scenario plays exists and nothing on the board went wrong.
    // (The colour bags' switch to the after-change profile logs its instances at error level by design.)
    for (const auto& line : log)
      if (line.type == engine::LogType::Error && line.text.find("MatchConfigManager.Instance = ") == std::string::npos)
        ADD_FAILURE() << line.text;
    // Recording is a global switch; turning it off here keeps it from reaching the next test.
    engine::MediaRequestLog::SetRecording(false);
    main.reset();
    EngineTest::TearDown();
  }
  // Replaces the current board, so piece pointers taken from an earlier Build must not be used
  // afterwards. Tests that read View, or the animator through m_Ani, pass `views` as true.
  void Build(int w, int h, const std::vector<Cell>& cells, json targets = json::object(), bool views = false) {
    main = std::make_unique<MatchGameMain>();
    // Set before BuildBoard, because the pieces are made there and the factory has to know by then
    // whether to give them views.
    main->Factory().MakeViews = views;
    main->Awake();
    main->BuildBoard(ReadLayout(LevelJson(w, h, cells, targets).dump(), "test"));
    // The goals are read from the layout the board now holds, so this comes last. Logic and Shown
    // count against these targets.
    GoalStepManager::Instance()->Init(main->Layout());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) main->GameUpdate();
  }
  // Runs `hits` at the start of the next logic frame, so that the frame's end clears what it remembers.
  void InFrame(std::function<void()> hits) {
    // The one-frame delay makes the call fall due in the GameUpdate below. It has therefore run
    // before InFrame returns, which is what lets the tests' lambdas capture their locals by
    // reference.
    main->DelayCall(std::move(hits), 1);
    main->GameUpdate();
  }
  // Gives null when the layer is empty. A piece that covers several cells is returned from each of
  // them, so pointers can be compared to see who holds a cell. The position must be on the board.
  GameBaseObject* At(int x, int y, BlockType layer = BlockType::MatchLayer) const {
    return main->GetBlock(x, y)->GetObjectFillLayer(layer);
  }
  // Null both for an empty layer and for a piece of another class, hence the ASSERT_TRUE that
  // usually follows before the result is used.
  template <typename T>
  T* As(int x, int y, BlockType layer = BlockType::MatchLayer) const {
    return dynamic_cast<T*>(At(x, y, layer));
  }
  // Looks at the object's own active flag, not its parents', so a child such as "right/2" can read
  // as shown while "right" is off; tests check both where it matters. A path that does not exist
  // reads as not shown.
  bool Shown(GameBaseObject* p, const std::string& path) const {
    engine::Transform* t = p->View->transform()->Find(path);
    return t && t->gameObject()->activeSelf();
  }
  // Queued events are delivered first, otherwise sounds raised by the last frame could be missed.
  // The list is emptied, so each call reports what came since the previous one.
  std::vector<std::string> Heard() {
    Framework::EventDispatcher::Instance()->Update();
    auto out = sounds;
    sounds.clear();
    return out;
  }
  GoalStepManager& Goals() { return *GoalStepManager::Instance(); }
  // What the game logic has already collected: with a target of 5 and 4 left it gives 1.
  int Logic(BlockType bt) { return Goals().TargetCount(bt) - Goals().LeftTargetCollect(bt); }
  // The same sum for the count on display, which can lag behind Logic. A crate's last hit raises
  // Logic at once but this only when the crate leaves.
  int Shown(BlockType bt) { return Goals().TargetCount(bt) - Goals().LeftTargetShow(bt); }

  std::unique_ptr<MatchGameMain> main;
  std::vector<std::string> sounds;
};

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// ---- crates ----------------------------------------------------------------------------------------------

TEST_F(ObstacleTest, ThreeSidesOfOneGroupCostAWoodOneLevelAndTheNextFrameAnother) {
  Build(3, 3, {{1, 1, json::array({D(220, 3)})}}, {{"220", 1}});
  auto* wood = As<GameObstacleWood>(1, 1);
  ASSERT_TRUE(wood);
  InFrame([&] {
    // Three calls of one colour stand for a group touching three sides, and cost one level: 3 to
    // 2. The other colour below then takes it to 1.
    for (int i = 0; i < 3; ++i) wood->SideMatched(*main, BlockType::ColorTypeA);
    wood->SideMatched(*main, BlockType::ColorTypeB);  // another colour in the same frame is a hit of its own
  });
  EXPECT_EQ(wood->GetCurSmashLevel(), 1);
  // One sound for each level lost, not for each call: four calls, two sounds.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Sfx_box_3", "Sfx_box_3"}));
  // The same colour counts again because the previous frame's end cleared the memory of it. The
  // level goes from 1 to 0 and the crate starts to leave.
  InFrame([&] { wood->SideMatched(*main, BlockType::ColorTypeA); });
  EXPECT_EQ(wood->CurState, GameBaseObjectCurrentState::Disappearing);
  EXPECT_TRUE(Has(Heard(), "Sfx_box_4"));
}

TEST_F(ObstacleTest, ColourWoodHearsOnlyItsOwnColourOncePerFrame) {
  // The sub parameter is colour_level: "3_2" is the third colour, ColorTypeC, at level 2.
  Build(3, 3, {{1, 1, json::array({D(226, 0, "3_2")})}}, {{"226", 1}});
  auto* cw = As<GameObstacleColorWood>(1, 1);
  ASSERT_TRUE(cw);
  EXPECT_EQ(cw->GetDestColor(), BlockType::ColorTypeC);
  InFrame([&] { cw->SideMatched(*main, BlockType::ColorTypeA); });
  EXPECT_EQ(cw->GetCurSmashLevel(), 2);
  InFrame([&] {
    // The repeat in the same frame is ignored, so the level goes from 2 to 1 and not to 0.
    cw->SideMatched(*main, BlockType::ColorTypeC);
    cw->SideMatched(*main, BlockType::ColorTypeC);
  });
  EXPECT_EQ(cw->GetCurSmashLevel(), 1);
  // Specials lower it whatever their id, every call.
  InFrame([&] { cw->OnSmashed(*main, 9, BlockType::Rocket); });
  EXPECT_EQ(Logic(BlockType::ColorWood), 1);
}

TEST_F(ObstacleTest, OwlStatueTakesOneLevelPerHitterAndEveryHitWithoutOne) {
  Build(3, 3, {{1, 1, json::array({D(222, 4)})}}, {{"222", 1}});
  auto* owl = As<GameObstacleOwlStatue>(1, 1);
  ASSERT_TRUE(owl);
  InFrame([&] { owl->SideMatched(*main, BlockType::ColorTypeA); });
  EXPECT_EQ(owl->GetCurSmashLevel(), 4);  // blasts beside it do nothing
  // This hit is given outside InFrame, and the frame that follows runs to its end. The repeat with
  // id 7 is still refused, so the hitter's id outlives the frame, unlike the colour memory of a
  // crate. The level stays at 3 after both.
  owl->OnSmashed(*main, 7, BlockType::Rocket);
  Frames(1);
  owl->OnSmashed(*main, 7, BlockType::Bomb);  // the same special again, a frame later
  EXPECT_EQ(owl->GetCurSmashLevel(), 3);
  // Id 0 means no particular hitter, so there is nothing to remember and both calls count: 3 to 2
  // to 1.
  owl->OnSmashed(*main, 0, BlockType::PowerHammer);
  owl->OnSmashed(*main, 0, BlockType::PowerHammer);
  EXPECT_EQ(owl->GetCurSmashLevel(), 1);
}

TEST_F(ObstacleTest, LastHitCountsAtOnceAndShowsWhenTheCrateLeavesFourFramesLater) {
  Build(3, 3, {{1, 1, json::array({D(220, 1)})}}, {{"220", 1}});
  GameBaseObject* wood = At(1, 1);
  // The single level is taken in this frame. The logic count moves now, while the displayed count
  // waits for the crate to go.
  InFrame([&] { wood->OnSmashed(*main, 3, BlockType::Rocket); });
  EXPECT_EQ(Logic(BlockType::Wood), 1);
  EXPECT_EQ(Shown(BlockType::Wood), 0);
  // One frame after the hit. A new hitter id would normally count, but the crate is at level 0,
  // and the final check on Logic shows it was not counted twice.
  InFrame([&] { wood->OnSmashed(*main, 4, BlockType::Rocket); });  // nothing left to take
  // These two frames reach the third after the hit, where the crate must still be found.
  Frames(2);
  EXPECT_EQ(main->FindLive(wood->ID), wood);
  const int32_t woodId = wood->ID;  // the piece is gone after the next frame
  Frames(1);  // the fourth frame after the hit
  EXPECT_EQ(main->FindLive(woodId), nullptr);
  EXPECT_EQ(Shown(BlockType::Wood), 1);
  EXPECT_EQ(Logic(BlockType::Wood), 1);
}

TEST_F(ObstacleTest, LevelZeroCrateLoadsWithAWarningAndNeverLeaves) {
  Build(3, 3, {{1, 1, json::array({D(220, 0)})}, {0, 2, json::array({D(222, 0)})}}, {{"220", 1}});
  EXPECT_TRUE(LogContains("test: wood at level 0 takes no hit and never leaves: the level cannot be won at cell (1,1)"));
  EXPECT_TRUE(LogContains("test: owl statue at level 0 takes no hit and never leaves: the level cannot be won at cell (0,2)"));
  GameBaseObject* wood = At(1, 1);
  InFrame([&] {
    wood->OnSmashed(*main, 0, BlockType::PowerHammer);
    wood->SideMatched(*main, BlockType::ColorTypeA);
  });
  // Six frames outlast the four a crate needs to leave, so a departure wrongly started by these
  // hits would show here.
  Frames(6);
  EXPECT_EQ(main->FindLive(wood->ID), wood);
  EXPECT_EQ(wood->CurState, GameBaseObjectCurrentState::Normal);
  EXPECT_EQ(Logic(BlockType::Wood), 0);
}

// ---- layout parameters -----------------------------------------------------------------------------------

TEST_F(ObstacleTest, LayoutRefusesMalformedObstacleParametersNamingTheCell) {
  struct Case {
    // The datum is placed at (0,0) of a 4 x 4 board, which is what the log's fit is judged
    // against.
    json datum;
    const char* refusal;  // nullptr: the layout loads
  };
  // Colours run from 1 to 6, so "6_3" loads and "7_1" does not. Potions need slots 1 to 4 once
  // each and nothing after the last. For logs, direction 0 goes up and 2 goes down: from y = 0,
  // "0_3" ends on the top row y = 3, "0_4" would need y = 4, and "2_1" would need y = -1.
  const Case cases[] = {
      {D(226, 0, "3_2"), nullptr},
      {D(226, 0, "6_3"), nullptr},
      {D(226, 0, "3"), "colour wood \"3\" is not colour_level"},
      {D(226, 0, "7_1"), "colour wood \"7_1\" is not colour_level"},
      {D(226, 0, "2_x"), "colour wood \"2_x\" is not colour_level"},
      {D(226, 0, "2_-1"), "colour wood \"2_-1\" is not colour_level"},
      {D(225, 0, "1_1#2_3#3_3#4_6"), nullptr},
      {D(225, 0, "1_1#2_3#3_3"), "colour potions \"1_1#2_3#3_3\" are not four"},
      {D(225, 0, "1_1#1_3#3_3#4_6"), "colour potions \"1_1#1_3#3_3#4_6\" are not four"},
      {D(225, 0, "1_1#2_3#3_3#4_7"), "colour potions \"1_1#2_3#3_3#4_7\" are not four"},
      {D(225, 0, "1_1#2_3#3_3#4_6#"), "colour potions \"1_1#2_3#3_3#4_6#\" are not four"},
      {D(225, 0, ""), "colour potions \"\" are not four"},
      {D(242, 0, "0_3"), nullptr},
      {D(242, 0, "1_2"), nullptr},
      {D(242, 0, "0_0"), "log \"0_0\" has length 0"},
      {D(242, 0, "4_1"), "log \"4_1\" is not direction_length"},
      {D(242, 0, "0_"), "log \"0_\" is not direction_length"},
      {D(242, 0, "2_1"), "log \"2_1\" leaves the board"},
      {D(242, 0, "0_4"), "log \"0_4\" leaves the board"},
  };
  for (const Case& c : cases) {
    json level = LevelJson(4, 4, {{0, 0, json::array({c.datum})}}, json::object());
    if (!c.refusal) {
      EXPECT_NO_THROW(ReadLayout(level.dump(), "L")) << c.datum.dump();
      // A case meant to load is finished here; what follows expects an exception.
      continue;
    }
    try {
      ReadLayout(level.dump(), "L");
      // Reached only if ReadLayout returned normally. The failure is recorded without ending the
      // test, so the remaining cases still run.
      ADD_FAILURE() << "loaded " << c.datum.dump();
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      // rfind with position 0 can match only at the start, so this tests that the message begins
      // with the level's name and the reason.
      EXPECT_EQ(what.rfind(std::string("L: ") + c.refusal, 0), 0u) << what;
      EXPECT_NE(what.find("at cell (0,0)"), std::string::npos) << what;
    }
  }
  // A potion shelf's other cells carry no list.
  json shelf = LevelJson(3, 3, {{0, 2, json::array({D(225, 0, "1_1#2_2#3_3#4_4")})}, {1, 2, json::array({D(225, 1)})},
                                {1, 1, json::array({D(225, 2)})}, {0, 1, json::array({D(225, 3)})}}, json::object());
  EXPECT_NO_THROW(ReadLayout(shelf.dump(), "L"));
}

// ---- grass, flower ground, honey -------------------------------------------------------------------------

TEST_F(ObstacleTest, GrassJoinsAreRedrawnWhenANeighbourDropsALevelOrGoes) {
  Build(3, 3, {{0, 0, json::array({D(10, 2)})}, {1, 0, json::array({D(10, 2)})}, {0, 1, json::array({D(10, 1)})}},
        {{"10", 3}}, true);
  // The corner piece is at level 2 with a level 2 neighbour to the right and a level 1 neighbour
  // above, so the two joins start out with different pictures, "right/2" and "up/1".
  GameBaseObject* corner = At(0, 0, BlockType::UnderLayer);
  auto* right = As<GameObstacleGrass>(1, 0, BlockType::UnderLayer);
  EXPECT_TRUE(Shown(corner, "2"));
  EXPECT_TRUE(Shown(corner, "right") && Shown(corner, "right/2") && !Shown(corner, "right/1"));
  EXPECT_TRUE(Shown(corner, "up") && Shown(corner, "up/1"));
  // Only the right-hand piece is hit. The change checked next is on the corner piece, which took
  // no hit itself.
  InFrame([&] { right->CenterMatched(*main, BlockType::ColorTypeA); });  // 2 -> 1: the neighbours redraw
  EXPECT_TRUE(Shown(corner, "right/1") && !Shown(corner, "right/2"));
  InFrame([&] { right->OnSmashed(*main, 0, BlockType::PowerHammer); });  // cleared, counted, gone this frame
  EXPECT_EQ(At(1, 0, BlockType::UnderLayer), nullptr);
  EXPECT_FALSE(Shown(corner, "right"));
  EXPECT_EQ(Logic(BlockType::Grass), 1);
  // Grass has no delay between the two counts: it is gone and displayed as collected in the frame
  // of its last hit.
  EXPECT_EQ(Shown(BlockType::Grass), 1);
}

TEST_F(ObstacleTest, SpawnedGrassShowsNoJoinsForThirtyFramesThenJoinsUp) {
  Build(3, 3, {{1, 0, json::array({D(10, 1)})}}, {{"10", 1}}, true);
  // The new piece starts at level 2 and raises the grass target from 1 to 2, so spawned grass has
  // to be cleared as well.
  main->GenGrassAt(0, 0);
  auto* grown = As<GameObstacleGrass>(0, 0, BlockType::UnderLayer);
  ASSERT_TRUE(grown);
  EXPECT_EQ(grown->GetCurSmashLevel(), 2);
  EXPECT_EQ(Goals().TargetCount(BlockType::Grass), 2);
  Frames(1);
  EXPECT_FALSE(Shown(grown, "right"));
  // With the frame before, 29 frames have run and the joins are still hidden; the single frame
  // after this is the thirtieth.
  Frames(28);
  EXPECT_FALSE(Shown(grown, "right"));
  Frames(1);
  EXPECT_TRUE(grown->ShowBoard());
  EXPECT_TRUE(Shown(grown, "right") && Shown(grown, "right/1"));
}

TEST_F(ObstacleTest, HoneyTilesFollowItsNeighbours) {
  // The cell at (0,4) has no honey around it, while (3,1) and (2,2) touch only at a corner.
  Build(5, 5, {{0, 4, json::array({D(3002)})}, {3, 1, json::array({D(3002)})}, {2, 2, json::array({D(3002)})}},
        json::object(), true);
  // The tiles are collected in this order, so the expected lists below must follow it too. Tiles
  // outside this list are not looked at here; the whole-table test covers them.
  const std::vector<std::string> kAll = {"center", "lt", "rt", "lb", "rb", "connect_lt", "connect_rt", "center_up"};
  auto shownTiles = [&](int x, int y) {
    std::vector<std::string> out;
    for (const auto& t : kAll)
      if (Shown(At(x, y, BlockType::CoverLayer), "image/" + t)) out.push_back(t);
    return out;
  };
  EXPECT_EQ(shownTiles(0, 4), (std::vector<std::string>{"lt", "rt", "lb", "rb"}));
  // (3, 1) has honey only at its upper-left corner cell.
  EXPECT_EQ(shownTiles(3, 1), (std::vector<std::string>{"center", "lt", "rt", "lb", "rb", "connect_lt"}));
}

// ---- joined tiles against their whole tables ---------------------------------------------------------------

// A tile row as the design writes it: the tile's name and the neighbours that must ("U") or must not ("!U")
// hold the same kind. Letters: U, D, L, R and the corners UL, UR, DL, DR.
struct TileRule {
  const char* tile;
  const char* condition;
};

// The neighbours of the centre of a 3 x 3 board, as (dx, dy) and letter.
struct Around {
  // Must match the letters used in the rules exactly, since HoldsIn looks neighbours up by this
  // name.
  const char* name;
  int dx, dy;
};
// A neighbour's index here is its bit in the mask: U is bit 0, D 1, L 2, R 3, then the corners UL,
// UR, DL and DR on bits 4 to 7. The four sides have to stay first, because the shelf test picks
// them out with 0x0F.
constexpr Around kAround[] = {{"U", 0, 1},   {"D", 0, -1},  {"L", -1, 0},  {"R", 1, 0},
                              {"UL", -1, 1}, {"UR", 1, 1},  {"DL", -1, -1}, {"DR", 1, -1}};

bool HoldsIn(unsigned mask, const std::string& name) {
  for (size_t i = 0; i < std::size(kAround); ++i)
    if (name == kAround[i].name) return (mask >> i) & 1u;
  // A misspelt letter in a table is reported as a failure, so it cannot pass quietly as an absent
  // neighbour.
  ADD_FAILURE() << "unknown neighbour " << name;
  return false;
}

// All words of the condition must hold. For "U L !UL", mask 0x05 (U and L) passes, while 0x15 adds
// UL and fails on the last word. An empty condition would hold for any mask.
bool RuleHolds(const TileRule& rule, unsigned mask) {
  std::istringstream words(rule.condition);
  for (std::string w; words >> w;) {
    const bool negated = w[0] == '!';
    // The word fails when the neighbour's presence equals the negation: present but forbidden, or
    // absent but required.
    if (HoldsIn(mask, negated ? w.substr(1) : w) == negated) return false;
  }
  return true;
}

// The tiles a cell with these neighbours shows: `base` (shown whatever the neighbours), then the four corners
// when `alone`, else `joined` and every rule that holds.
std::set<std::string> Expected(const std::vector<TileRule>& rules, unsigned mask, bool alone, const char* base,
                               const char* joined) {
  // A set, since the order of the tiles does not matter and `base` or `joined` may not be repeated
  // by a rule.
  std::set<std::string> out;
  if (base) out.insert(base);
  if (alone) {
    out.insert({"lt", "rt", "lb", "rb"});
    return out;
  }
  if (joined) out.insert(joined);
  for (const auto& r : rules)
    if (RuleHolds(r, mask)) out.insert(r.tile);
  return out;
}

// Collects every active direct child, including names found in no table, so an extra tile fails
// the comparison just as a missing one does. Grandchildren are not visited.
std::set<std::string> ShownChildren(engine::Transform* parent) {
  std::set<std::string> out;
  for (int32_t i = 0; i < parent->childCount(); ++i)
    if (parent->GetChild(i)->gameObject()->activeSelf()) out.insert(parent->GetChild(i)->gameObject()->name);
  return out;
}

TEST_F(ObstacleTest, HoneyAndShelfTilesFollowTheirWholeTablesForEveryNeighbourhood) {
  // The rows are not mirror images and must not be tidied into symmetry. With U, L and no UL only
  // "out_lt" shows and "center_lt" does not, but with D, L and no DL both "center_lb" and "out_lb"
  // show.
  const std::vector<TileRule> honey = {
      {"center_up", "U"},           {"center_lt", "U L UL"},     {"out_lt", "U L !UL"},      {"half_lt", "U !L UL"},
      {"middle_left", "U !L !UL"},  {"lt", "!U !L"},             {"half_tl", "!U L UL"},     {"out_rt", "U R !UR"},
      {"half_rt", "U !R UR"},       {"rt", "!U !R"},             {"half_tr", "!U R UR"},     {"middle_up", "!U R !UR"},
      {"center_down", "D"},         {"center_lb", "D L"},        {"out_lb", "D L !DL"},      {"half_lb", "D !L DL"},
      {"lb", "!D !L"},              {"half_bl", "!D L DL"},      {"center_rb", "D R"},       {"out_rb", "D R !DR"},
      {"half_rb", "D !R"},          {"rb", "!D !R"},             {"half_br", "!D R DR"},     {"middle_down", "!D R !DR"},
      {"center_right", "R"},        {"center_rt", "R U"},        {"middle_right", "!R U !UR"}, {"center_left", "L"},
      {"connect_lt", "!L !U UL"},   {"connect_rt", "!U !R UR"},
  };
  const std::vector<TileRule> shelf = {
      {"center_rb", "R D DR"},  {"center_rt", "R U UR"}, {"center_lb", "L D DL"},  {"center_lt", "L U UL"},
      {"left_bottom", "D !L"},  {"right_bottom", "D !R"}, {"out_rb", "D R !DR"},   {"out_lb", "D L !DL"},
      {"bottom_left", "!D L"},  {"lb", "!D !L"},          {"bottom_right", "!D R"}, {"rb", "!D !R"},
      {"top_left", "!U L"},     {"lt", "!U !L"},          {"top_right", "!U R"},   {"rt", "!U !R"},
      {"left_top", "U !L"},     {"right_top", "U !R"},    {"out_rt", "U R !UR"},   {"out_lt", "U L !UL"},
  };
  // Eight neighbours, each present or absent, give 256 masks, and two boards are built for each.
  for (unsigned mask = 0; mask < 256; ++mask) {
    std::vector<Cell> honeyCells = {{1, 1, json::array({D(3002)})}};
    // The shelf cells all carry id 1, so the whole neighbourhood belongs to one shelf.
    std::vector<Cell> shelfCells = {{1, 1, json::array({D(246, 0, "", 1)})}};
    for (size_t i = 0; i < std::size(kAround); ++i)
      if ((mask >> i) & 1u) {
        // Mask 0x11, for example, adds the cells (1,2) for U and (0,2) for UL.
        honeyCells.push_back({1 + kAround[i].dx, 1 + kAround[i].dy, json::array({D(3002)})});
        shelfCells.push_back({1 + kAround[i].dx, 1 + kAround[i].dy, json::array({D(246, 0, "", 1)})});
      }
    Build(3, 3, honeyCells, json::object(), true);
    auto* image = At(1, 1, BlockType::CoverLayer)->View->transform()->Find("image");
    ASSERT_NE(image, nullptr);
    // Honey counts as alone only with no neighbour at all. With mask 0x10, just UL, it already
    // shows "center" and "connect_lt" besides the four corners.
    EXPECT_EQ(ShownChildren(image), Expected(honey, mask, mask == 0, nullptr, "center")) << "honey, neighbours " << mask;
    // This destroys the honey board, so `image` must not be used past this point.
    Build(3, 3, shelfCells, json::object(), true);
    auto* base = At(1, 1)->View->transform()->Find("Group/base");
    ASSERT_NE(base, nullptr);
    // Only side neighbours join a shelf's board; corners alone leave it looking single.
    const bool alone = (mask & 0x0Fu) == 0;
    // "non" is expected for every mask. The corner tiles of a lone shelf also follow from the
    // rules themselves, as each needs only two absent sides.
    EXPECT_EQ(ShownChildren(base), Expected(shelf, mask, alone, "non", nullptr)) << "shelf, neighbours " << mask;
  }
}

TEST_F(ObstacleTest, HoneyGoesAtTheFirstBlastAndThePieceUnderItJoinsGroupsNextFrame) {
  Build(3, 3, {{1, 1, json::array({D(3002), D(202)})}}, {{"3002", 1}});
  auto* honey = As<GameObstacleHoney>(1, 1, BlockType::CoverLayer);
  ASSERT_TRUE(honey);
  // Read before the hits, because the honey is gone after the frame and its pointer can no longer
  // be used.
  const float before = honey->SimItemResult(BlockType::Bomb, 0, 0, 0);
  InFrame([&] {
    honey->SideMatched(*main, BlockType::ColorTypeD);
    honey->OnSmashed(*main, 4, BlockType::Rocket);  // already on its way: no second count
  });
  EXPECT_EQ(before, 1.0f);
  EXPECT_EQ(At(1, 1, BlockType::CoverLayer), nullptr);
  EXPECT_EQ(Logic(BlockType::Honey), 1);
  EXPECT_EQ(Shown(BlockType::Honey), 1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Sfx_butter_2"}));
  EXPECT_EQ(At(1, 1)->ObjectType, BlockType::ColorTypeB);  // the piece under it stays
}

TEST_F(ObstacleTest, FlowerGroundGoesAtItsFirstHit) {
  // The level parameter is left at 0, yet the piece still goes at one hit, unlike a crate loaded
  // at level 0.
  Build(3, 3, {{1, 1, json::array({D(11)})}}, {{"11", 1}});
  auto* fg = As<GameObstacleFlowerGround>(1, 1, BlockType::UnderLayer);
  ASSERT_TRUE(fg);
  InFrame([&] {
    // Two matches in one frame must collect the piece only once, which the counts of 1 below
    // confirm.
    fg->CenterMatched(*main, BlockType::ColorTypeA);
    fg->CenterMatched(*main, BlockType::ColorTypeA);
  });
  EXPECT_EQ(At(1, 1, BlockType::UnderLayer), nullptr);
  EXPECT_EQ(Logic(BlockType::FlowerGround), 1);
  EXPECT_EQ(Shown(BlockType::FlowerGround), 1);
}

// ---- wine shelf ------------------------------------------------------------------------------------------

TEST_F(ObstacleTest, ShelfLeavesInTheFrameOfItsLastBottleAndItsNeighboursShake) {
  // Switched on before the board is built, so that the animator requests counted below are
  // recorded; TearDown turns it off.
  engine::MediaRequestLog::SetRecording(true);
  // Shelf 1 on (0..2, 0); shelf 2 on (3, 0) touching it; a lone shelf 3 on (0, 2).
  Build(4, 3,
        {{0, 0, json::array({D(246, 0, "", 1)})}, {1, 0, json::array({D(246, 0, "", 1)})}, {2, 0, json::array({D(246, 0, "", 1)})},
         {3, 0, json::array({D(246, 0, "", 2)})}, {0, 2, json::array({D(246, 0, "", 3)})}},
        {{"246", 5}}, true);
  auto* lone = As<GameObstacleWineShelf>(0, 2);
  for (const char* t : {"lt", "rt", "lb", "rb"}) EXPECT_TRUE(Shown(lone, std::string("Group/base/") + t)) << t;
  // Looks the piece up again at every call, so it may only be used on cells that still hold one.
  auto shakes = [&](int x, int y) { return At(x, y)->m_Ani->CountRequests("Play", "shaking"); };
  InFrame([&] {
    At(1, 0)->SideMatched(*main, BlockType::ColorTypeA);
    At(1, 0)->OnSmashed(*main, 3, BlockType::Rocket);  // broken once, whatever reaches it
  });
  EXPECT_EQ(Logic(BlockType::WineShelf), 1);
  EXPECT_EQ(Shown(BlockType::WineShelf), 1);
  // The bottle is hidden but the cell keeps its piece: a shelf stays whole until its last bottle
  // is broken.
  EXPECT_FALSE(Shown(At(1, 0), "Group/wine/Item_wine_board_bottle"));
  // Two calls reached the hit cell, yet each neighbour shook once, as only the first call broke
  // something.
  EXPECT_EQ(shakes(0, 0), 1u);
  EXPECT_EQ(shakes(3, 0), 1u);  // the touching shelf of another id shakes too
  EXPECT_EQ(shakes(1, 0), 0u);
  // Two bottles of shelf 1 remain. They are broken in separate frames, and only the second of
  // these frames releases all three cells.
  InFrame([&] { At(0, 0)->OnSmashed(*main, 0, BlockType::PowerHammer); });
  InFrame([&] { At(2, 0)->OnSmashed(*main, 0, BlockType::PowerHammer); });
  for (int x = 0; x < 3; ++x) EXPECT_EQ(At(x, 0), nullptr) << x;  // released in the same logic frame
  EXPECT_EQ(At(3, 0)->ObjectType, BlockType::WineShelf);
  // Each cell counts as one towards the target: three from shelf 1 here, and the lone shelf makes
  // it four.
  EXPECT_EQ(Logic(BlockType::WineShelf), 3);
  InFrame([&] { At(0, 2)->SideMatched(*main, BlockType::ColorTypeA); });  // a one-cell shelf leaves at once
  EXPECT_EQ(At(0, 2), nullptr);
  EXPECT_EQ(Logic(BlockType::WineShelf), 4);
}

// ---- two-by-two ------------------------------------------------------------------------------------------

TEST_F(ObstacleTest, TwoByTwoPiecesRememberTheFrameAndTheHitter) {
  // Lists the four cells clockwise from the upper-left one at (x, y), with k as data_param. For
  // (0, 4) they are (0,4), (1,4), (1,3) and (0,3).
  auto square = [](int x, int y, int type) {
    std::vector<Cell> cells;
    const int d[4][2] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}};
    for (int k = 0; k < 4; ++k) cells.push_back({x + d[k][0], y + d[k][1], json::array({D(type, k)})});
    return cells;
  };
  std::vector<Cell> cells = square(0, 4, 233);
  for (auto& c : square(3, 4, 224)) cells.push_back(c);
  for (auto& c : square(6, 4, 232)) cells.push_back(c);
  // A single grass cell away from the squares gives the level a grass target of 1, so a larger
  // target at the end can only come from grass the bush spread.
  cells.push_back({8, 0, json::array({D(10, 1)})});
  Build(9, 5, cells, {{"233", 1}, {"224", 1}, {"10", 1}});
  GameBaseObject* bush = At(0, 4);
  GameBaseObject* cup = At(3, 4);
  GameBaseObject* safe = At(6, 4);
  // The cell diagonal to the listed corner returns the same object: the square is one piece, not
  // four.
  EXPECT_EQ(At(1, 3), bush);
  EXPECT_EQ(bush->GetCurSmashLevel(), 5);
  EXPECT_EQ(cup->GetCurSmashLevel(), 11);
  InFrame([&] {
    for (GameBaseObject* p : {bush, cup, safe})
      for (int i = 0; i < 3; ++i) p->SideMatched(*main, BlockType::ColorTypeA);  // one group along three edges
  });
  EXPECT_EQ(bush->GetCurSmashLevel(), 4);
  EXPECT_EQ(cup->GetCurSmashLevel(), 10);  // the door took the frame
  // Side matches do not touch this piece; below it loses levels only to smashes.
  EXPECT_EQ(safe->GetCurSmashLevel(), 5);
  InFrame([&] {
    // With the door gone, every call counts even for one colour in one frame: 10 to 7. The goal
    // count is 3 although four levels have been lost, so the door is not counted as collected.
    for (int i = 0; i < 3; ++i) cup->SideMatched(*main, BlockType::ColorTypeA);
    bush->SideMatched(*main, BlockType::ColorTypeB);
    bush->OnSmashed(*main, 8, BlockType::Bomb);  // a side match and a smash in one frame: two levels
    // Same hitter id as the line above, so it is ignored. The bush goes from 4 to 3 by the match
    // and to 2 by the bomb.
    bush->OnSmashed(*main, 8, BlockType::Bomb);
    safe->OnSmashed(*main, 8, BlockType::Bomb);  // one blast over two of its cells
    safe->OnSmashed(*main, 8, BlockType::Bomb);
    // The bomb took one level for its two calls, 5 to 4. These two have no hitter id and each
    // takes another, down to 2.
    safe->OnSmashed(*main, 0, BlockType::PowerHammer);
    safe->OnSmashed(*main, 0, BlockType::PowerHammer);
  });
  EXPECT_EQ(cup->GetCurSmashLevel(), 7);
  EXPECT_EQ(Logic(BlockType::CupBoard), 3);
  EXPECT_EQ(bush->GetCurSmashLevel(), 2);
  EXPECT_EQ(safe->GetCurSmashLevel(), 2);
  // The bush's last levels: it spreads grass and leaves four frames later.
  InFrame([&] { bush->OnSmashed(*main, 0, BlockType::PowerHammer); });
  // This takes the bush from level 1 to 0, and the frames below are counted from here.
  InFrame([&] { bush->OnSmashed(*main, 0, BlockType::PowerHammer); });
  EXPECT_TRUE(Has(Heard(), "Sfx_flowerbed_3"));
  EXPECT_EQ(Logic(BlockType::Bush), 1);
  // The goals are held locked while the grass spreads and are free again by the eighth frame after
  // the last hit, so the level cannot be judged before the new grass is in its target.
  EXPECT_TRUE(Goals().IsLock());
  Frames(3);
  EXPECT_EQ(main->FindLive(bush->ID), bush);
  // Copied while the piece is alive, since the next frame destroys it and `bush` may not be read
  // after that.
  const int32_t bushId = bush->ID;
  Frames(1);
  EXPECT_EQ(main->FindLive(bushId), nullptr);
  Frames(4);
  EXPECT_FALSE(Goals().IsLock());
  // Under the bush's own former cell.
  EXPECT_NE(At(0, 4, BlockType::UnderLayer), nullptr);
  EXPECT_NE(At(2, 4, BlockType::UnderLayer), nullptr);  // beside the square
  EXPECT_GT(Goals().TargetCount(BlockType::Grass), 1);
}

// ---- colour potions --------------------------------------------------------------------------------------

class PotionTest : public ObstacleTest {
 protected:
  // Only the upper-left cell carries the potion list; the other three carry just their place in
  // the square. The pointer returned is valid until the shelf leaves or another board is built.
  GameObstacleColorPotion* Shelf(const std::string& potions) {
    Build(3, 3,
          {{0, 2, json::array({D(225, 0, potions)})}, {1, 2, json::array({D(225, 1)})}, {1, 1, json::array({D(225, 2)})},
           {0, 1, json::array({D(225, 3)})}},
          {{"225", 1}});
    return As<GameObstacleColorPotion>(0, 2);
  }
  // Gives the slots of the broken potions in the shelf's current order, so after a shuffle the
  // result need not be ascending.
  std::vector<int> Broken(const GameObstacleColorPotion* s) const {
    std::vector<int> out;
    for (const auto& p : s->Potions())
      if (p.broken) out.push_back(p.slot);
    return out;
  }
};

TEST_F(PotionTest, AColourBreaksOnePotionOfItsOwnPerFrame) {
  // Each potion is slot_colour: slots 1 and 2 hold colour 1, ColorTypeA, slot 3 holds colour 3 and
  // slot 4 colour 6.
  auto* shelf = Shelf("1_1#2_1#3_3#4_6");
  ASSERT_TRUE(shelf);
  EXPECT_EQ(shelf->GetCurSmashLevel(), 4);
  // With all four potions unbroken the bomb scores a quarter, where honey, which goes in one hit,
  // scores 1.
  EXPECT_FLOAT_EQ(shelf->SimItemResult(BlockType::Bomb, 0, 0, 0), 0.25f);
  InFrame([&] {
    shelf->SideMatched(*main, BlockType::ColorTypeA);
    shelf->SideMatched(*main, BlockType::ColorTypeA);
    shelf->SideMatched(*main, BlockType::ColorTypeB);  // no potion of that colour
  });
  EXPECT_EQ(Broken(shelf), (std::vector<int>{1}));
  EXPECT_EQ(Logic(BlockType::ColorPotions), 1);
  // A single sound: neither the repeated colour nor the colour without a potion makes one.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Sfx_cupshelves_2"}));
  // A new frame lets the same colour act again, and it takes slot 2, the next unbroken potion of
  // its own.
  InFrame([&] { shelf->SideMatched(*main, BlockType::ColorTypeA); });
  EXPECT_EQ(Broken(shelf), (std::vector<int>{1, 2}));
}

TEST_F(PotionTest, AHitShufflesThePotionsAndBreaksTheFirstUnbroken) {
  auto* shelf = Shelf("1_1#2_1#3_3#4_6");
  ASSERT_TRUE(shelf);
  // The same draws from the board's source, on a copy of the order.
  main->Random().Init(99);
  std::vector<int> expected = {1, 2, 3, 4};
  // Shuffles the copy with draws from the board's source, which uses them up. That is why the
  // source is seeded again below before the shelf makes its own draws.
  BoardShuffle(expected);
  main->Random().Init(99);
  // Called directly and not through InFrame: a frame run in between could take draws from the same
  // source and the order would no longer match.
  shelf->OnSmashed(*main, 5, BlockType::Rocket);
  // A repeat must neither break a potion nor shuffle again. A second shuffle would generally make
  // the order differ from `expected`.
  shelf->OnSmashed(*main, 5, BlockType::Rocket);  // the same blast on another cell of the square
  std::vector<int> order;
  for (const auto& p : shelf->Potions()) order.push_back(p.slot);
  EXPECT_EQ(order, expected);
  // All potions were unbroken, so the one broken is simply the first of the shuffled order.
  EXPECT_EQ(Broken(shelf), (std::vector<int>{expected[0]}));
  // A colour now breaks the first unbroken potion of that colour in the new order.
  int firstA = 0;
  // Slots 1 and 2 hold colour A. If the order is 2, 4, 1, 3 then slot 2 is already broken and the
  // answer is 1; if it is 3, 2, 1, 4 the answer is 2.
  for (int slot : expected)
    if ((slot == 1 || slot == 2) && slot != expected[0] && firstA == 0) firstA = slot;
  InFrame([&] { shelf->SideMatched(*main, BlockType::ColorTypeA); });
  EXPECT_EQ(Broken(shelf).size(), 2u);
  std::vector<int> broken = Broken(shelf);
  // Searched for instead of compared by position, since Broken follows the shuffled order.
  EXPECT_NE(std::find(broken.begin(), broken.end(), firstA), broken.end());
  // Two potions are left, and these calls without a hitter id break one each.
  shelf->OnSmashed(*main, 0, BlockType::PowerHammer);
  shelf->OnSmashed(*main, 0, BlockType::PowerHammer);
  EXPECT_EQ(shelf->GetCurSmashLevel(), 0);
  EXPECT_EQ(shelf->CurState, GameBaseObjectCurrentState::Disappearing);
  EXPECT_TRUE(Has(Heard(), "Sfx_cupshelves_3"));
  // Every potion counts as one, however it was broken: one by the rocket, one by colour and two by
  // the hammer.
  EXPECT_EQ(Logic(BlockType::ColorPotions), 4);
  const int32_t shelfId = shelf->ID;
  Frames(4);
  EXPECT_EQ(main->FindLive(shelfId), nullptr);
}

// ---- log crasher -----------------------------------------------------------------------------------------

TEST_F(ObstacleTest, LogCoversItsCellsAndLeavesFortyFiveFramesAfterThreeHits) {
  engine::MediaRequestLog::SetRecording(true);
  // The parameter is direction_length, and the length leaves out the log's own cell. "0_3" at
  // (0,0) covers y = 0 to 3, and "2_3" at (2,4) runs down over y = 4 to 1, so each takes four
  // cells.
  Build(3, 5, {{0, 0, json::array({D(242, 0, "0_3")})}, {2, 4, json::array({D(242, 0, "2_3")})}}, {{"242", 2}}, true);
  auto* log = As<GameObstacleLogCrasher>(0, 0);
  auto* down = As<GameObstacleLogCrasher>(2, 4);
  ASSERT_TRUE(log && down);
  for (int y = 0; y <= 3; ++y) EXPECT_EQ(At(0, y), log) << y;
  for (int y = 1; y <= 4; ++y) EXPECT_EQ(At(2, y), down) << y;
  EXPECT_TRUE(Shown(log, "Vertical") && !Shown(log, "Horizon"));
  EXPECT_NEAR(log->View->transform()->localEulerAngles().z, 0.0f, 1e-3f);
  // The log pointing down is the vertical picture turned half round. The absolute value accepts
  // either 180 or -180 for that turn.
  EXPECT_NEAR(std::fabs(down->View->transform()->localEulerAngles().z), 180.0f, 1e-3f);
  EXPECT_EQ(log->m_Ani->CountRequests("Play", "3"), 1u);
  EXPECT_EQ(log->GetFlyToPos(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(log->SimItemResult(BlockType::Bomb, 0, 0, 0), 0.0f);
  // Five calls make three hits: colour A, colour B and rocket 6. That equals the log's length, so
  // all of it is used up in one frame.
  InFrame([&] {
    log->SideMatched(*main, BlockType::ColorTypeA);
    log->SideMatched(*main, BlockType::ColorTypeA);  // the same colour again: no hit
    log->SideMatched(*main, BlockType::ColorTypeB);
    log->OnSmashed(*main, 6, BlockType::Rocket);
    log->OnSmashed(*main, 6, BlockType::Rocket);  // one special over several of its cells
  });
  // The frame the hits fell in; the later checks count from it, with 15 frames to each step.
  const int64_t hitFrame = main->CurFrameCount();
  const int32_t id = log->ID;
  engine::Animator* ani = log->m_Ani.get();
  ASSERT_TRUE(ani);
  EXPECT_EQ(ani->CountRequests("Play", "3to2"), 1u);
  // The log lets go of these cells at once, but they stay locked until the step that draws back
  // from each has ended.
  for (int y = 1; y <= 3; ++y) {
    EXPECT_NE(At(0, y), log) << y;
    EXPECT_TRUE(main->GetBlock(0, y)->IsLock()) << y;
  }
  EXPECT_EQ(log->GetCurSmashLevel(), 3);  // pending steps still count
  EXPECT_EQ(log->CurState, GameBaseObjectCurrentState::Smashing);
  InFrame([&] { log->OnSmashed(*main, 0, BlockType::PowerHammer); });  // nothing left to shorten
  // The destination is already 0 while the current level is still 3: hits lower the destination,
  // and the level follows one step at a time.
  EXPECT_EQ(log->DestLen(), 0);
  // The hammer's frame was the first after the hit, so this reaches frame 14, the last one in
  // which the top cell is locked.
  Frames(13);  // frame hit + 15 ends the first step
  EXPECT_TRUE(main->GetBlock(0, 3)->IsLock());
  Frames(1);
  EXPECT_FALSE(main->GetBlock(0, 3)->IsLock());
  EXPECT_TRUE(main->GetBlock(0, 2)->IsLock());
  EXPECT_EQ(log->GetCurSmashLevel(), 2);
  EXPECT_EQ(ani->CountRequests("Play", "2to1"), 1u);
  // Reaches frame 30, where the second step ends and the last begins.
  Frames(15);
  EXPECT_EQ(ani->CountRequests("Play", "1to0"), 1u);
  // Unlike a crate, the log is not counted when its last hit lands, but only once it has left.
  EXPECT_EQ(Logic(BlockType::LogCrasher), 0);
  while (main->FindLive(id) && main->CurFrameCount() < hitFrame + 60) Frames(1);
  // Three steps of 15 frames. The loop above gives up at frame 60, so a log that never leaves
  // fails here instead of looping for ever.
  EXPECT_EQ(main->CurFrameCount(), hitFrame + 45);
  EXPECT_EQ(Logic(BlockType::LogCrasher), 1);
  EXPECT_EQ(Shown(BlockType::LogCrasher), 1);
  EXPECT_FALSE(main->GetBlock(0, 0)->IsLock());
}

}  // namespace

namespace {

// The ladder's obstacle levels, built with their templates and played with taps for a while.
TEST_F(ObstacleTest, LadderLevelsOfEveryObstacleKindBuildAndPlay) {
  // Level id to the obstacle kinds it must contain. The first kind of each list is also the one
  // looked for after the retry.
  const std::map<int32_t, std::vector<BlockType>> kLevels = {
      {31, {BlockType::Wood, BlockType::ColorWood, BlockType::OwlStatue}},
      {32, {BlockType::Grass, BlockType::FlowerGround, BlockType::Honey}},
      {33, {BlockType::WineShelf}},
      {34, {BlockType::Bush, BlockType::CupBoard, BlockType::SafeBox}},
      {35, {BlockType::ColorPotions}},
      {36, {BlockType::LogCrasher}},
      {37, {BlockType::MailBox, BlockType::Gramophone}},
      {38, {BlockType::CandleBomb}},
      {39, {BlockType::Egg, BlockType::Vase, BlockType::Pig}},
      {40, {BlockType::RingBox, BlockType::FlowerPot}},
      {41, {BlockType::Bird}},
      {42, {BlockType::WineShelf}},  // beside a curtained window
      {43, {BlockType::WineShelf}},  // between two windows of one colour
  };
  // Needed before the level rows are looked up below.
  MatchConfigManager::Instance()->InitConfigs();
  // The game plays with its save records loaded; the difficulty rules read them after moves.
  QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  for (const auto& [id, kinds] : kLevels) {
    const LevelConfigJson* row = MatchConfigManager::Instance()->GetLevelConfig(id);
    // An empty LevelDiff must stop the test here, because front() is called on it further down.
    ASSERT_TRUE(row && !row->LevelDiff.empty()) << id;
    auto layout = GameResWrapper::GetLayoutData(row->layout);
    ASSERT_TRUE(layout) << id;
    // As the level would be played: its row's difficulty is in force for the colour bags.
    MatchGameData::Instance()->CurLevelID = id;
    InGameLevelSubSystem::Instance()->diffId = InGameLevelSubSystem::Instance()->startDiffID = row->LevelDiff.front();
    // The level id, difficulty and layout are all in place before CreateLevel, which is given no
    // layout of its own.
    MatchGameData::Instance()->CurLayout = layout;
    main = std::make_unique<MatchGameMain>();
    main->Awake();
    main->CreateLevel(false);  // with the classes' resources cached ahead
    match3_testing::RegisterTargetIcons(*layout);
    for (BlockType bt : kinds) {
      // Checked before the first frame, while nothing has been tapped away yet.
      EXPECT_GT(main->GetBlockNum(bt), 0) << id << " " << BlockTypeName(bt);
      EXPECT_TRUE(GoalStepManager::Instance()->HasTarget(bt)) << id << " " << BlockTypeName(bt);
    }
    // Seeded with the level's id, so each level gets its own sequence of draws, and the same one
    // on every run.
    std::mt19937 pick(static_cast<uint32_t>(id));
    for (int frame = 0; frame < 240; ++frame) {
      // One tap every fourth frame, 60 in all over the 240 frames.
      if (frame % 4 == 0)
        main->SimClick(layout->x_min + static_cast<int>(pick() % 9), layout->y_min + static_cast<int>(pick() % 11));
      main->GameUpdate();
    }
    // A retry in the middle of play: what the obstacles had scheduled goes with the old board.
    for (int i = 0; i < 3; ++i) main->SimClick(0, layout->y_min);
    // Retried on the same MatchGameMain with no pause after the taps, so calls may still be
    // pending when the board is replaced.
    main->Retry();
    for (int i = 0; i < 5; ++i) main->GameUpdate();
    EXPECT_GT(main->GetBlockNum(kinds.front()), 0) << id;
    // Drained for each level, so that a hold left over is reported under the id of the level that
    // took it and does not carry into the next.
    for (int i = 0; i < 120 && !Framework::StackLock::Ledger().empty(); ++i) main->GameUpdate();
    EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << id << ::testing::PrintToString(Framework::StackLock::Ledger());
  }
}

}  // namespace
