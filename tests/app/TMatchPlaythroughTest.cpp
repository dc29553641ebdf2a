// The triple-match ladder played from the lobby by the player bot, several seeds a level: each run ends in a
// win or a loss within the level's time and lands back in a lobby that takes taps; and the bot's own choice and
// replay.
#include <gtest/gtest.h>
#include <algorithm>

#include <iostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/SceneFsm.h"
#include "apps/halvory/ControlChannel.h"
#include "app/SceneFsmStates.h"
#include "app/TMatchGameStates.h"
#include "economy/ItemAutoClaimModel.h"
#include "economy/ItemModel.h"
#include "engine/core/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Screen.h"
#include "framework/core/Main.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "support/GameServer.h"
#include "support/RawKeyWatch.h"
#include "support/ApiTesting.h"
#include "sdk/account/AccountManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageTestSupport.h"
#include "tests/triplematch/TMatchTableTesting.h"
#include "storage/records/StorageTMatch.h"
#include "support/TMatchPlayerBot.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/UIManager.h"

namespace {

using namespace storage_testing;
using halvory::testing::BotEnd;
using halvory::testing::BotTap;
using halvory::testing::TMatchPick;
using halvory::testing::TMatchPlayDriver;
using halvory::testing::TMatchPlayerBot;
using halvory::testing::TMatchRun;
using QuenlowSDK::Storage::StorageTMatch;

constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC
constexpr int32_t kLastLevel = 30;
// The ladder is split over several test cases so that they run side by side.
constexpr int kShards = 6;
// The short form's levels: the first, the preparation and booster guides, the golden hatter's and the weekly
// challenge's, and later piles.
const std::vector<int32_t> kShortLevels = {1, 2, 3, 5, 8, 12, 15, 20, 25, 30};

class TMatchTestGame : public Framework::Game {
 protected:
  void _InitSubSystems() override {}
};

// The game's entry object with the mode's states and none of the rest of the game's sub-systems.
class TMatchTestMain : public Framework::Main {
 protected:
  std::unique_ptr<Framework::Game> _CreateGame() override { return std::make_unique<TMatchTestGame>(); }
};

class TMatchLadderFixture : public StorageTest {
 protected:
  // A fresh engine and a new player's save at this main level, in the lobby as the home screen's
  // entrance opens it; then the bot's run.
  // `afterFrame` runs after each frame of the game.
  TMatchRun PlayFromLobby(int32_t level, uint32_t seed, const std::vector<BotTap>* replay = nullptr,
                          halvory::testing::TMatchBotLimits limits = {}, std::function<void()> afterFrame = {}) {
    engine::Application::ResetForTests();
    engine::Resources::SetOverlay(overlay);
    std::filesystem::remove_all(dataDir + "/persistent");
    engine::Prefs::DeleteAll();
    engine::WallClock::Set(clock);
    clock->SetUtcMs(kNow);
    engine::Random::InitState(seed);
    log.clear();
    transport->Reinstall();
    InitManager();
    ItemModel::Instance()->InitCfg();
    // A new player's first load grants the starting items (the mode's tickets and boosters among them).
    ItemAutoClaimModel::Instance()->InitCfg();
    ItemAutoClaimModel::Instance()->ClaimInitItem();
    LocaleConfigManager::Instance()->InitConfigs();
    TMatchModel::Instance()->Init();
    engine::Screen::SetResolution(1080, 1920);
    engine::Camera::SetScreenSize(1080, 1920);
    UIManager::Instance()->Init();
    Get<StorageTMatch>()->SetMainLevel(level);
    engine::GameObject::Create("Main")->AddComponent<TMatchTestMain>();
    auto fsm = engine::GameObject::Create("SceneFsm");
    engine::DontDestroyOnLoad(fsm);
    fsm->AddComponent<SceneFsm>();
    RunFrames(1);
    Framework::Main::Game()->ChangeState(StateLoading::Instance(), true, nullptr, false, std::any{});
    RunSeconds(0.25f);
    TMatchModel::Instance()->EnterMatchLobby();
    auto frame = [&] {
      const double start = halvory::testing::ThreadSeconds();
      RunFrames(1);
      lastFrameSeconds = halvory::testing::ThreadSeconds() - start;
      if (afterFrame) afterFrame();
    };
    TMatchPlayDriver driver(level, seed, frame, limits, replay, levelStep);
    TMatchRun run = driver.ChooseBoosts(boosts).Play();
    // The levels played after it in the same process, each from the lobby the last came back to.
    for (int32_t next : thenLevels) {
      if (!run.Passed()) break;
      Get<StorageTMatch>()->SetMainLevel(next);
      TMatchPlayDriver again(next, seed, frame, limits, replay, levelStep);
      run = again.ChooseBoosts(boosts).Play();
    }
    engine::Application::ResetForTests();
    return run;
  }
  // What a level of the ladder comes to: empty when a run of every seed ended cleanly and one of them won, else
  // each fault, the level named. When none of the `seeds` wins, further seeds are played, up to `most` in all,
  // until one does: a hard level may lose a streak of seeds it wins one in three of.
  std::string Verdict(int32_t level, uint32_t seeds, uint32_t most = 0) {
    std::string faults;
    bool won = false;
    uint32_t seed = 1;
    for (; seed <= std::max(seeds, most) && (seed <= seeds || !won); ++seed) {
      const TMatchRun run = PlayFromLobby(level, seed);
      if (!run.Passed()) faults += run.Describe() + "\n";
      won = won || run.end == BotEnd::Win;
    }
    if (!won) faults += fmt::format("level {}: no seed of the bot wins it ({} tried)\n", level, seed - 1);
    return faults;
  }
  // The folder in front of the assets: the drawn art, as the game stands it there.
  std::string overlay = HALVORY_ART_DIR;
  // The processor time the last frame of the level's play took, the bot's own choice left out.
  double lastFrameSeconds = 0.0;
  // The level-start boosts to switch on in the preparation window, and the test's own step in the level.
  std::vector<std::string> boosts;
  halvory::testing::TMatchLevelStep levelStep;
  std::vector<int32_t> thenLevels;
};

class TMatchPlaythroughTest : public TMatchLadderFixture, public ::testing::WithParamInterface<int> {};

// The short form plays a few levels; scripts/playthrough plays levels 1 to 30 with more seeds. A shipped level that
// no seed wins fails.
TEST_P(TMatchPlaythroughTest, EveryLevelIsWonBySomeSeedAndEachRunEndsWithinItsTimeWithTheLobbyTakingTapsAgain) {
  std::vector<int32_t> levels = kShortLevels;
  if (halvory::testing::PlaythroughLongForm()) {  // the wider sweep plays the whole ladder
    levels.clear();
    for (int32_t l = 1; l <= kLastLevel; ++l) levels.push_back(l);
  }
  // The hard levels are won by about one seed in three to six, but a run of ten losing seeds happens.
  const uint32_t seeds = halvory::testing::PlaythroughSeedCount(6);
  for (size_t i = static_cast<size_t>(GetParam()); i < levels.size(); i += kShards)
    EXPECT_EQ(Verdict(levels[i], seeds, 4 * seeds), "");
}

INSTANTIATE_TEST_SUITE_P(TMatchLadder, TMatchPlaythroughTest, ::testing::Range(0, kShards));

// A comparison tool, run by hand: every run of the ladder printed whole ("run: " lines: result, logic frames,
// taps), levels HALVORY_TMATCH_FROM to 30 with the seed count; HALVORY_TMATCH_WEEK=1 runs the week's challenge
// (the server clock given as synced). Two builds' outputs compared line by line tell whether play changed.
TEST_P(TMatchPlaythroughTest, DISABLED_PrintsEveryRunOfTheLadder) {
  const int32_t from = static_cast<int32_t>(halvory::testing::CountFromEnv("HALVORY_TMATCH_FROM", 1, kLastLevel));
  const uint32_t seeds = halvory::testing::PlaythroughSeedCount(20);
  const char* week = std::getenv("HALVORY_TMATCH_WEEK");
  if (week && std::string(week) == "1") WeeklyChallengeSystem::ServerClockSynced = [] { return true; };
  for (int32_t level = from + GetParam(); level <= kLastLevel; level += kShards)
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
      std::string d = PlayFromLobby(level, seed).Describe();
      for (char& ch : d) if (ch == '\n') ch = ' ';
      std::cout << "run: " << d << std::endl;
    }
  WeeklyChallengeSystem::ServerClockSynced = nullptr;
}

class TMatchPlayerBotTest : public TMatchLadderFixture {};

// The printed taps replay the run: the same taps at the same frames end it the same way.
TEST_F(TMatchPlayerBotTest, APrintedRunReplaysToTheSameEnd) {
  const TMatchRun run = PlayFromLobby(2, 7);
  ASSERT_TRUE(run.Passed()) << run.Describe();
  const std::string printed = run.Describe();
  EXPECT_NE(printed.find("level 2 seed 7:"), std::string::npos) << printed;
  const auto taps = halvory::testing::ParseTaps(printed.substr(printed.find("taps: ") + 6));
  EXPECT_EQ(taps, run.taps);
  const TMatchRun again = PlayFromLobby(2, 7, &taps);
  EXPECT_TRUE(again.Passed()) << again.Describe();
  EXPECT_EQ(again.end, run.end);
  EXPECT_EQ(again.logicFrames, run.logicFrames);
  EXPECT_EQ(again.taps, run.taps);
}

// The first level of a process lays the pile a later one lays from the same seed: level 4 played first and played
// after level 3, each reseeded as it enters, shows the same pile on its first frame of play.
TEST_F(TMatchPlayerBotTest, TheFirstLevelOfAProcessLaysTheSamePileAsALaterOne) {
  std::vector<std::vector<float>> piles;
  levelStep = [&](int64_t frame) {
    if (frame != 1) return false;
    piles.emplace_back();
    for (const auto& item : TMatchItemSystem::Instance()->Items()) {
      const auto at = item->Obj()->transform()->position();
      piles.back().insert(piles.back().end(), {static_cast<float>(item->Id()), at.x, at.y, at.z});
    }
    return false;
  };
  Framework::EventListener reseed([](Framework::BaseEvent&) { engine::Random::InitState(5); });
  bool listening = false;
  auto listen = [&] {  // on the bus of the run's own engine
    if (!listening) Framework::EventDispatcher::Instance()->AddEventListener(TMatch::TMatchEventName::ENTER, reseed);
    listening = true;
  };
  const TMatchRun first = PlayFromLobby(4, 1, nullptr, {}, listen);
  ASSERT_TRUE(first.Passed()) << first.Describe();
  thenLevels = {4};
  listening = false;
  const TMatchRun later = PlayFromLobby(3, 1, nullptr, {}, listen);
  ASSERT_TRUE(later.Passed()) << later.Describe();
  ASSERT_EQ(piles.size(), 3u);
  EXPECT_FALSE(piles[0].empty());
  EXPECT_TRUE(piles[2] == piles[0]) << "level 4 lays another pile after level 3 than first in the process";
}

// What the bot checks fails a run and says so: no result within the level's time, an error line nobody expects,
// and a replay whose taps run out before the level ends.
TEST_F(TMatchPlayerBotTest, ASoftLockAnUnexpectedErrorAndAShortReplayFailTheRun) {
  halvory::testing::TMatchBotLimits noTime;
  noTime.spareTime = -1000.0f;
  const TMatchRun late = PlayFromLobby(2, 7, nullptr, noTime);
  EXPECT_FALSE(late.Passed());
  EXPECT_NE(late.Describe().find("failed: no result within the level's"), std::string::npos) << late.Describe();

  int frames = 0;
  const TMatchRun noisy = PlayFromLobby(2, 7, nullptr, {}, [&frames] {
    if (++frames == 100) QuenlowSDK::DebugUtil::LogError("TMatchPlayerBotTest: a fault nobody expects");
  });
  EXPECT_FALSE(noisy.Passed());
  EXPECT_NE(noisy.failure.find("errors logged: TMatchPlayerBotTest: a fault nobody expects"), std::string::npos)
      << noisy.Describe();

  const TMatchRun run = PlayFromLobby(2, 7);
  ASSERT_TRUE(run.Passed()) << run.Describe();
  ASSERT_GE(run.taps.size(), 2u);
  const std::vector<BotTap> cut(run.taps.begin(), run.taps.end() - 2);
  const TMatchRun shorter = PlayFromLobby(2, 7, &cut);
  EXPECT_FALSE(shorter.Passed());
  EXPECT_NE(shorter.failure.find("ran out"), std::string::npos) << shorter.Describe();
}

// The control channel's dump of a level in play: the level takes taps, every item it lists lies in the scene as
// the kind it names, and a tap at a listed point puts that kind, alone, on the tray, as the next dump shows.
TEST_F(TMatchPlayerBotTest, TheControlDumpsItemPointsPickTheirKindOntoTheTray) {
  auto lines = [](const std::string& kind) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : halvory::ControlChannel::Dump()) {
      std::istringstream in(line);
      std::vector<std::string> words;
      for (std::string w; in >> w;) words.push_back(w);
      if (!words.empty() && words[0] == kind) out.push_back(words);
    }
    return out;
  };
  std::string faults;
  int32_t tapped = 0;
  std::vector<std::vector<std::string>> before, after;
  // The bot's hands are off the level's first hundred frames.
  levelStep = [&](int64_t frame) {
    if (frame == 60) {
      if (lines("triple").empty() || lines("triple")[0][1] != "quiet") faults += "the level in play is not quiet; ";
      before = lines("item");
      if (before.empty()) {
        faults += "no items listed; ";
        return true;
      }
      std::multiset<int32_t> inScene;
      for (const auto& item : TMatchItemSystem::Instance()->Items())
        if (item->OperState() == OperStateType::Scene) inScene.insert(item->Id());
      for (const auto& item : before)
        if (!inScene.count(std::stoi(item[1]))) faults += "an item of kind " + item[1] + " not in the scene; ";
      tapped = std::stoi(before[0][1]);
      engine::testing::Tap(engine::Vector2(std::stof(before[0][2]), std::stof(before[0][3])));
    }
    if (frame == 100) {
      after = lines("tray");
      if (after.empty() || std::find(after[0].begin() + 1, after[0].end(), std::to_string(tapped)) == after[0].end())
        faults += "the tapped kind " + std::to_string(tapped) + " is not on the tray; ";
      if (!after.empty() && after[0].size() != 2) faults += "the tray holds more than the tapped item; ";
    }
    return frame <= 100;
  };
  const TMatchRun run = PlayFromLobby(4, 1);
  EXPECT_EQ(faults, "");
  EXPECT_TRUE(run.Passed()) << run.Describe();
}

// The preparation window's two boosts switched on by taps: the level starts with both, each charged once and the
// clock's time added (two seconds into the level more is left than the layout's whole time).
TEST_F(TMatchPlayerBotTest, BoostsChosenByTapsInThePreparationWindowStartTheLevel) {
  const std::string props = "Root/Root1/Layout/InsideGroup/PropsGruop/";
  boosts = {props + "PropItem1", props + "PropItem2"};
  float startTime = 0.0f, layoutTime = 0.0f;
  int32_t lightning = -1, clock = -1;
  levelStep = [&](int64_t frame) {
    if (frame == 120) {  // both fire a second after the play starts
      const auto& data = TMatchSystem::LevelController->LevelData();
      startTime = data->LastTimes;
      layoutTime = static_cast<float>(data->layoutCfg->LevelTimes);
      auto* model = TMatchModel::Instance();  // the run's own model, made when the game starts
      lightning = ItemModel::Instance()->GetNum(model->OuterBoostLightingItemId);
      clock = ItemModel::Instance()->GetNum(model->OuterBoostClockItemId);
    }
    return false;
  };
  const TMatchRun run = PlayFromLobby(11, 1);
  EXPECT_TRUE(run.Passed()) << run.Describe();
  EXPECT_GT(startTime, layoutTime) << "the clock added no time";
  EXPECT_EQ(lightning, 0) << "the lightning was not charged";
  EXPECT_EQ(clock, 0) << "the clock was not charged";
}

// A level made unwinnable (one second for its layout) fails the ladder's verdict, naming the level, once the
// further seeds it tried have lost too.
TEST_F(TMatchPlayerBotTest, ALevelNoSeedWinsFailsTheLadderNamingIt) {
  overlay = dataDir + "/overlay";
  std::filesystem::copy(std::string(HALVORY_ART_DIR), overlay, std::filesystem::copy_options::recursive);
  auto layouts = nlohmann::json::parse(
      std::ifstream(std::string(HALVORY_ASSETS_DIR) + "/Configs/TMatch/TMatchConfig/tmatch_layout.json"));
  for (auto& row : layouts) row["LevelTimes"] = 1;
  tmatch_testing::WriteTable(overlay, "tmatch_layout", layouts.dump());
  const std::string verdict = Verdict(2, 1, 3);
  EXPECT_NE(verdict.find("level 2: no seed of the bot wins it (3 tried)"), std::string::npos) << verdict;
}

TEST(TMatchPlayerBotChoiceTest, ABoosterThenATripleThenTheKindMostOnTheTray) {
  auto pick = [](int32_t id, bool target = false, bool booster = false) {
    return TMatchPick{id, engine::Vector2(), target, booster};
  };
  struct Case {
    std::vector<int32_t> tray;
    std::vector<TMatchPick> pickable;
    int32_t chosen;  // 0: none
  } cases[] = {
      {{}, {}, 0},
      // Two on the tray: the third completes the triple, over a kind with one.
      {{101, 102, 102}, {pick(101), pick(102)}, 102},
      // A booster item leaves the tray alone: it goes first.
      {{102, 102}, {pick(102), pick(50022, false, true)}, 50022},
      // No pair: a kind on the tray, over one the level asks for.
      {{101, 104}, {pick(101), pick(102, true)}, 101},
      // Nothing of the tray in view: a kind the level asks for, then the kind with most in view.
      {{104}, {pick(101), pick(102, true)}, 102},
      {{}, {pick(101), pick(105), pick(105)}, 105},
  };
  for (const Case& c : cases) {
    TMatchPlayerBot bot(1);
    auto at = bot.Choose(c.tray, c.pickable);
    EXPECT_EQ(at ? c.pickable[*at].id : 0, c.chosen) << c.pickable.size();
  }
  // Ties are drawn from the seed, the same for the same seed.
  std::set<int32_t> seen;
  const std::vector<TMatchPick> tie = {pick(101), pick(102)};
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    TMatchPlayerBot a(seed), b(seed);
    const size_t first = *a.Choose({}, tie);
    EXPECT_EQ(first, *b.Choose({}, tie));
    seen.insert(tie[first].id);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{101, 102}));
}


// A level played from the lobby in German: no text the lobby, the level or its windows show is a raw key.
TEST_F(TMatchPlayerBotTest, NoTextShownInGermanIsARawKey) {
  halvory::testing::RawKeyWatch watch;
  const TMatchRun run = PlayFromLobby(1, 1, nullptr, {}, [&] {
    auto* texts = LocalizationManager::Instance();
    if (texts->current_locale != "de") {
      texts->current_locale = "de";
      LocaleConfigManager::Instance()->InitConfigs();
    }
    watch.Look();
  });
  EXPECT_TRUE(run.Passed()) << run.Describe();
  EXPECT_TRUE(watch.raw.empty()) << halvory::testing::Describe(watch.raw);
  if (!watch.english.empty()) std::cout << "English texts shown in German:\n" << halvory::testing::Describe(watch.english);
}

// The long soak, run by scripts/playthrough and not by the suite: round after round, seeds 1 to 3 in turn, the
// match-3 ladder with the home between levels and then triple-match levels 1 to 30 from the lobby, the client
// pointed at the game test server and logged in there. The first round warms up; the steady state that follows
// plays every seed and at least HALVORY_SOAK_MINUTES (default 30) of game time. Over it the memory held grows by
// less than 32 MiB and no logic frame costs more than the 33 ms budget (processor time of the
// game's thread, so a loaded machine does not count against it); every run ends cleanly, with no error line
// beside those the game writes in normal play.
class SoakTest : public TMatchLadderFixture {
 protected:
  void SetUp() override {
    TMatchLadderFixture::SetUp();
    server = std::make_unique<engine::testing::GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    pair = server->AddPlayer("soak");
  }
  void TearDown() override {
    halvory::testing::BotWatch::afterSaveOpens = nullptr;
    halvory::testing::BotWatch::afterFrame = nullptr;
    server.reset();
    TMatchLadderFixture::TearDown();
  }
  // Each fresh engine of a run is pointed at the server with the player's token.
  void Online() {
    engine::testing::ConnectApiTo(server->Url(), server->secret());
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"],
                                                                   pair["tokenExpire"].get<uint64_t>());
  }
  static size_t ResidentBytes() {
    std::ifstream in("/proc/self/statm");
    size_t pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  }
  // A frame of the steady state, timed: the slowest kept, those over the budget counted.
  void Frame(double seconds) {
    if (!steady) return;
    slowest = std::max(slowest, seconds);
    if (seconds > 0.033) ++overBudget;
  }

  std::unique_ptr<engine::testing::GameServer> server;
  nlohmann::json pair;
  bool steady = false;
  double slowest = 0.0;
  int64_t overBudget = 0;
};

TEST_F(SoakTest, DISABLED_BothLaddersOnlineForHalfAnHourHoldMemoryFlatAndEveryFrameInBudget) {
  using halvory::testing::BotWatch;
  const double minutes = static_cast<double>(halvory::testing::CountFromEnv("HALVORY_SOAK_MINUTES", 30, 24 * 60));
  // The first frames after a scene loads build it; the steady state is the play that follows.
  constexpr int64_t kLoadFrames = 30;
  int64_t frameInRun = 0;
  BotWatch::afterSaveOpens = [&] {
    Online();
    frameInRun = 0;
  };
  BotWatch::afterFrame = [&] {
    if (++frameInRun > kLoadFrames) Frame(BotWatch::lastFrameSeconds);
  };
  double played = 0.0;  // seconds of game time in the steady state
  size_t steadyBytes = 0;
  std::string faults;
  for (int round = 0; (round < 4 || played < minutes * 60.0) && faults.empty(); ++round) {
    const uint32_t seed = 1u + static_cast<uint32_t>(round % 3);
    // The triple-match runs leave the data folder without its store's folder.
    std::filesystem::create_directories(dataDir + "/persistent");
    const halvory::testing::LadderRun ladder = halvory::testing::PlayLadderWithHome(seed, SIZE_MAX);
    if (!ladder.Passed()) faults += ladder.Describe() + "\n";
    for (const halvory::testing::BotRun& level : ladder.levels)
      played += static_cast<double>(level.logicFrames) / MatchGame::ConstData::LogicFramePerSecond;
    for (int32_t level = 1; level <= kLastLevel && faults.empty(); ++level) {
      frameInRun = 0;
      bool connected = false;
      const TMatchRun run = PlayFromLobby(level, seed, nullptr, {}, [&] {
        if (!connected) Online();
        connected = true;
        if (++frameInRun > kLoadFrames) Frame(lastFrameSeconds);
      });
      if (!run.Passed()) faults += run.Describe() + "\n";
      played += static_cast<double>(run.logicFrames) / 60.0;
    }
    if (round == 0) {
      steadyBytes = ResidentBytes();
      steady = true;
      played = 0.0;
    }
    std::printf("soak: round %d (seed %u) done, %.1f minutes of game time, %.1f MiB held\n", round + 1, seed,
                played / 60.0, static_cast<double>(ResidentBytes()) / (1 << 20));
    std::fflush(stdout);
  }
  EXPECT_EQ(faults, "");
  EXPECT_GE(played, minutes * 60.0);
  const size_t endBytes = ResidentBytes();
  EXPECT_LT(endBytes, steadyBytes + (size_t{32} << 20))
      << "held " << (steadyBytes >> 20) << " MiB in the steady state and " << (endBytes >> 20) << " MiB at the end";
  EXPECT_EQ(overBudget, 0) << "the slowest frame took " << slowest * 1000.0 << " ms";
  std::map<std::string, int> requests;
  for (const auto& r : server->Requests()) requests[r["name"].is_string() ? r["name"].get<std::string>() : r["path"].get<std::string>()]++;
  std::string seen;
  for (const auto& [name, count] : requests) seen += fmt::format(" {} {}", name, count);
  EXPECT_GT(requests["CLogin"] + requests["CSendEvents"] + requests["CUpdateProfile"], 0) << "requests:" << seen;
  std::printf("soak: %.1f minutes of game time in the steady state; %zu MiB held at its start, %zu MiB at the end; "
              "the slowest frame %.1f ms; requests:%s\n",
              played / 60.0, steadyBytes >> 20, endBytes >> 20, slowest * 1000.0, seen.c_str());
}

}  // namespace
