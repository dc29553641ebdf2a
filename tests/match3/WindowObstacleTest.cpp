// The curtained window: what it collects and when its tag counts down, how it opens and leaves, what it keeps
// from play meanwhile, how it draws, and the layout texts it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/media/Mesh.h"
#include "engine/media/MediaCommon.h"
#include "engine/media/SpriteRenderer.h"
#include "support/BoardTest.h"
#include "match3/MatchSpriteView.h"
#include "match3/objects/GameObstacleWindow.h"

namespace match3_testing {
namespace {

using State = GameBaseObjectCurrentState;

// Adds a window to the layout entry of its top-left cell, over whatever colour piece the cell holds.
void PutWindow(MatchLayoutJson& layout, int x, int y, const std::string& w_h_colour_count_order) {
  // Walks the layout's entries and changes just the ones at (x, y), so a coordinate outside the
  // layout adds nothing and no window appears. Tests therefore assert the pointer they get back
  // before using it.
  for (auto& b : layout.blocks)
    if (b.x == x && b.y == y) {
      MatchDataInBlockJson d;
      d.data_content = static_cast<int32_t>(BlockType::Window);
      // Five numbers joined by underscores: "3_2_202_12_0" is 3 cells wide, 2 high, collects
      // target 202, needs 12 pieces and has order 0.
      d.data_sub_param = w_h_colour_count_order;
      b.block_type = 1;
      // Appended rather than assigned, so the colour piece already listed for the cell stays and
      // ends up under the window.
      b.datas.push_back(d);
    }
}

// A 4 by 4 board text with a window at (1, 3).
std::string LayoutWithWindow(const std::string& w_h_colour_count_order) {
  nlohmann::json blocks = nlohmann::json::array();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      nlohmann::json b = {{"x", x}, {"y", y}, {"block_type", 0}};
      if (x == 1 && y == 3)
        b = {{"x", x}, {"y", y}, {"block_type", 1},
             {"datas", nlohmann::json::array({{{"data_content", 4002}, {"data_sub_param", w_h_colour_count_order}}})}};
      blocks.push_back(b);
    }
  // These bounds decide which windows fit. From (1, 3) there is room for columns 1 to 3 and rows 3
  // down to 0, so at most 3 wide and 4 high.
  nlohmann::json j = {{"x_min", 0},    {"x_max", 3},        {"y_min", 0},
                      {"y_max", 3},    {"color_count", 4},  {"max_step", 20},
                      {"blocks", blocks}, {"level_target", {{"201", 5}}}};
  return j.dump();
}

class WindowObstacleTest : public BoardMediaTest {
 protected:
  // As a level build does it: the goals first, so that the windows the board makes stay registered.
  void PlayLevel(const MatchLayoutJson& layout, bool views) {
    // Restarts the window numbering so the first window of this build gets index 0, whatever
    // earlier tests built. The expected sorting orders depend on it.
    ConstData::ResetWindowIndex();
    GoalStepManager::Instance()->Init(layout);
    Build(layout, views);
    RegisterTargetIcons(main->Layout());
  }
  // Gives null when the topmost piece of the cell is no window. Any covered cell finds the window,
  // not just its top-left one.
  GameObstacleWindow* WindowAt(int x, int y) const { return dynamic_cast<GameObstacleWindow*>(Top(x, y)); }
  static GoalStepManager& Goals() { return *GoalStepManager::Instance(); }
  // The tag has one child per colour, named by the last digit of the target number, so 202 is read
  // from "2/Text". An absent child yields "missing", which fails the comparison instead of
  // dereferencing null.
  static std::string TagText(const GameObstacleWindow& w, int colour) {
    engine::Transform* t = w.CurTag()->transform()->Find(std::to_string(colour) + "/Text");
    return t ? t->gameObject()->GetComponent<engine::Text>()->text() : "missing";
  }
  // Searches the board's current same-colour groups for a member at this position. The result is
  // as fresh as the last grouping, so a piece freed in this frame may not show until the next
  // Step.
  bool InAGroup(int x, int y) const {
    for (const auto& g : main->SameColors())
      for (auto* m : g.members)
        if (m->BoardPosX == x && m->BoardPosY == y) return true;
    return false;
  }
};

// Two counters are told apart here: CollectProgress rises as soon as a piece is assigned to a
// window, while CollectShowProgress and the tag's text follow when the piece arrives. The window
// is full by the first counter, so pieces still in flight already hold their places.
TEST_F(WindowObstacleTest, TheTagCountsDownOnArrivalAndAFullWindowTakesNoMore) {
  auto layout = Level({"xxxxx", "xxxxx", "xxxxx", "xxxxx"});
  // Both windows collect 202, so their last number settles who is served first: order 0 before
  // order 1. They stand side by side, columns 0 to 2 and 3 to 4.
  PutWindow(layout, 0, 3, "3_2_202_12_0");
  PutWindow(layout, 3, 3, "2_2_202_5_1");
  PlayLevel(layout, true);
  GameObstacleWindow* first = WindowAt(0, 3);
  GameObstacleWindow* second = WindowAt(3, 3);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->View && first->CurTag());
  // The corner opposite the anchor: 0 + 3 - 1 = 2 across and 3 - 2 + 1 = 2 down.
  EXPECT_EQ(WindowAt(2, 2), first) << "it tops every cell it covers";
  EXPECT_EQ(TagText(*first, 2), "12");
  EXPECT_FALSE(first->CurTag()->transform()->Find("1")->gameObject()->activeSelf()) << "only the collected colour's tag";

  // One piece a logic frame, so that they arrive one after another.
  const engine::Vector3 from(2, 0, 0);
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(Goals().ObjectCollected(BlockType::ColorTypeB, from));
    Step();
  }
  EXPECT_EQ(first->CollectProgress(), 12);
  EXPECT_EQ(first->CollectShowProgress(), 0);
  EXPECT_EQ(TagText(*first, 2), "12") << "the count waits for the pieces to arrive";
  // The 13th goes to the next window in order; a colour neither collects is nobody's.
  EXPECT_TRUE(Goals().ObjectCollected(BlockType::ColorTypeB, from));
  EXPECT_EQ(first->CollectProgress(), 12);
  EXPECT_EQ(second->CollectProgress(), 1);
  EXPECT_FALSE(Goals().ObjectCollected(BlockType::ColorTypeA, from));

  // Only changes are recorded, so a full countdown gives 13 entries, "12" to "0". Two arrivals
  // within one step would skip a number and fail the comparison below.
  std::vector<std::string> seen{TagText(*first, 2)};
  for (int f = 0; f < 90 && first->CollectShowProgress() < 12; ++f) {
    Step();
    if (TagText(*first, 2) != seen.back()) seen.push_back(TagText(*first, 2));
  }
  std::vector<std::string> expected;
  for (int left = 12; left >= 0; --left) expected.push_back(std::to_string(left));
  EXPECT_EQ(seen, expected) << "one down per arrival";
  // The 13th piece is the second window's only one, which takes its tag from 5 to 4.
  for (int f = 0; f < 60 && second->CollectShowProgress() < 1; ++f) Step();
  EXPECT_EQ(second->CollectShowProgress(), 1);
  EXPECT_EQ(TagText(*second, 2), "4");
}

// Height and count repeat the second and fourth numbers of param, because the test computes with
// them. They must be changed together.
struct OpeningCase {
  const char* param;  // 3 cells wide at most, top-left at (0, 3)
  int height;
  int count;
  bool views;  // the rope's clip raises its event, or the board times it without templates
};

class WindowOpeningTest : public WindowObstacleTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(WindowOpeningTest, ItOpensAndLeavesAt14Plus2hAndItsPiecesGroupTheFrameAfter) {
  const OpeningCase c = GetParam();
  // The covered cells hold one colour, so that they group as soon as they are free.
  auto layout = Level({"AAAxx", "AAAxx", "AAAxx", "xxxxx"});
  PutWindow(layout, 0, 3, c.param);
  PlayLevel(layout, c.views);
  GameObstacleWindow* window = WindowAt(0, 3);
  ASSERT_TRUE(window);
  // Kept because the window leaves the board during the loop. Asking the board by ID avoids
  // reading through a pointer that may no longer be valid.
  const int id = window->ID;
  EXPECT_FALSE(InAGroup(0, 3)) << "covered pieces join no group";
  GameBaseObject* covered = main->GetBlock(0, 3)->GetObjectFillLayer(BlockType::MatchLayer);

  // All pieces are assigned without a Step between them, and the count is exactly what the window
  // needs, so it opens with nothing left over.
  for (int i = 0; i < c.count; ++i) Goals().ObjectCollected(BlockType::ColorTypeC, engine::Vector3(4, 0, 0));
  int opened = -1, released = -1;
  for (int f = 1; f <= 200 && released < 0; ++f) {
    Step();
    // Level 1 is the opened state. The first frame showing it is kept, and the release is measured
    // from there.
    if (opened < 0 && window->CurLevel() == 1) opened = f;
    if (!main->FindLive(id)) released = f;
  }
  ASSERT_GT(opened, 0);
  ASSERT_GT(released, 0);
  // The curtains open in the second logic frame in Disappearing, the window leaves in frame 14 + 2h.
  EXPECT_EQ(released - opened, 12 + 2 * c.height);
  EXPECT_EQ(Top(0, 3), covered) << "the covered piece is back on top";
  // The lowest covered row in the window's first column: 3 - h + 1, so y = 1 for a height of 3.
  EXPECT_EQ(Top(0, 4 - c.height), main->GetBlock(0, 4 - c.height)->GetObjectFillLayer(BlockType::MatchLayer));
  Step();
  EXPECT_TRUE(InAGroup(0, 3));
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u) << "every template and effect it plays is there";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowOpeningTest,
                         ::testing::Values(OpeningCase{"3_2_203_12_0", 2, 12, false}, OpeningCase{"3_2_203_12_0", 2, 12, true},
                                           OpeningCase{"1_1_203_3_0", 1, 3, true}, OpeningCase{"2_3_203_4_0", 3, 4, false}));

TEST_F(WindowObstacleTest, TheCurtainsShowTheirSecondStageOnceTheRopeIsPulled) {
  auto layout = Level({"xxx", "xxx", "xxx"});
  PutWindow(layout, 0, 2, "3_2_202_2_0");
  PlayLevel(layout, true);
  GameObstacleWindow* window = WindowAt(0, 2);
  ASSERT_EQ(window->WindowBlocks().size(), 6u) << "one curtain piece per covered cell";
  ASSERT_EQ(window->ColObjs().size(), 3u);
  // Each curtain piece carries both stages as children named "0" and "1", and exactly one of them
  // should be active at a time.
  auto stage = [](const engine::Ref<engine::GameObject>& piece, const char* name) {
    return piece->transform()->Find(name)->gameObject()->activeSelf();
  };
  for (auto& piece : window->WindowBlocks()) EXPECT_TRUE(stage(piece, "0") && !stage(piece, "1"));
  for (int i = 0; i < 2; ++i) Goals().ObjectCollected(BlockType::ColorTypeB, engine::Vector3(1, 0, 0));
  for (int f = 0; f < 120 && window->CurLevel() == 0; ++f) Step();
  for (auto& piece : window->WindowBlocks()) EXPECT_TRUE(!stage(piece, "0") && stage(piece, "1"));
  // A window 2 high hangs rope 2. Its clip "Collect" plays once for each of the two pieces, and
  // "PutAway" once for the opening.
  auto rope = window->View->transform()->Find("rope/2")->gameObject()->GetComponent<engine::Animator>();
  EXPECT_EQ(rope->CountRequests("Play", "Collect"), 2u);
  EXPECT_EQ(rope->CountRequests("Play", "PutAway"), 1u);
  EXPECT_FALSE(window->CurTag()->activeInHierarchy()) << "the rope is gone";
}

TEST_F(WindowObstacleTest, TapsBlastsAndGroupsEndAtTheWindow) {
  // The window covers (1..2, 3..2) and collects a colour these pieces never have.
  auto layout = Level({"xAAxx", "xAAxx", "xAxxx", "xAxxx"});
  PutWindow(layout, 1, 3, "2_2_206_10_0");
  PlayLevel(layout, false);
  auto covered = [&] {
    std::vector<int> ids;
    // IDs are compared rather than colours, so a covered piece that was cleared and refilled with
    // the same colour would still be noticed.
    for (auto [x, y] : {std::pair{1, 3}, {2, 3}, {1, 2}, {2, 2}}) ids.push_back(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)->ID);
    return ids;
  };
  const std::vector<int> before = covered();
  const int steps = Goals().LeftStep();

  main->SimClick(1, 3);  // the window itself
  Frames(1);
  EXPECT_EQ(Goals().LeftStep(), steps) << "a tap on the window spends no step";

  // Were covered pieces grouped with free ones, this tap would take all six A pieces. It must
  // clear two and spend one step.
  main->SimClick(1, 0);  // the two A pieces below it, which touch a covered A
  RunUntilSettled();
  EXPECT_EQ(Goals().LeftStep(), steps - 1);
  EXPECT_EQ(covered(), before);

  main->DropRocketAt(4, 2, 0);  // a row through the window's lower cells
  RunUntilSettled();
  EXPECT_EQ(covered(), before);
  GameObstacleWindow* window = WindowAt(1, 3);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->CurState, State::Normal);
  // A blast over the window is not a collection, so its progress stays at zero.
  EXPECT_EQ(window->CollectProgress(), 0);
}

TEST_F(WindowObstacleTest, WindowsDrawInBandsOfFourOrdersInTheOrderTheyWereMade) {
  // The shipped level with two windows beside a wine shelf.
  auto layout = GameResWrapper::GetLayoutData(43);
  ASSERT_TRUE(layout);
  PlayLevel(*layout, true);
  GameObstacleWindow* first = WindowAt(-4, 8);
  GameObstacleWindow* second = WindowAt(3, 8);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->WindowIndex(), 0);
  EXPECT_EQ(second->WindowIndex(), 1);
  EXPECT_EQ(main->GetBlock(-2, 7)->GetObjectFillLayer(BlockType::WineShelf)->ObjectType, BlockType::WineShelf);
  for (auto* w : {first, second})
    for (int c = 0; c < w->Width(); ++c)
      for (int r = 0; r < w->Height(); ++r)
        EXPECT_TRUE(main->GetBlock(w->BoardPosX + c, w->BoardPosY - r)->GetObjectFillLayer(BlockType::MatchLayer)) << "a piece under the curtain";

  struct Band {
    GameObstacleWindow* window;
    int low, high;
  };
  // With b = 250 + 4 * index, a band runs from b - 1 to b + 3. Neighbours share one order: 253 is
  // the first window's mask front and the second's mask back.
  for (const Band& band : {Band{first, 249, 253}, Band{second, 253, 257}}) {
    engine::GameObject* view = band.window->View.get();
    const int b = band.low + 1;
    auto orderOf = [](engine::GameObject& n) { return n.GetComponent<MatchSpriteView>()->sortingOrder; };
    // Visits the named node and everything below it, inactive nodes included. A failed ASSERT
    // inside a lambda leaves just the lambda, so the checks after the call still run.
    auto under = [&](const char* path, auto&& visit) {
      engine::Transform* root = view->transform()->Find(path);
      ASSERT_TRUE(root) << path;
      std::vector<engine::Transform*> todo{root};
      while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        visit(*t->gameObject());
        for (int i = 0; i < t->childCount(); ++i) todo.push_back(t->GetChild(i));
      }
    };
    // Start values far outside any expected order, so the first visible node replaces both. If
    // nothing were visible, the band check at the end would fail.
    int low = 1 << 20, high = -(1 << 20);
    auto seen = [&](int order) {
      low = std::min(low, order);
      high = std::max(high, order);
    };
    // Hidden nodes must have the right order too, as they may be shown later, but only visible
    // ones count towards the band's range.
    under("gen_root", [&](engine::GameObject& n) {
      if (!n.GetComponent<MatchSpriteView>()) return;
      EXPECT_EQ(orderOf(n), b) << n.name;
      if (n.activeInHierarchy()) seen(orderOf(n));
    });
    under("cover", [&](engine::GameObject& n) {
      if (n.GetComponent<MatchSpriteView>() && n.activeInHierarchy()) {
        EXPECT_EQ(orderOf(n), b + 2);
        seen(orderOf(n));
      }
    });
    // The masks reach one order below the curtain and one above the cover, so they set both ends
    // of the band.
    under("masks", [&](engine::GameObject& n) {
      if (auto mask = n.GetComponent<WindowSpriteMask>(); mask && n.activeInHierarchy()) {
        EXPECT_EQ(mask->frontSortingOrder, b + 3);
        EXPECT_EQ(mask->backSortingOrder, b - 1);
        seen(mask->frontSortingOrder);
        seen(mask->backSortingOrder);
      }
    });
    under("rope", [&](engine::GameObject& n) {
      for (auto& mesh : n.GetComponents<engine::MeshRenderer>()) EXPECT_EQ(mesh->sortingOrder, b + 1);
      if (n.GetComponent<MatchSpriteView>()) {
        EXPECT_EQ(orderOf(n), b + 2) << n.name;
      }
    });
    EXPECT_EQ(low, band.low);
    EXPECT_EQ(high, band.high);
  }
  EXPECT_EQ(first->Height(), 3);
  EXPECT_TRUE(first->View->transform()->Find("rope/3")->gameObject()->activeSelf()) << "a window 3 high hangs rope 3";
  EXPECT_FALSE(first->View->transform()->Find("rope/2")->gameObject()->activeSelf());
}

TEST(WindowRope, TheRopeVariantFollowsTheHeight) {
  // Height 1 borrows rope 3 and height 2 has its own. From 3 on, even heights take the odd rope
  // below them, so 4 uses 3 and 8 uses 7, and anything above 9 stays at 9.
  const std::pair<int, const char*> cases[] = {{1, "3"}, {2, "2"}, {3, "3"}, {4, "3"}, {5, "5"}, {6, "5"},
                                               {7, "7"}, {8, "7"}, {9, "9"}, {11, "9"}};
  for (auto [h, rope] : cases) EXPECT_STREQ(GameObstacleWindow::RopeVariant(h), rope) << h;
}

TEST_F(WindowObstacleTest, ALayoutWithABadWindowTextIsRefusedNamingTheCell) {
  struct Case {
    const char* param;
    const char* fault;
  } cases[] = {
      {"3_2_207_12_0", "no progress text"},  // colour 7 has no tag
      {"3_2_200_12_0", "no progress text"},
      {"4_2_202_12_0", "off the board"},  // one column past the right edge
      {"3_5_202_12_0", "off the board"},  // one row below the bottom
      {"0_2_202_12_0", "off the board"},
      {"3_2_202_0_0", "never open"},
      {"3_2_202_12", "five whole numbers"},
      {"3_2_202_12_0_1", "five whole numbers"},
      {"3_x_202_12_0", "five whole numbers"},
      {"3__202_12_0", "five whole numbers"},
      {"", "five whole numbers"},
      {"99999999999_2_202_12_0", "five whole numbers"},
  };
  for (const Case& c : cases) {
    // Stays empty if ReadLayout accepts the text, and then every search below fails, so a missing
    // exception is caught without a separate check.
    std::string what;
    try {
      ReadLayout(LayoutWithWindow(c.param), "Configs/LevelLayout/9");
    } catch (const std::runtime_error& e) {
      what = e.what();
    }
    EXPECT_NE(what.find(c.fault), std::string::npos) << c.param << ": " << what;
    EXPECT_NE(what.find("Configs/LevelLayout/9: window \"" + std::string(c.param) + "\""), std::string::npos) << what;
    EXPECT_NE(what.find("at cell (1,3)"), std::string::npos) << what;
  }
  // The widest and deepest that fit are read.
  EXPECT_NO_THROW(ReadLayout(LayoutWithWindow("3_4_206_9999_-2"), "fit"));
}

}  // namespace
}  // namespace match3_testing
