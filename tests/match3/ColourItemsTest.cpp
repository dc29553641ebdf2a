// Colour pieces: the faces a group shows, taps, the three ways a match removes a piece, hits by specials, the
// ground overlays and the rating for special targeting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "framework/core/EventDispatcher.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/CollectiveGameBaseObject.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

using S = GameBaseObjectCurrentState;
using match3_testing::Level;

// Checks how colour pieces look, react to taps and leave the board. Some tests call a piece
// directly, others tap through SimClick and step frame by frame to see when pieces are counted
// toward the goal and when they are released, which are separate moments. The goal manager keeps
// two numbers for a target, the count collected by logic and the count shown, and the second
// catches up when the flights land. Tests that look at faces or overlays must play the level with
// views, since those are read from the scene objects.
class ColourItemsTest : public match3_testing::BoardScenarioTest {
 protected:
  // The children of "image/base" that are shown, faces and overlays alike.
  static std::vector<std::string> Shown(GameBaseObject* p, const std::string& under = "image/base") {
    // A path that is not found gives an empty list, not a failure. The flag read is the child's
    // own, so children of a hidden parent are still listed.
    std::vector<std::string> names;
    engine::Transform* base = p->View->transform()->Find(under);
    for (int32_t i = 0; base && i < base->childCount(); ++i)
      if (base->GetChild(i)->gameObject()->activeSelf()) names.push_back(base->GetChild(i)->gameObject()->name);
    return names;
  }
  std::vector<std::string> Sounds() {
    // Delivers pending events before the list is taken and emptied. Without ListenToSounds the
    // list stays empty.
    Framework::EventDispatcher::Instance()->Update();
    return std::exchange(m_Sounds, {});
  }
  void ListenToSounds() {
    Framework::EventDispatcher::Instance()->AddEventListener(
        ConstData::EventPlaySound, Framework::EventListener([this](Framework::BaseEvent& e) {
          // The cast is unchecked, so this event has to be sent as EventData.
          m_Sounds.push_back(static_cast<Framework::EventData&>(e).StringData);
        }));
  }
  // Looked up each time: the engine reset between tests makes the goal manager anew.
  static GoalStepManager& goals() { return *GoalStepManager::Instance(); }
  std::vector<std::string> m_Sounds;
};

TEST_F(ColourItemsTest, GroupSizesChooseTheSpecialsAndTheFace) {
  Play(Level({"x"}), true);
  MatchDataInBlockJson d;
  d.data_content = 203;
  auto* p = static_cast<GameMatchItem*>(main->Factory().GetGameObject(203, 0, 0, d, GameBaseObjectAppearState::Appear));
  ASSERT_TRUE(p && p->View);
  EXPECT_EQ(Shown(p), std::vector<std::string>{"2"});
  using B = BlockType;
  // The types and counts run in parallel, and where there are specials the counts add up to the
  // group's size: 13 splits into 9 + 4. A group of 12 is not split, as the 3 left over would make
  // no special. 20 gives 9 + 11, two specials and no third.
  struct Case {
    int size, param;
    std::vector<B> types;
    std::vector<int32_t> counts;
    const char* face;
  } cases[] = {
      {3, 0, {}, {}, "2"},
      {5, 1, {B::Rocket}, {5}, "5_v"},
      {5, 0, {B::Rocket}, {5}, "5_h"},
      {12, 0, {B::LightBall}, {12}, "9"},
      {13, 0, {B::LightBall, B::Fly}, {9, 4}, "10"},
      {18, 0, {B::LightBall, B::LightBall}, {9, 9}, "10"},
      {20, 1, {B::LightBall, B::LightBall}, {9, 11}, "10"},
      {4, 0, {B::Fly}, {4}, "4"},
      {8, 0, {B::Bomb}, {8}, "7"},
  };
  for (const Case& c : cases) {
    // One piece goes through all the cases, so a call must replace the specials and face of the
    // one before: size 4 after size 20 has to drop from two specials to one.
    p->OnAggregated(c.size, c.param);
    EXPECT_EQ(p->GenTypes(), c.types) << c.size;
    EXPECT_EQ(p->GenCounts(), c.counts) << c.size;
    // The parameter is repeated once per special. For the rocket it picks the face: 1 shows 5_v
    // and 0 shows 5_h.
    EXPECT_EQ(p->GenParam(), std::vector<int32_t>(c.types.size(), c.param)) << c.size;
    EXPECT_EQ(Shown(p), std::vector<std::string>{c.face}) << c.size;
  }
  EXPECT_NEAR(p->View->transform()->Find("image/base")->localScale().x, 0.97f, 1e-6f);
}

TEST_F(ColourItemsTest, AnUnchangedGroupKeepsItsRocketHint) {
  Play(Level({"xxxxxxx", "xAAAAAx", "xxxxxxx"}));
  auto* p = ItemAt(3, 1);
  ASSERT_EQ(p->AggCount, 5);
  const int32_t hint = p->AggParam;
  for (int i = 0; i < 10; ++i) {
    // Regroups the whole board without a change to it. If the parameter were chosen anew, the
    // rocket face would flip between its two directions while the player looks on.
    main->BuildWholeSame();
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(ItemAt(x, 1)->AggParam, hint) << i;
  }
}

TEST_F(ColourItemsTest, ALoneTapCostsNoStepAndAGroupOfThreeShrinksAway) {
  Play(Level({"xxxxx", "xAAAx", "xxxxx", "xxAxx"}));
  ListenToSounds();
  const int steps = goals().LeftStep();
  GameMatchItem* lone = ItemAt(2, 0);
  main->SimClick(2, 0);
  Frames(1);
  EXPECT_EQ(goals().LeftStep(), steps);
  EXPECT_STREQ(lone->LastAni, "Click");
  EXPECT_EQ(lone->CurState, S::Normal);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Sfx_tile_1"});

  // IDs, not pointers, because the pieces are released before the last checks.
  std::vector<int32_t> ids;
  for (int x = 1; x <= 3; ++x) ids.push_back(ItemAt(x, 2)->ID);
  main->SimClick(2, 2);
  Frames(1);
  // The step is paid per tap, not per piece.
  EXPECT_EQ(goals().LeftStep(), steps - 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Sfx_tile_2"});
  for (int32_t id : ids) {
    EXPECT_EQ(main->FindLive(id)->CurState, S::Disappearing);
    EXPECT_STREQ(main->FindLive(id)->LastAni, "Shrink");
  }
  // With the tap's own frame this makes three, and the target still stands at its starting 50.
  Frames(2);
  EXPECT_EQ(goals().LeftTargetCollect(BlockType::ColorTypeA), 50);
  Frames(1);  // counted after 3 frames, released after 4
  EXPECT_EQ(goals().LeftTargetCollect(BlockType::ColorTypeA), 47);
  // One flight for each of the three pieces counted.
  EXPECT_EQ(main->EffMng().ManualCount(), 3u);
  for (int32_t id : ids) EXPECT_TRUE(main->FindLive(id));
  Frames(1);
  for (int32_t id : ids) EXPECT_FALSE(main->FindLive(id));
  // Three pieces are a match but too few for a special.
  EXPECT_EQ(main->FlyGenCount + main->RocketGenCount, 0);
  // The shown count follows when the three flights land.
  for (int i = 0; i < 60 && goals().LeftTargetShow(BlockType::ColorTypeA) > 47; ++i) Frames(1);
  // The shown count lags behind the collected one, which was already 47 when the flights began.
  EXPECT_EQ(goals().LeftTargetShow(BlockType::ColorTypeA), 47);
  RunUntilSettled();
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(ColourItemsTest, GlidingMembersArriveInTheFourthFrameAndAreCountedOnce) {
  Play(Level({"xxxxx", "xAAAA", "xxxxx"}));
  GameMatchItem* far = ItemAt(4, 1);
  GameMatchItem* centre = ItemAt(1, 1);
  main->SimClick(1, 1);
  Frames(1);
  ASSERT_TRUE(far->IsAgg());
  EXPECT_EQ(centre->CurState, S::Disappearing);
  // The tapped piece is the centre: it stays in its cell while the others glide to it.
  EXPECT_FALSE(centre->IsAgg());
  // A special's hit during the glide is ignored: the piece is already on its way out.
  far->OnSmashed(*main, 0, BlockType::Rocket);
  const int32_t farId = far->ID;
  // The piece starts three columns from the centre and covers the way in four frames, 0.75 a
  // frame: 4, 3.25, 2.5, 1.75 and then 1.
  const float expected[] = {3.25f, 2.5f, 1.75f};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) Frames(1);
    // Draws at the full fraction of the frame, so the position read is the end of the step and not
    // a point between two.
    far->DrawFrame(1.0f);  // the end of this frame's glide step
    EXPECT_NEAR(far->DrawnPos().x, expected[k], 1e-5f) << k;
    EXPECT_EQ(goals().LeftTargetCollect(BlockType::ColorTypeA), 50) << k;
  }
  Frames(1);  // the 4th: at the centre, counted and released
  EXPECT_FALSE(main->FindLive(farId));
  // Three gliders arrive together, 50 - 3 = 47. The ignored hit on the far piece has not counted
  // it a second time.
  EXPECT_EQ(goals().LeftTargetCollect(BlockType::ColorTypeA), 47);
  Frames(1);
  EXPECT_EQ(goals().LeftTargetCollect(BlockType::ColorTypeA), 46);  // the centre in the 5th
  // Four pieces make a Fly, and it takes the centre's cell once that piece is released.
  EXPECT_EQ(TypeAt(1, 1), BlockType::Fly);
  for (int i = 0; i < 60 && goals().LeftTargetShow(BlockType::ColorTypeA) > 46; ++i) Frames(1);
  EXPECT_EQ(goals().LeftTargetShow(BlockType::ColorTypeA), 46);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(ColourItemsTest, AHitCountsAtOnceAndTellsTheGroundUnderIt) {
  Play(Level({"xx", "Ax"}, {{"201", 1}}));
  GameMatchItem* p = ItemAt(0, 0);
  // No frame runs between the hit and the checks: unlike a matched piece, a hit one is counted
  // within the call.
  p->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(p->CurState, S::Disappearing);
  EXPECT_EQ(goals().LeftTargetCollect(BlockType::ColorTypeA), 0);
  EXPECT_EQ(main->EffMng().ManualCount(), 1u);
  // Not a target: no flight, the colour's disappear effect instead.
  GameMatchItem* q = ItemAt(1, 0);
  const size_t autos = main->EffMng().AutoCount();
  q->OnSmashed(*main, 0, BlockType::Bomb);
  EXPECT_EQ(main->EffMng().AutoCount(), autos + 1);
  EXPECT_EQ(main->EffMng().ManualCount(), 1u);
  RunUntilSettled();
}

TEST_F(ColourItemsTest, GroundOverlaysShowOneVariantOfTheGrassLevel) {
  Play(Level({"xxx", "lxf"}, {{"201", 5}}), true);
  GameMatchItem* onGrass = ItemAt(0, 0);
  ASSERT_GE(onGrass->GrassIndex(), 0);
  // The index counts from 0, the children's names from 1.
  const std::string variant = std::to_string(onGrass->GrassIndex() + 1);
  EXPECT_EQ(Shown(onGrass, "image/base/FlowerCrush_Green"), std::vector<std::string>{variant});  // level 1
  onGrass->ShowGreenGrass();  // no grass piece given: level 2
  // Level 2 adds a second child three names further on and keeps the first: index 1 shows 2 and 5.
  EXPECT_EQ(Shown(onGrass, "image/base/FlowerCrush_Green"),
            (std::vector<std::string>{variant, std::to_string(onGrass->GrassIndex() + 4)}));
  // The parent itself is asked, because Shown would list children under a hidden parent.
  EXPECT_FALSE(onGrass->View->transform()->Find("image/base/FlowerCrush_White")->gameObject()->activeSelf());
  GameMatchItem* onFlowers = ItemAt(2, 0);
  EXPECT_EQ(Shown(onFlowers, "image/base/FlowerCrush_White"), std::vector<std::string>{std::to_string(onFlowers->GrassIndex() + 1)});
  onFlowers->HideGrass();
  EXPECT_TRUE(Shown(onFlowers, "image/base/FlowerCrush_White").empty());
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

// A collector of one colour, as the window obstacle is.
struct ColourCollector : CollectiveGameBaseObject {
  // The rating test needs a wanted colour and nothing more, so Collect takes no piece and returns
  // 0.
  explicit ColourCollector(BlockType c) : CollectiveGameBaseObject(BlockType::Window), colour(c) {}
  BlockType GetCollectTarget() const override { return colour; }
  int32_t Collect(BlockType, engine::Vector3) override { return 0; }
  BlockType colour;
};

TEST_F(ColourItemsTest, PiecesACollectorWantsRateLowForSpecials) {
  Play(Level({"ABC"}));
  ColourCollector collector(BlockType::ColorTypeC);
  // The collector lives on the stack and is registered by address, so it has to be unregistered
  // before the test returns.
  goals().RegisterCollectiveObj(&collector);
  EXPECT_FLOAT_EQ(ItemAt(2, 0)->SimItemResult(BlockType::Bomb, 0, 0, 0), 0.1f);
  EXPECT_FLOAT_EQ(ItemAt(1, 0)->SimItemResult(BlockType::Bomb, 0, 0, 0), 1.0f);
  // A matched piece is already leaving, so its rating drops from 1 to 0 and specials have no
  // reason to aim at it.
  ItemAt(1, 0)->Match(*main, nullptr);
  EXPECT_FLOAT_EQ(ItemAt(1, 0)->SimItemResult(BlockType::Bomb, 0, 0, 0), 0.0f);
  goals().UnRegisterCollectiveObj(&collector);
  RunUntilSettled();
}

TEST_F(ColourItemsTest, OutsidersChangeTheStateOnlyOfAPieceAtRestOrFalling) {
  Play(Level({"x", "x"}));
  GameMatchItem* p = ItemAt(0, 1);
  Clear(0, 0);
  // One logic frame is enough for the upper piece to start falling into the cleared cell.
  main->GameUpdate();
  ASSERT_EQ(p->CurState, S::Moving);
  p->SetState(S::Wait);  // the fall is called off where the piece is
  EXPECT_EQ(p->CurState, S::Wait);
  EXPECT_TRUE(p->Path().empty());
  // The fall had claimed the cell below. Calling it off must give the claim back, or the cell
  // would stay blocked for other pieces.
  EXPECT_FALSE(main->GetBlock(0, 0)->IsSlopeLock());
  p->SetState(S::Normal);
  // The numbers in the message are the states: 1 is Normal, which was asked for, and 7 is Wait,
  // which the piece keeps.
  EXPECT_TRUE(LogContains("state 1 from external when 7 at frame 1"));
  EXPECT_EQ(p->CurState, S::Wait);
}

}  // namespace
