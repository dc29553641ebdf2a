// The first hour's long form over the built game: past the first levels the player keeps winning and spends the
// stars on the first room's nodes and chests through the room's list, its bubbles, purchase panel and choice
// row, every tap chosen from the screen's objects; on the first level it cannot win it pays for continues while
// the diamonds last, closes the shop, gives up and tries again; it finishes the room within about twenty wins
// and enters the next, online from the test server's bundles and offline from the shipped resources. Started
// again on the way and at the end, the game draws every item bought, as it was chosen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>
#include <string>

#include <fmt/format.h>

#include "support/FirstHourDecorator.h"
#include "support/FirstHourPlayer.h"
#include "support/GameProcess.h"
#include "support/GameServer.h"

namespace {

using engine::testing::GameProcess;
using engine::testing::ScreenObject;
using halvory::testing::firsthour::Decorator;
using halvory::testing::firsthour::Home;
using halvory::testing::firsthour::Number;
using halvory::testing::firsthour::Player;
using halvory::testing::firsthour::Shown;

class FirstHourLongRunTest : public halvory::testing::firsthour::GameRunTest {};

// The nodes of the first room a player buys with stars: all but the chest's (10104), an event item's (10105)
// and an activity's (10107). The first comes with the guide, and two come along with it.
const std::set<int32_t> kFirstRoomNodes = {10101, 10102, 10103, 10106, 10108, 10109, 10110,
                                           10111, 10112, 10113, 10114};

// Steps until home shows the level after the player's last one; false when the steps run out or the game is gone.
bool PlayOn(Decorator& decorator, Player& player, int steps = 20000) {
  for (int i = 0; i < steps; ++i) {
    if (!decorator.Step()) return false;
    if (player.seenHome && player.seenHome->level > player.lastLevel) return decorator.Settle();
  }
  return false;
}

// The game, its player and the player's way home, on a data folder; started again, they take over what the
// last ones bought.
struct Run {
  GameProcess game;
  Player player;
  Decorator decorator{game, player};
  Run(const std::string& dataDir, const std::vector<std::string>& env, uint32_t seed)
      : game(HALVORY_BINARY, dataDir, {}, env), player(game, seed) {
    player.specialSize = 104;
    player.onHome = [this] { return decorator.Spend(); };
  }
};

// The long path from a fresh data folder; `server` is the game test server it plays against (`env` points the
// game at it), or none offline. The game is started again twice, on the way and once the room is finished, and
// home then draws every item bought.
void PlayTheFirstRoomsOut(const std::string& dataDir, const std::vector<std::string>& env,
                          engine::testing::GameServer* server) {
  // HALVORY_E2E_SEED draws the player's picks among equal groups (1).
  const auto seed = static_cast<uint32_t>(halvory::testing::CountFromEnv("HALVORY_E2E_SEED", 1, 1u << 31));
  auto run = std::make_unique<Run>(dataDir, env, seed);
  ASSERT_EQ(run->game.error(), "");
  std::optional<Home> first;
  run->decorator.nextRoom = false;
  run->player.lastLevel = 14;
  run->player.onHome = [&] {
    if (!first) first = run->player.SettledHome();
    return run->decorator.Spend();
  };
  ASSERT_TRUE(PlayOn(run->decorator, run->player)) << run->decorator.log << Shown(run->game);
  auto home = run->player.SettledHome();
  ASSERT_TRUE(first && home) << Shown(run->game);
  // Every node bought shows in the room's progress, but the one beside it (the side table), each chest opened
  // once its keys were in.
  EXPECT_GE(run->decorator.bought, 3) << run->decorator.log;
  EXPECT_GE(run->decorator.chests, 1) << run->decorator.log;
  EXPECT_GE(Number(home->room).value_or(0), Number(first->room).value_or(0) + run->decorator.bought - 1)
      << first->Describe() << "\n" << home->Describe() << "\n" << run->decorator.log;

  // On past level 14: a node of several prices sells from its own bubble; the room comes to its last node.
  run->player.lastLevel = 17;
  ASSERT_TRUE(PlayOn(run->decorator, run->player)) << run->decorator.log << Shown(run->game);
  home = run->player.SettledHome();
  ASSERT_TRUE(home) << Shown(run->game);
  EXPECT_GE(Number(home->room).value_or(0), 9) << run->decorator.log;
  // Nothing was bought in a shop the player closed.
  if (server) { EXPECT_EQ(server->Op({{"op", "payments"}})["payments"].size(), 0u); }

  // Started again: the items bought so far are drawn.
  const auto restart = [&](bool enterLayers, std::map<int32_t, Decorator::Bought> nodes) {
    const int32_t wins = run->player.wins;
    EXPECT_EQ(run->game.Quit(), 0);
    run.reset();
    run = std::make_unique<Run>(dataDir, env, seed + 1);
    ASSERT_EQ(run->game.error(), "");
    run->decorator.nodes = nodes;
    run->decorator.nextRoom = false;
    run->player.wins = wins;
    run->player.lastLevel = 0;
    EXPECT_EQ(run->decorator.CheckBoughtDrawn(enterLayers), "") << run->decorator.log << Shown(run->game);
  };
  run->decorator.TakeInTheRoom();
  restart(true, run->decorator.nodes);
  if (::testing::Test::HasFatalFailure()) return;

  // On until the room is finished, within about twenty wins (a star each), every node a star buys bought by
  // taps and drawn where it was bought.
  run->player.lastLevel = 30;
  run->player.onHome = [&] {
    const bool spent = run->decorator.Spend();
    if (auto h = run->player.SettledHome(); h && h->room == "finished") run->player.lastLevel = 0;
    return spent;
  };
  ASSERT_TRUE(PlayOn(run->decorator, run->player)) << run->decorator.log << Shown(run->game);
  EXPECT_EQ(run->player.SettledHome().value_or(Home{}).room, "finished") << run->decorator.log;
  EXPECT_LE(run->player.wins, 20) << run->decorator.log;
  run->decorator.TakeInTheRoom();
  for (const std::string& fault : run->decorator.faults) ADD_FAILURE() << fault << "\n" << run->decorator.log;
  const auto firstRoom = run->decorator.nodes;
  std::set<int32_t> owned;
  for (const auto& [id, bought] : firstRoom) owned.insert(id);
  EXPECT_EQ(owned, kFirstRoomNodes) << run->decorator.log;

  // Then the home screen's room button offers the next room, whose window unlocks it; its bundles come from
  // the server's resource folder online, and home shows the new room.
  GameProcess* game = &run->game;
  const auto areaName = [&]() -> std::string {
    auto now = game->Dump();
    const ScreenObject* name = now ? now->Text("BottomButtonGroup/ButtonArea/Root/TextArea") : nullptr;
    return name ? name->text : "";
  };
  run->player.lastLevel = 30;
  run->decorator.nextRoom = true;
  run->player.onHome = [&] { return run->decorator.Spend(); };
  bool entered = false;
  for (int i = 0; i < 8000 && !entered; ++i) {
    if (!run->decorator.Step()) break;
    if (i % 20 == 0 && run->player.SettledHome()) entered = areaName() == "Room 2";
  }
  ASSERT_TRUE(entered) << run->decorator.log << Shown(*game);
  EXPECT_EQ(run->decorator.nextRooms, 1) << run->decorator.log;
  home = run->player.SettledHome();
  ASSERT_TRUE(home) << Shown(*game);
  EXPECT_NE(home->room, "finished") << "home shows the new room's own progress";
  if (server) {
    std::set<std::string> fetched;
    for (const auto& r : server->Requests())
      if (r["path"].is_string()) fetched.insert(r["path"].get<std::string>());
    for (const char* bundle : {"/res/android/v1_0_0/roomres/prefabs/room/room201.ab",
                               "/res/android/v1_0_0/roomres/configs/room/room201.ab"})
      EXPECT_TRUE(fetched.count(bundle)) << bundle;
  }

  // Started again, home shows the new room; the first, entered again from the room list, draws every item
  // bought there.
  restart(false, firstRoom);
  EXPECT_EQ(run->game.Quit(), 0);
}

TEST_F(FirstHourLongRunTest, PastTheFirstLevelsTheStarsFinishTheFirstRoomAndTheNextIsFetchedAndEntered) {
  engine::testing::GameServer::Options options;
  options.resDir = HALVORY_RES_DIR;
  engine::testing::GameServer server(options);
  HALVORY_REQUIRE_GAME_SERVER(server);
  PlayTheFirstRoomsOut(dataDir, ServerEnv(server, true), &server);
}

TEST_F(FirstHourLongRunTest, OfflineTheStarsFinishTheFirstRoomAndTheNextIsEntered) {
  PlayTheFirstRoomsOut(dataDir, {}, nullptr);
}

}  // namespace
