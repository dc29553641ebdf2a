// Every level of the ladder played to its end by the player bot, several seeds each; and the bot's own choice
// and replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "support/EngineTest.h"
#include "support/RawKeyWatch.h"
#include "support/PlayerBot.h"
#include "support/BoardTest.h"

using namespace MatchGame;
using halvory::testing::BotEnd;
using halvory::testing::BotRun;
using halvory::testing::BotTap;
using halvory::testing::PlayLevel;

namespace {

// The ladder is split over several test cases so that they run side by side.
constexpr int kShards = 8;

class PlaythroughTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<int> {};

// Every ladder level with the default seeds; scripts/playthrough runs the same with more seeds.
TEST_P(PlaythroughTest, EveryLevelEndsInAResultWithTheBoardFreeAfterEveryTap) {
  const std::vector<int32_t> levels = halvory::testing::LadderLevels();
  ASSERT_GE(levels.size(), static_cast<size_t>(kShards));
  const uint32_t seeds = halvory::testing::PlaythroughSeedCount(3);
  for (size_t i = static_cast<size_t>(GetParam()); i < levels.size(); i += kShards)
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
      const BotRun run = PlayLevel(levels[i], seed);
      EXPECT_TRUE(run.Passed()) << run.Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Ladder, PlaythroughTest, ::testing::Range(0, kShards));

// Levels of the ladder with the home between them; the wider sweep sets HALVORY_HOME_LADDER_LEVELS to "all".
size_t HomeLadderLevels() {
  return static_cast<size_t>(halvory::testing::CountFromEnv("HALVORY_HOME_LADDER_LEVELS", 4, SIZE_MAX, SIZE_MAX));
}

class HomeLadderTest : public engine::testing::EngineTest {};

// The ladder played in order with the stars of each win spent on the cheapest open node: every level ends
// cleanly, every star won is in the wallet or in a node bought, and each purchase left its choice.
TEST_F(HomeLadderTest, EachWinsStarGoesToTheCheapestOpenNodeAndNothingIsLost) {
  const uint32_t seeds = halvory::testing::PlaythroughSeedCount(1);
  for (uint32_t seed = 1; seed <= seeds; ++seed) {
    const halvory::testing::LadderRun run = halvory::testing::PlayLadderWithHome(seed, HomeLadderLevels());
    ASSERT_TRUE(run.Passed()) << run.Describe();
    int32_t wins = 0;
    for (const BotRun& level : run.levels) wins += level.end == BotEnd::Win ? 1 : 0;
    ASSERT_GT(wins, 0) << run.Describe();
    ASSERT_FALSE(run.decorations.empty()) << "the first win buys the first node\n" << run.Describe();
    EXPECT_EQ(run.decorations.front().rfind("1:10101=", 0), 0u) << run.Describe();

    halvory::testing::BootHomeModels();
    int32_t spent = 0;
    for (int32_t roomId : {1, 2}) {
      if (!RoomManager::Instance()->IsRoomUnlocked(roomId)) continue;
      Room* room = RoomManager::Instance()->GetRoom(roomId);
      // Nodes given along with a bought one cost nothing of their own.
      std::set<int32_t> given;
      for (const auto& row : room->Data()->NodeConfigs())
        if (room->Data()->IsNodeOwned(row->id)) given.insert(row->AdditionalGiveNodes.begin(), row->AdditionalGiveNodes.end());
      for (const auto& row : room->Data()->NodeConfigs()) {
        if (!room->Data()->IsNodeOwned(row->id) || row->IsBindGiveNode() || given.count(row->id)) continue;
        const auto cost = row->GetCost();
        if (cost && cost->ToResource() == static_cast<int32_t>(ResourceId::Coin)) spent += cost->cost;
        if (!room->GetNodeFirstItem(row->id).empty()) {
          EXPECT_FALSE(room->Data()->SelectedItemIdOrEmpty(row->id).empty()) << "node " << row->id;
        }
      }
    }
    EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin) + spent, wins) << run.Describe();
    engine::Application::ResetForTests();
  }
}

// The first room's prices as the early ladder pays them: the star of every win or two buys a node, and the room
// is finished within the first twenty wins.
TEST_F(HomeLadderTest, TheFirstRoomTurnsEveryWinOrTwoAndIsFinishedWithinTwentyWins) {
  const halvory::testing::LadderRun run = halvory::testing::PlayLadderWithHome(1, 20);
  ASSERT_TRUE(run.Passed()) << run.Describe();
  int32_t wins = 0;
  for (const BotRun& level : run.levels) wins += level.end == BotEnd::Win ? 1 : 0;
  EXPECT_NE(std::find(run.finishedRooms.begin(), run.finishedRooms.end(), 1), run.finishedRooms.end())
      << "room 1 is not finished after " << wins << " wins\n" << run.Describe();
  size_t roomOne = 0;
  for (const std::string& d : run.decorations) roomOne += d.rfind("1:", 0) == 0 ? 1 : 0;
  EXPECT_GE(roomOne * 2, 10u) << "too few decorations for the wins\n" << run.Describe();
}

// The early ladder as a new player meets it: each of levels 1 to 10 is won by the bot at its first attempt (a
// new player's save, so the level's first difficulty) in at least nine runs of ten over seeds 1 to 20. Run by
// scripts/playthrough, which prints each level's rate.
class FirstAttemptTest : public engine::testing::EngineTest {};

TEST_F(FirstAttemptTest, DISABLED_LevelsOneToTenAreWonAtTheFirstAttempt) {
  constexpr uint32_t kSeeds = 20;
  const std::vector<int32_t> levels = halvory::testing::LadderLevels();
  ASSERT_GE(levels.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    uint32_t won = 0;
    std::string lost;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
      const BotRun run = PlayLevel(levels[i], seed);
      EXPECT_TRUE(run.Passed()) << run.Describe();
      if (run.end == BotEnd::Win)
        ++won;
      else
        lost += fmt::format(" {}", seed);
      // A lost run, with the taps that replay it.
      if (run.end != BotEnd::Win) std::printf("%s\n", run.Describe().c_str());
    }
    std::printf("first attempt: level %d won %u of %u (%u%%)%s%s\n", levels[i], won, kSeeds, won * 100 / kSeeds,
                lost.empty() ? "" : ", lost with seeds", lost.c_str());
    std::fflush(stdout);
    EXPECT_GE(won * 10, kSeeds * 9) << "level " << levels[i] << " is lost at the first attempt too often";
  }
}

class PlayerBotTest : public engine::testing::EngineTest {};

// The printed taps replay the run: the same taps at the same logic frames end it the same way.
TEST_F(PlayerBotTest, APrintedRunReplaysToTheSameEnd) {
  const int32_t first = halvory::testing::LadderLevels().at(0);
  const BotRun run = PlayLevel(first, 7);
  ASSERT_TRUE(run.Passed()) << run.Describe();
  const std::string printed = run.Describe();
  EXPECT_NE(printed.find(fmt::format("level {} seed 7", first)), std::string::npos) << printed;
  const auto taps = halvory::testing::ParseTaps(printed.substr(printed.find("taps: ") + 6));
  EXPECT_EQ(taps, run.taps);
  const BotRun again = PlayLevel(first, 7, {}, &taps);
  EXPECT_TRUE(again.Passed()) << again.Describe();
  EXPECT_EQ(again.end, run.end);
  EXPECT_EQ(again.logicFrames, run.logicFrames);
  EXPECT_EQ(again.taps, run.taps);
  // A replay cut short is a failure of its own, not a pass.
  std::vector<BotTap> cut(taps.begin(), taps.end() - 1);
  const BotRun shorter = PlayLevel(first, 7, {}, &cut);
  EXPECT_FALSE(shorter.Passed());
  EXPECT_NE(shorter.failure.find("ran out"), std::string::npos) << shorter.Describe();

  for (const char* bad : {"12", "12:3", "12:3_", "a:1_2", "12:3_4x", "12;3_4"})
    EXPECT_THROW(halvory::testing::ParseTaps(bad), std::invalid_argument) << bad;
  EXPECT_TRUE(halvory::testing::ParseTaps("  ").empty());
}

// Runs that once went wrong, replayed with their taps: what went wrong then stays away.
TEST_F(PlayerBotTest, RunsThatOnceWentWrongReplayClean) {
  struct Case {
    int32_t level;
    uint32_t seed;
    const char* taps;
    const char* never;  // a log text of the fault
  } cases[] = {
      // A bomb and a rocket set off on the left edge: no rocket is made off the board, so none lacks a cell.
      {1, 7, "30:-3_2 36:-1_6 53:-1_7 59:-1_7 86:-3_2 123:-3_6 129:-2_7 144:-2_3 150:-3_3", "with null"},
      // A piece freed while a cell still held it was read by the group search in the bonus.
      {1, 3, "30:-3_1 36:-3_7 54:2_0 60:1_5 77:2_1 109:2_1", "Unidentified BlockType"},
      // The oldest new piece above a generator was discarded and the hidden one behind it never showed, so it
      // never fell. A last tap off the board keeps the replay going past the frame the fault showed in.
      {17, 1, "30:0_9 36:0_8 57:0_5 420:9_9", "left in state 4"},
      // A generator's pieces slid under the windows into more cells than one column has.
      {42, 3, "30:3_1 36:2_1 260:9_9", "CallStraight stopped"},
      // A falling piece replaced by a bonus light took the next cell on its way as it went.
      {1, 3, "30:-3_1 36:-3_7 54:2_0 60:1_5 77:2_1 109:2_1", "still held it"},
      // A fly made by a generator under a hole registered in the hole above it and stayed there after it dropped.
      // The end-of-level bonus released a piece a light ball had already taken.
      {2, 200, "30:-2_3 36:0_6 54:2_6 60:0_2 84:0_2 115:0_6 121:0_6 227:-3_2 233:1_0 257:0_0 322:-2_3 353:-3_1", "m_RItem is NULL"},
      {20, 3, "30:-3_5 36:0_2 64:0_0 70:0_0 203:1_4 209:-2_9 226:4_8 232:2_3 262:0_9 268:2_6 286:0_1 292:-3_2 440:-1_2 446:-1_3 465:2_0 620:-4_9 626:0_3 648:-2_4 654:-2_3 900:-1_2 922:0_3 928:-4_2 951:1_2 957:1_2 1026:-4_2 1300:9_9", "still held it"},
  };
  for (const Case& c : cases) {
    const auto taps = halvory::testing::ParseTaps(c.taps);
    const size_t before = log.size();
    const BotRun run = PlayLevel(c.level, c.seed, {}, &taps);
    bool seen = false;
    for (size_t i = before; i < log.size(); ++i) seen = seen || log[i].text.find(c.never) != std::string::npos;
    EXPECT_FALSE(seen) << c.never << "\n" << run.Describe();
  }
}

// Runs whose light balls rightly kept the board busy for long: a ball and bomb whose blast set off a second ball,
// and a ball and fly whose flies each waited for the sweep and then flew. Their waits are not faults.
TEST_F(PlayerBotTest, LongLightBallSweepsAreNoStall) {
  struct Case {
    int32_t level;
    uint32_t seed;
  } cases[] = {{29, 1}, {34, 3}, {28, 2}};
  for (const Case& c : cases) {
    const BotRun run = PlayLevel(c.level, c.seed);
    // A special left waiting or flying too long would show here (pieces held above a generator are another matter).
    for (const char* never : {"took no taps", "in state 5 for", "in state 7 for", "out of Normal (state 5", "out of Normal (state 7"})
      EXPECT_EQ(run.failure.find(never), std::string::npos) << run.Describe();
  }
}

class PlayerBotChoiceTest : public match3_testing::BoardTest {
 protected:
  void Special(BlockType bt, int x, int y) {
    main->ReleaseObject(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer));
    MatchDataInBlockJson data;
    data.data_content = static_cast<int32_t>(bt);
    ASSERT_TRUE(main->Factory().GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Hold));
  }
  BlockType Chosen(uint32_t seed) {
    halvory::testing::PlayerBot bot(seed);
    auto cell = bot.Choose(*main);
    if (!cell) return BlockType::Empty;
    return main->GetBlock(cell->first, cell->second)->GetFilledObjectFromTop()->ObjectType;
  }
};

TEST_F(PlayerBotChoiceTest, TakesTheLargestGroupAndASpecialCountsAsFour) {
  // 'x' never joins its neighbours: the groups are the lettered runs only.
  struct Case {
    std::vector<std::string> rows;
    std::vector<std::pair<BlockType, std::pair<int, int>>> specials;
    BlockType chosen;
  } cases[] = {
      {{"xxxxxx", "xAAAxx", "xDDxxx"}, {}, BlockType::ColorTypeA},
      {{"xxxxxx", "xAAAxx", "xxxxxx"}, {{BlockType::Fly, {5, 0}}}, BlockType::Fly},
      {{"xAAAAA", "xxxxxx", "xxxxxx"}, {{BlockType::Rocket, {5, 1}}}, BlockType::ColorTypeA},
      // Two touching specials fire together: eight beats a group of seven.
      {{"AAAAAAA", "xxxxxxx", "xxxxxxx"}, {{BlockType::Bomb, {0, 0}}, {BlockType::Rocket, {1, 0}}}, BlockType::Rocket},
      // Apart, each is only four.
      {{"AAAAAAA", "xxxxxxx", "xxxxxxx"}, {{BlockType::Bomb, {0, 0}}, {BlockType::Rocket, {2, 0}}}, BlockType::ColorTypeA},
      {{"xxxx", "xxxx"}, {}, BlockType::Empty},
  };
  for (const Case& c : cases) {
    Build(match3_testing::Level(c.rows));
    for (const auto& [bt, at] : c.specials) Special(bt, at.first, at.second);
    main->BuildWholeSame();
    BlockType got = Chosen(1);
    // The bomb and the rocket of a touching pair are one choice.
    if (c.chosen == BlockType::Rocket && got == BlockType::Bomb) got = BlockType::Rocket;
    EXPECT_EQ(got, c.chosen) << c.rows[0];
  }
}

TEST_F(PlayerBotChoiceTest, TiesAreDrawnFromTheSeed) {
  Build(match3_testing::Level({"xxxxxx", "xAAxDD", "xxxxxx"}));
  std::set<BlockType> seen;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    EXPECT_EQ(Chosen(seed), Chosen(seed)) << seed;
    seen.insert(Chosen(seed));
  }
  EXPECT_EQ(seen, (std::set<BlockType>{BlockType::ColorTypeA, BlockType::ColorTypeD}));
}

}  // namespace

namespace {

// A level played in German: no text the board or its windows show is a raw key.
class GermanPlaythroughTest : public engine::testing::EngineTest {};

TEST_F(GermanPlaythroughTest, NoTextShownInGermanIsARawKey) {
  std::unique_ptr<halvory::testing::RawKeyWatch> watch;
  halvory::testing::BotWatch::afterSaveOpens = [&] {
    LocalizationManager::Instance()->SetCurrentLocale("de");
    LocaleConfigManager::Instance()->InitConfigs();
    if (!watch) watch = std::make_unique<halvory::testing::RawKeyWatch>();
  };
  int germanFrames = 0;
  halvory::testing::BotWatch::afterFrame = [&] {
    if (!watch) return;
    watch->Look();
    germanFrames += LocalizationManager::Instance()->current_locale == "de";
  };
  const BotRun run = PlayLevel(halvory::testing::LadderLevels().front(), 1);
  halvory::testing::BotWatch::afterSaveOpens = nullptr;
  halvory::testing::BotWatch::afterFrame = nullptr;
  EXPECT_TRUE(run.Passed()) << run.Describe();
  ASSERT_TRUE(watch);
  EXPECT_GT(germanFrames, 100) << "the level played in German";
  EXPECT_TRUE(watch->raw.empty()) << halvory::testing::Describe(watch->raw);
  if (!watch->english.empty()) std::cout << "English texts shown in German:\n" << halvory::testing::Describe(watch->english);
}

}  // namespace
