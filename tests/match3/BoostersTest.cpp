// Boosters: arming and disarming, and what the hammer, plane, vertical booster and shuffle do to the board.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.h"
#include "match3/BlockTypeTable.h"
#include "match3/boosters/GamePowerLine.h"
#include "match3/boosters/GamePowerShuffle.h"
#include "support/BoardTest.h"

namespace {
using namespace match3_testing;

// Plays small levels and drives boosters through the board's power manager, then checks events,
// input lock, use counts and which pieces were hit. The usual path is Play, Arm, a snapshot of the
// pieces, SimClick on a cell, one frame to act on the tap, then a count of frames to the result.
// Events gather in one list shared by the fixture's listeners, and reading it empties it, so a
// test reads it once to discard what arming raised. Frame counts are exact, so a change to a
// booster's or template's timing shows up here.
constexpr BlockType kBoosters[] = {BlockType::PowerHammer, BlockType::PowerHorizon, BlockType::PowerVertical,
                                   BlockType::PowerShuffle};

class BoostersTest : public BoardScenarioTest {
 protected:
  // The base set-up runs before the listeners are added. The lambda copies the event's name, so
  // one body serves all five events and still records which one it heard.
  void SetUp() override {
    BoardScenarioTest::SetUp();
    for (const char* e : {ConstData::EventPowerStart, ConstData::EventPowerEnd, ConstData::EventPowerConsume,
                          ConstData::EventVerticalReady, ConstData::EventVerticalEnd})
      Framework::EventDispatcher::Instance()->AddEventListener(e, Framework::EventListener([this, e](Framework::BaseEvent& ev) {
        // An event without EventData, or with a zero Integer, is recorded by its name alone. One
        // carrying the hammer's type number is recorded as the name, a space and 236.
        auto* ed = dynamic_cast<Framework::EventData*>(&ev);
        heard.push_back(std::string(e) + (ed && ed->Integer ? " " + std::to_string(ed->Integer) : ""));
      }));
  }
  // Update runs first so that pending events reach the listeners before the list is taken. The
  // exchange leaves the list empty, so a call returns just what came since the previous one.
  std::vector<std::string> Heard() {
    Framework::EventDispatcher::Instance()->Update();
    return std::exchange(heard, {});
  }
  // Arms the booster and waits out the arming.
  void Arm(BlockType bt) {
    // Activation has to come before the use: a booster the level has not allowed is refused by
    // UsePower.
    main->PWMng().ActivatePower(bt);
    main->PWMng().UsePower(bt);
    // Exactly the arming time and no more: the input is still locked one frame earlier.
    Frames(PowerManager::ArmFrames);
  }
  // CurPower may be null, so it is tested before IsArmed is asked.
  bool Armed() const { return main->PWMng().CurPower() && main->PWMng().CurPower()->IsArmed(); }
  // Ids of the pieces on top of the cells, to tell later which were hit.
  std::map<std::pair<int, int>, int> TopIds() const {
    // Missing cells, holes and cells without a piece get no entry. A later lookup with square
    // brackets would insert ID 0 for them, so tests that do so need a filled row.
    std::map<std::pair<int, int>, int> ids;
    for (int x = main->xMin(); x <= main->xMax(); ++x)
      for (int y = main->yMin(); y <= main->yMax(); ++y)
        if (BoardBlock* bb = main->GetBlock(x, y); bb && !bb->IsHole)
          if (GameBaseObject* top = bb->GetFilledObjectFromTop()) ids[{x, y}] = top->ID;
    return ids;
  }
  // False for a piece that is gone and for one in any state but Normal. A falling piece therefore
  // counts as touched too, so compare before the pieces above a gap start to move.
  bool Untouched(int id) const {
    GameBaseObject* p = main->FindLive(id);
    return p && p->CurState == GameBaseObjectCurrentState::Normal;
  }
  // The first live object of that type, or null. The board owns it and the pointer dies with the
  // object, so tests that run on keep its ID and ask FindLive.
  GameBaseObject* Booster(BlockType bt) const {
    for (auto& p : main->Objects())
      if (p->ObjectType == bt) return p.get();
    return nullptr;
  }
  std::vector<std::string> heard;
};

// Must build the same text as the listener in SetUp, or no comparison with Heard can match.
std::string Ev(const char* name, BlockType bt) { return std::string(name) + " " + std::to_string(static_cast<int>(bt)); }

TEST_F(BoostersTest, ArmingHoldsTheInputForTenFramesAndATapOffTheBoardDisarmsWithoutAUse) {
  for (BlockType bt : kBoosters) {
    SCOPED_TRACE(BlockTypeName(bt));
    Play(Level({"AAB", "BCC"}));
    main->PWMng().ActivatePower(bt);
    main->PWMng().UsePower(bt);
    for (int i = 1; i < PowerManager::ArmFrames; ++i) {
      Frames(1);
      EXPECT_TRUE(main->IsInputLock()) << "frame " << i;
    }
    // Arming is silent while it runs: the start event comes with the tenth frame, together with
    // the unlocked input.
    EXPECT_TRUE(Heard().empty());
    Frames(1);
    EXPECT_FALSE(main->IsInputLock());
    EXPECT_TRUE(Armed());
    EXPECT_EQ(Heard(), std::vector<std::string>{Ev(ConstData::EventPowerStart, bt)});
    // The level has columns 0 to 2, so column 7 lies off the board.
    main->SimClick(7, 1);
    Frames(1);
    EXPECT_FALSE(Armed());
    EXPECT_EQ(Heard(), std::vector<std::string>{Ev(ConstData::EventPowerEnd, bt)});
    EXPECT_EQ(main->PWMng().GetUseCount(bt), 0);
    EXPECT_EQ(Booster(bt), nullptr);
  }
  // A type that is no booster gives -1, distinct from the 0 of a booster not yet used.
  EXPECT_EQ(main->PWMng().GetUseCount(BlockType::ColorTypeA), -1);
}

TEST_F(BoostersTest, AHoleDisarmsOnlyTheHammer) {
  for (BlockType bt : kBoosters) {
    SCOPED_TRACE(BlockTypeName(bt));
    Play(Level({"x#x", "xxx"}));
    Arm(bt);
    Heard();
    main->SimClick(1, 1);
    Frames(1);
    const bool hammer = bt == BlockType::PowerHammer;
    // The other three stay armed and raise nothing, so the player's tap on a hole costs them
    // neither the booster nor the arming.
    EXPECT_EQ(Armed(), !hammer);
    EXPECT_EQ(Heard(), hammer ? std::vector<std::string>{Ev(ConstData::EventPowerEnd, bt)} : std::vector<std::string>{});
    main->PWMng().CancelUse();
    EXPECT_FALSE(Armed());
    Heard();
  }
}

TEST_F(BoostersTest, ASecondPressOrABoosterNotAllowedArmsNothing) {
  Play(Level({"AAB", "BCC"}));
  main->PWMng().UsePower(BlockType::PowerHammer);  // not allowed in this level
  Frames(PowerManager::ArmFrames);
  EXPECT_FALSE(Armed());
  EXPECT_FALSE(main->IsInputLock());
  Arm(BlockType::PowerHammer);
  main->PWMng().ActivatePower(BlockType::PowerHorizon);
  main->PWMng().UsePower(BlockType::PowerHammer);
  main->PWMng().UsePower(BlockType::PowerHorizon);
  // One frame more than a full arming, so that a second arming, had one begun, would have reported
  // its start by now.
  Frames(PowerManager::ArmFrames + 1);
  // Nothing has read the events since the level began, so this single start also covers the
  // refused first press, and shows that the second press did not end the arming.
  EXPECT_EQ(Heard(), std::vector<std::string>{Ev(ConstData::EventPowerStart, BlockType::PowerHammer)});
  EXPECT_FALSE(main->IsInputLock());
  main->PWMng().CancelUse();
}

TEST_F(BoostersTest, AUseReportsTheObjectThenTheConsumeThenTheEnd) {
  Play(Level({"AAB", "BCC"}));
  Arm(BlockType::PowerHammer);
  Heard();
  main->SimClick(1, 0);
  Frames(1);
  ASSERT_NE(Booster(BlockType::PowerHammer), nullptr);
  EXPECT_TRUE(main->IsInputLock());
  // Both events belong to the frame of the tap, while the hammer is still flying and holds the
  // input. Listeners must not take the end event as the end of the strike.
  EXPECT_EQ(Heard(), (std::vector<std::string>{Ev(ConstData::EventPowerConsume, BlockType::PowerHammer),
                                               Ev(ConstData::EventPowerEnd, BlockType::PowerHammer)}));
  EXPECT_EQ(main->PWMng().GetUseCount(BlockType::PowerHammer), 1);
}

TEST_F(BoostersTest, ATutorialUseActsAtOnceWithoutArming) {
  Play(Level({"AAB", "BCC"}));
  // No frame runs before the checks, so the hammer is made inside the call. The list below has no
  // start event because arming is skipped.
  main->SimPowerUse("236_1_0");
  EXPECT_NE(Booster(BlockType::PowerHammer), nullptr);
  EXPECT_EQ(Heard(), (std::vector<std::string>{Ev(ConstData::EventPowerConsume, BlockType::PowerHammer),
                                               Ev(ConstData::EventPowerEnd, BlockType::PowerHammer)}));
  main->SimPowerUse("237_1_1_");  // malformed: logged, nothing made
  EXPECT_EQ(Booster(BlockType::PowerHorizon), nullptr);
  Frames(30);
}

TEST_F(BoostersTest, TheHammerStrikesOnlyItsCellAndFreesTheInputWhenItHasFlownBack) {
  for (bool views : {false, true}) {
    SCOPED_TRACE(views ? "with scene objects" : "logic alone");
    Play(Level({"AAB", "BCC"}), views);
    Arm(BlockType::PowerHammer);
    auto before = TopIds();
    main->SimClick(1, 1);
    Frames(1);
    // The tap's own frame counts as the first. The limit of 60 turns a hammer that never leaves
    // into a failed count instead of an endless loop.
    int frames = 1;
    for (; frames < 60 && Booster(BlockType::PowerHammer); ++frames) Frames(1);
    // Ten frames in, the template's "Fly" 17 frames in, ten frames back: gone after the tap's 27th frame.
    EXPECT_EQ(frames, 27);
    EXPECT_FALSE(main->IsInputLock());
    // Checks both ways: the tapped cell must be hit and the others must not. Cell (1, 1) is in the
    // top row, so no piece from the snapshot can fall into the gap and look touched.
    for (auto [cell, id] : before) EXPECT_EQ(Untouched(id), cell != std::make_pair(1, 1)) << cell.first << "," << cell.second;
    RunUntilSettled();
  }
}

TEST_F(BoostersTest, ThePlaneSweepsItsRowInTwelveFramesThenFreesTheRowAndIsGoneTwentyNineFramesLater) {
  for (bool views : {false, true}) {
    SCOPED_TRACE(views ? "with scene objects" : "logic alone");
    Play(Level({"xxxx", "xxxx", "xxxx"}), views);
    Arm(BlockType::PowerHorizon);
    auto before = TopIds();
    main->SimClick(2, 1);
    Frames(1);  // the plane is made in this frame and flies in for 60 more
    GameBaseObject* plane = Booster(BlockType::PowerHorizon);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetBoardPosX(), -6);
    EXPECT_EQ(plane->GetBoardPosY(), 1);
    // Kept because the pointer is no longer valid once the plane is released at the end of the
    // test.
    const int id = plane->ID;
    Frames(60);
    // The sweep tests columns -6 .. 5, one a frame; the board's columns 0 .. 3 come 7 .. 10 frames in.
    for (int k = 1; k <= 12; ++k) {
      Frames(1);
      // Column x is hit in frame x + 7. At k = 7 the test x > 0 leaves columns 1 to 3 untouched,
      // and at k = 10 none is left.
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Untouched(before[{x, 1}]), x > k - 7) << "frame " << k << " column " << x;
      EXPECT_TRUE(main->IsInputLock());
      // The row stays locked for the whole sweep, even after the last board column, so nothing
      // drops into cells already swept.
      EXPECT_TRUE(main->GetBlock(0, 1)->IsLock());
    }
    Frames(1);
    // Asks about the plane's own hold on the input, so another holder would not disturb the check.
    EXPECT_FALSE(main->InputHeldBy(GamePowerHorizon::Holder));
    EXPECT_FALSE(main->GetBlock(3, 1)->IsLock());
    // Checked as soon as the row is free, because row 2 stands above the gap and its pieces would
    // soon fall.
    for (int y : {0, 2})
      for (int x = 0; x < 4; ++x) EXPECT_TRUE(Untouched(before[{x, y}]));
    Frames(28);
    EXPECT_NE(main->FindLive(id), nullptr);
    Frames(1);
    EXPECT_EQ(main->FindLive(id), nullptr);
  }
}

TEST_F(BoostersTest, TheVerticalBoosterSweepsItsColumnUpAndHidesTheBottomBarMeanwhile) {
  Play(Level({"xxx", "xxx", "xxx"}));
  Arm(BlockType::PowerVertical);
  Heard();
  auto before = TopIds();
  main->SimClick(2, 2);
  Frames(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{ConstData::EventVerticalReady,
                                               Ev(ConstData::EventPowerConsume, BlockType::PowerVertical),
                                               Ev(ConstData::EventPowerEnd, BlockType::PowerVertical)}));
  GameBaseObject* rocket = Booster(BlockType::PowerVertical);
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(rocket->GetBoardPosY(), -8);
  const int id = rocket->ID;
  int out = 0;
  // Waits for the next event, the one sent when the booster has left. Reading it in the condition
  // also consumes it; if none comes within 80 frames, out stays 0 and the check below fails.
  for (int i = 0; i < 80 && !out; ++i) {
    Frames(1);
    if (!Heard().empty()) out = i;
  }
  EXPECT_GT(out, 0);
  EXPECT_FALSE(main->IsInputLock());
  for (auto [cell, pid] : before) EXPECT_EQ(Untouched(pid), cell.first != 2) << cell.first << "," << cell.second;
  Frames(29);
  EXPECT_EQ(main->FindLive(id), nullptr);
}

TEST_F(BoostersTest, TheShuffleSwapsPairsOnceAfterItsExpansion) {
  for (bool views : {false, true}) {
    SCOPED_TRACE(views ? "with scene objects" : "logic alone");
    Play(Level({"ABCD", "BCDA", "CDAB"}), views);
    Arm(BlockType::PowerShuffle);
    std::map<int, std::pair<int, int>> was;
    // Taken before the tap, so the booster itself is not in the map. Every object listed must be a
    // match piece, since the loop below looks each one up in the match layer.
    for (auto& p : main->Objects()) was[p->ID] = {p->BoardPosX, p->BoardPosY};
    main->SimClick(0, 0);
    Frames(54);  // the template raises "Receive" 15 frames in and "Effect" 45 in; the pieces land 10 later
    // The pieces keep their board cells while they fly. The cells change in one go at the landing,
    // 45 + 10 = 55 frames in.
    for (auto& [id, cell] : was) EXPECT_EQ(std::make_pair(main->FindLive(id)->BoardPosX, main->FindLive(id)->BoardPosY), cell);
    EXPECT_TRUE(main->IsInputLock());
    Frames(1);
    EXPECT_FALSE(main->IsInputLock());
    EXPECT_FALSE(main->GetBlock(0, 0)->IsLock());
    // Pairs trade places: the piece now at a piece's old cell stands at that piece's new cell.
    std::map<std::pair<int, int>, int> now;
    int moved = 0;
    // This pass must finish before the next one, which needs the complete map of who stands where.
    for (auto& [id, cell] : was) {
      GameBaseObject* p = main->FindLive(id);
      now[{p->BoardPosX, p->BoardPosY}] = id;
      EXPECT_EQ(main->GetBlock(p->BoardPosX, p->BoardPosY)->GetObjectFillLayer(BlockType::MatchLayer), p);
      moved += cell != std::make_pair(p->BoardPosX, p->BoardPosY);
    }
    // Without this a shuffle that moved nothing would pass the pair check, as a piece that stays
    // is its own partner.
    EXPECT_GT(moved, 0);
    for (auto& [id, cell] : was) {
      GameBaseObject* p = main->FindLive(id);
      // If P went from cell a to b, the piece now at a must have come from b. Three pieces moving
      // in a circle would fail.
      EXPECT_EQ(was[now[cell]], std::make_pair(p->BoardPosX, p->BoardPosY));
    }
    // No two neighbours in the starting layout share a colour, so what is found here comes from
    // the new arrangement.
    EXPECT_FALSE(main->SameColors().empty());
    Frames(36);
    EXPECT_EQ(Booster(BlockType::PowerShuffle), nullptr);
  }
}

TEST_F(BoostersTest, AShuffleWhosePiecesNeverLandStillFreesTheCellsAndTheInput) {
  Play(Level({"AAB", "BCC"}));
  MatchDataInBlockJson data;
  data.data_content = static_cast<int32_t>(BlockType::PowerShuffle);
  auto* shuffle = dynamic_cast<GamePowerShuffle*>(
      main->Factory().GetGameObject(data.data_content, 0, 0, data, GameBaseObjectAppearState::Appear));
  ASSERT_NE(shuffle, nullptr);
  shuffle->OnBeginShuffle({}, {});  // nothing to lay out: the expansion never runs; the board's own call is refused
  // With no landing to release them, the end of the booster's life has to give back the locks on
  // cells and input.
  Frames(GamePowerShuffle::LifeFrames);
  EXPECT_EQ(Booster(BlockType::PowerShuffle), nullptr);
  EXPECT_FALSE(main->IsInputLock());
  EXPECT_FALSE(main->GetBlock(1, 1)->IsLock());
}

TEST_F(BoostersTest, ALayoutBeyondTheSweepsIsWarnedAbout) {
  Play(Level({"x"}));
  struct Case {
    int x_min, x_max, y_min, y_max;
    bool fits;
  };
  // The widest fitting case is columns -6 to 5, the very columns the plane tests, and rows -8 to
  // 7. The third case exceeds both upper bounds, the fourth the left one and the fifth the lower
  // one.
  for (const Case& c : {Case{-4, 4, -5, 5, true}, Case{-6, 5, -8, 7, true}, Case{0, 8, 0, 10, false},
                        Case{-7, 1, 0, 3, false}, Case{-2, 2, -9, 0, false}}) {
    MatchLayoutJson l;
    l.x_min = c.x_min, l.x_max = c.x_max, l.y_min = c.y_min, l.y_max = c.y_max;
    EXPECT_EQ(main->PWMng().FitsSweeps(l), c.fits) << c.x_min << ".." << c.x_max << " " << c.y_min << ".." << c.y_max;
  }
}

}  // namespace
