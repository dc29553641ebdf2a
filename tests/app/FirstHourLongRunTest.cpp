// The first hour's long form over the built game: past the first levels the player keeps winning and spends the
// stars on the first room's nodes and chests through the room's list, its bubbles, purchase panel and choice
// row, every tap chosen from the screen's objects. Runs only when HALVORY_E2E_LONG=1 asks for it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <vector>
#include <string>

#include <fmt/format.h>

#include "support/FirstHourPlayer.h"
#include "support/GameProcess.h"
#include "support/GameServer.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::GameProcess;
using engine::testing::ScreenObject;
using halvory::testing::firsthour::Home;
using halvory::testing::firsthour::Number;
using halvory::testing::firsthour::Player;

std::string Shown(GameProcess& game) {
  auto s = game.Dump();
  std::string out;
  if (!s) return out;
  for (const ScreenObject& o : s->objects) {
    if (o.kind != "text" && o.top && o.on)
      out += fmt::format("  {} {:.0f},{:.0f} {}\n", o.kind, o.cx(), o.cy(), o.path);
    else if (o.kind == "text" && o.rect[2] > 0 && o.rect[0] < 750)
      out += "  text " + o.path + " " + o.text + "\n";
  }
  return out;
}

class FirstHourLongRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("HALVORY_E2E_LONG") == nullptr || std::string(std::getenv("HALVORY_E2E_LONG")) != "1")
      GTEST_SKIP() << "the long form runs with HALVORY_E2E_LONG=1";
    dataDir = (fs::temp_directory_path() / ("halvory-long-" + std::to_string(::getpid()))).string();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dataDir.empty()) fs::remove_all(dataDir, ec);
  }
  std::string dataDir;
};

// The windows a finished room, its chest and the next room bring up, each moved on by its button.
constexpr const char* kMoveOn[] = {
    // A reward's "tap to continue" (a chest's, a mission's, a grant's).
    "(Clone)/Root/TapButton",
    "(Clone)/Root/TapGroup",
    // Out of moves: five more for diamonds.
    "UIMatchContinue (Clone)/Root/MiddleGroup/ButtonBuy",
    "UINewArea (Clone)/Root/MiddleGroup/ButtonUnlock",
};

struct Decorator {
  GameProcess& game;
  Player& player;
  std::mt19937 draw{5};
  int32_t bought = 0, chests = 0;
  std::set<std::string> refused;  // list entries whose buy placed nothing
  std::string log;

  bool Tap(const ScreenObject& o, int frames = 60) {
    log += "tap " + o.path.substr(o.path.find("UIWindowRoot/") == std::string::npos ? 0 : o.path.find("UIWindowRoot/") + 13) + "\n";
    game.Tap(o.cx(), o.cy());
    return game.Frames(frames);
  }

  // Moves on a window the player does not handle: a reward's, a new room's, or a pop-up offer closed.
  bool MoveOn(const engine::testing::Screen& s) {
    for (const char* suffix : kMoveOn)
      if (const ScreenObject* b = s.Button(suffix)) return Tap(*b);
    for (const char* popup : {"UIRVShop (Clone)/Root/ButtonClose"})
      if (const ScreenObject* b = s.Button(popup)) return Tap(*b);
    return false;
  }
  // One step of play with the windows above handled; false when the game is gone.
  bool Step() {
    auto s = game.Dump();
    if (!s) return false;
    return MoveOn(*s) || player.Step() != Player::Did::Lost;
  }

  // At home: buys every node the stars pay for from the room's list, opens its chests; false when stuck.
  bool Spend() {
    for (int round = 0; round < 40; ++round) {
      auto home = player.SettledHome();
      if (!home) return true;  // something else is up: the player handles it
      auto s = game.Dump();
      if (!s) return false;
      const ScreenObject* area = s->Button("BottomButtonGroup/ButtonArea/Root");
      if (!area || !Tap(*area)) return false;
      s = game.Dump();
      if (!s) return false;
      const int32_t stars = Number(home->stars).value_or(0);
      // An unlocked chest first, then a node the stars pay for.
      const ScreenObject* pick = nullptr;
      for (const char* end : {"/ButtonOpen", "/ButtonBuy"})
        for (const ScreenObject& o : s->objects) {
          const std::string e = end;
          if (pick || o.kind == "text" || !o.top || !o.on || o.path.find("/ArtItem") == std::string::npos ||
              o.path.size() < e.size() || o.path.compare(o.path.size() - e.size(), e.size(), e) != 0)
            continue;
          const ScreenObject* price = s->Text(o.path.substr(o.path.find("UIRoomDecor")) + "/TextMoney");
          // A chest's number is the keys it still waits for; a node's its price in stars.
          if (refused.count(o.path)) continue;
          if (e == "/ButtonOpen" ? !price : price && Number(price->text) && *Number(price->text) <= stars) pick = &o;
        }
      if (pick && pick->path.find("/ButtonOpen") != std::string::npos) ++chests;
      if (!pick) {
        const ScreenObject* close = s->Button("UIRoomDecor (Clone)/Root/BgPopupCommonBig/ButtonClose");
        return close && Tap(*close);
      }
      const bool node = pick->path.find("/ButtonBuy") != std::string::npos;
      const std::string picked = pick->path;
      if (!Tap(*pick, 90)) return false;
      if (node) {
        // The camera moves to the node before its choices take taps; a story may play first, and a node
        // of one look is placed without any.
        std::vector<const ScreenObject*> choices;
        bool placed = false;
        for (int i = 0; i < 30 && choices.empty() && !placed; ++i) {
          s = game.Dump();
          if (!s) return false;
          for (const ScreenObject& o : s->objects)
            if (o.kind != "text" && o.top && o.on && o.path.find("FurnituresLayout/FurnitureItem") != std::string::npos)
              choices.push_back(&o);
          if (!choices.empty()) break;
          // Short of stars for the node the list points at: its message box sends the player to a level.
          if (const ScreenObject* play = s->Button("UIMsgBoxWithTexture (Clone)/Root/ConfirmButton"))
            return Tap(*play);
          // The list may point at the node's bubble in the room, whose panel buys it.
          const ScreenObject* next = s->Button("BuyGroup/BuyButton");
          for (const ScreenObject& o : s->objects)
            if (!next && o.kind != "text" && o.top && o.on && o.path.find("/FurniturePointButton_") != std::string::npos)
              next = &o;
          if (next) {
            if (!Tap(*next, 60)) return false;
            continue;
          }
          placed = s->Button("BottomButtonGroup/ButtonLevel/Root");
          if (!placed && player.Step() == Player::Did::Lost) return false;
        }
        if (placed) {
          auto after = player.SettledHome();
          if (after && after->room == home->room) refused.insert(picked);
        }
        if (!placed) {
          if (choices.empty()) return false;
          if (!Tap(*choices[draw() % choices.size()], 30)) return false;
          s = game.Dump();
          const ScreenObject* sure = s ? s->Button("SureSelectButton/SureSelectButton") : nullptr;
          if (!sure || !Tap(*sure, 90)) return false;
        }
        ++bought;
      }
      // Stories, rewards and a new room's windows until home stands still again.
      for (int i = 0; i < 60; ++i) {
        auto now = game.Dump();
        if (!now) return false;
        if (now->Button("BottomButtonGroup/ButtonLevel/Root") && player.SettledHome()) break;
        if (!MoveOn(*now) && player.Step() == Player::Did::Lost) return false;
      }
    }
    return true;
  }
};

TEST_F(FirstHourLongRunTest, PastTheFirstLevelsTheStarsBuyTheFirstRoomsNodesAndOpenItsChests) {
  engine::testing::GameServer::Options options;
  options.resDir = HALVORY_RES_DIR;
  engine::testing::GameServer server(options);
  HALVORY_REQUIRE_GAME_SERVER(server);
  GameProcess game(HALVORY_BINARY, dataDir, {},
                   {"HALVORY_API_SERVER_URL=" + server.Url(), "HALVORY_API_SERVER_SECRET=" + server.secret(),
                    "HALVORY_RES_SERVER_URL=" + server.Url() + "/res/"});
  ASSERT_EQ(game.error(), "");
  Player player(game, 1);
  Decorator decorator{game, player};
  player.lastLevel = 10;
  std::optional<Home> first;
  player.onHome = [&] {
    if (!first) first = player.SettledHome();
    return decorator.Spend();
  };
  bool done = false;
  for (int i = 0; i < 20000 && !done; ++i) {
    if (!decorator.Step()) break;
    done = player.seenHome && player.seenHome->level > player.lastLevel;
  }
  ASSERT_TRUE(done) << decorator.log << Shown(game);
  auto home = player.SettledHome();
  ASSERT_TRUE(first && home) << Shown(game);
  // Every node bought shows in the room's progress, each chest opened once its keys were in.
  EXPECT_GE(decorator.bought, 3) << decorator.log;
  EXPECT_GE(decorator.chests, 1) << decorator.log;
  EXPECT_GE(Number(home->room).value_or(0), Number(first->room).value_or(0) + decorator.bought - 1)
      << first->Describe() << "\n" << home->Describe();
  EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
