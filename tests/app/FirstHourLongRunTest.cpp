// The first hour's long form over the built game: past the first levels the player keeps winning and spends the
// stars on the first room's nodes and chests through the room's list, its bubbles, purchase panel and choice
// row, every tap chosen from the screen's objects; on the first level it cannot win it pays for continues while
// the diamonds last, closes the shop, gives up and tries again; then it finishes the room and enters the next,
// online from the test server's bundles and offline from the shipped resources. Runs only when
// HALVORY_E2E_LONG=1 asks for it.
#include <gtest/gtest.h>

#include <cstdlib>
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

using engine::testing::GameProcess;
using engine::testing::ScreenObject;
using halvory::testing::firsthour::Home;
using halvory::testing::firsthour::Number;
using halvory::testing::firsthour::Player;
using halvory::testing::firsthour::Shown;

class FirstHourLongRunTest : public halvory::testing::firsthour::GameRunTest {
 protected:
  void SetUp() override {
    if (std::getenv("HALVORY_E2E_LONG") == nullptr || std::string(std::getenv("HALVORY_E2E_LONG")) != "1")
      GTEST_SKIP() << "the long form runs with HALVORY_E2E_LONG=1";
    GameRunTest::SetUp();
  }
};

// The windows a finished room, its chest and the next room bring up, each moved on by its button.
constexpr const char* kMoveOn[] = {
    // A reward's "tap to continue" (a chest's, a mission's, a grant's).
    "(Clone)/Root/TapButton",
    "(Clone)/Root/TapGroup",
    // The next room: unlocked, its resources fetched, then entered.
    "UINewArea (Clone)/Root/MiddleGroup/ButtonUnlock",
    "UIDownLoading (Clone)/Root/Middle/DownLoadButton",
    "UIDownLoadFinish (Clone)/Root/ButtonOk",
};

struct Decorator {
  GameProcess& game;
  Player& player;
  std::mt19937 draw{5};
  int32_t bought = 0, chests = 0, layers = 0, nextRooms = 0, videos = 0, continues = 0, retries = 0, shopsClosed = 0, boosters = 0;
  bool shortOfDiamonds = false;  // the shop came up for a continue: the level is given up
  std::set<std::string> refused{};  // list entries whose buy placed nothing
  std::string log{};

  bool Tap(const ScreenObject& o, int frames = 60) {
    log += "tap " + o.path.substr(o.path.find("UIWindowRoot/") == std::string::npos ? 0 : o.path.find("UIWindowRoot/") + 13) + "\n";
    game.Tap(o.cx(), o.cy());
    return game.Frames(frames);
  }
  // The first top button of `window` whose path ends with one of `ends`.
  static const ScreenObject* ButtonOf(const engine::testing::Screen& s, const std::string& window,
                                      std::initializer_list<const char*> ends) {
    for (const char* end : ends)
      if (const ScreenObject* b = s.Button(window + " (Clone)/" + end)) return b;
    return nullptr;
  }

  // Moves on a window the player does not handle: a reward's, a new room's, a lost level's, or a shop or offer
  // the player does not buy from.
  bool MoveOn(const engine::testing::Screen& s) {
    // Lost: the boosters the player holds go along on the next try.
    for (const char* booster : {"ButtonRocker", "ButtonBomb", "ButtonCube"}) {
      const std::string at = fmt::format("UIMatchDefeat (Clone)/Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/{}", booster);
      const ScreenObject* count = s.Text(at + "/CountGroup/Text");
      if (const ScreenObject* b = s.Button(at); b && count && Number(count->text).value_or(0) > 0) {
        ++boosters;
        return Tap(*b, 20);
      }
    }
    for (const char* suffix : kMoveOn)
      if (const ScreenObject* b = s.Button(suffix)) return Tap(*b);
    // Out of moves: five more for diamonds. Short of them the shop opens, which the player closes, and then
    // gives the level up (the window's close first points at the missing targets, then offers a video, then
    // gives up) and tries again on a life.
    if (const ScreenObject* close = ButtonOf(s, "UIMatchContinue", {"Root/UIBgNormal/ButtonClose", "Root/UIBgHard/ButtonClose",
                                                                    "Root/UIBgSuperHard/ButtonClose"})) {
      const ScreenObject* buy = s.Button("UIMatchContinue (Clone)/Root/MiddleGroup/ButtonBuy");
      if (buy && !shortOfDiamonds) {
        ++continues;
        return Tap(*buy);
      }
      return Tap(*close);
    }
    if (const ScreenObject* retry = s.Button("UIMatchDefeat (Clone)/Root/MiddleGroup/ButtonTryAgain")) {
      shortOfDiamonds = false;
      ++retries;
      return Tap(*retry);
    }
    // Out of lives: a life for a video watched to its end on the desktop ad network, or refilled while the
    // diamonds pay, else the window is closed.
    if (const ScreenObject* free = s.Button("UIMoreLives (Clone)/Root1/MiddleGroup/ButtonFree")) {
      ++videos;
      return Tap(*free) && game.Frames(60 * 17);
    }
    for (const char* root : {"Root1", "Root2"}) {
      const std::string at = fmt::format("UIMoreLives (Clone)/{}/MiddleGroup/ButtonRefill", root);
      const ScreenObject* refill = s.Button(at);
      const ScreenObject* price = s.Text(at + "/TextCount");
      const ScreenObject* purse = s.Text("UIMoreLives (Clone)/CurrencyBarDiamondGroup/Text");
      if (refill && price && purse && Number(purse->text).value_or(0) >= Number(price->text).value_or(1 << 30))
        return Tap(*refill);
    }
    for (const char* popup : {"UIShop (Clone)/Root/ButtonClose", "UIRVShop (Clone)/Root/ButtonClose",
                              "UIRateUs (Clone)/Root/CloseButton", "UILikeUs (Clone)/Root/LaterButton",
                              "UIMoreLives (Clone)/Root1/BgPopupCommonBig/ButtonClose",
                              "UIMoreLives (Clone)/Root2/BgPopupCommonMedium/ButtonClose"})
      if (const ScreenObject* b = s.Button(popup)) {
        // The shop over a level came for a continue the diamonds do not pay.
        if (std::string(popup).rfind("UIShop", 0) == 0) {
          ++shopsClosed;
          shortOfDiamonds = s.Text("TopGroup/MovesGroup/Text") != nullptr;
        }
        return Tap(*b);
      }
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
      log += "home " + home->Describe() + "\n";
      auto s = game.Dump();
      if (!s) return false;
      const ScreenObject* area = s->Button("BottomButtonGroup/ButtonArea/Root");
      // A finished room's button offers the next room: unlocked, fetched and entered through its windows.
      if (const ScreenObject* next = area ? nullptr : s->Button("BottomButtonGroup/ButtonArea/RootUnlock")) {
        ++nextRooms;
        return Tap(*next) && Settle();
      }
      if (!area || !Tap(*area)) return false;
      s = game.Dump();
      if (!s) return false;
      // A finished room's button offers the next room instead of the list.
      if (s->Text("UINewArea (Clone)/Root/MiddleGroup/NameGroup/TextName")) {
        if (!Settle()) return false;
        continue;
      }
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
          // A chest's number is the keys it still waits for; a node's its price in stars, and an owned host's
          // button, the way into its layer, has no number.
          if (refused.count(o.path)) continue;
          if (e == "/ButtonOpen" ? !price : price && (!Number(price->text) || *Number(price->text) <= stars)) pick = &o;
        }
      if (pick && pick->path.find("/ButtonOpen") != std::string::npos) ++chests;
      std::optional<engine::testing::Screen> atHome;
      if (!pick) {
        const ScreenObject* close = s->Button("UIRoomDecor (Clone)/Root/BgPopupCommonBig/ButtonClose");
        if (!close || !Tap(*close)) return false;
        atHome = game.Dump();
        if (!atHome) return false;
        // Inside a host's layer with nothing left there: back to the room, whose list goes on.
        if (const ScreenObject* leave = atHome->Button("UIMainGroup (Clone)/Root/EnterGroup/PlaceBg")) {
          ++layers;
          if (!Tap(*leave, 90)) return false;
          continue;
        }
        // A node of several prices is sold by its own bubble in the room, not by the list.
        for (const ScreenObject& o : atHome->objects)
          if (!pick && o.kind != "text" && o.top && o.on && o.path.find("/FurniturePointButton_") != std::string::npos &&
              !refused.count(o.path))
            pick = &o;
        if (!pick) return true;
      }
      const bool node = pick->path.find("/ButtonBuy") != std::string::npos ||
                        pick->path.find("/FurniturePointButton_") != std::string::npos;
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
      if (!Settle()) return false;
    }
    return true;
  }
  // Stories, rewards and a new room's windows until home stands still again.
  bool Settle() {
    for (int i = 0; i < 120; ++i) {
      auto now = game.Dump();
      if (!now) return false;
      if (now->Button("BottomButtonGroup/ButtonLevel/Root") && player.SettledHome()) return true;
      if (!MoveOn(*now) && player.Step() == Player::Did::Lost) return false;
    }
    return true;
  }
};

// The long path over a game already started; `server` is the game test server it plays against, or none
// offline.
void PlayTheFirstRoomsOut(GameProcess& game, engine::testing::GameServer* server) {
  // HALVORY_E2E_SEED draws the player's picks among equal groups (1).
  const auto seed = static_cast<uint32_t>(halvory::testing::CountFromEnv("HALVORY_E2E_SEED", 1, 1u << 31));
  Player player(game, seed);
  Decorator decorator{game, player};
  player.lastLevel = 14;
  player.specialSize = 104;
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
  ASSERT_TRUE(decorator.Settle()) << Shown(game);
  auto home = player.SettledHome();
  ASSERT_TRUE(first && home) << Shown(game);
  // Every node bought shows in the room's progress, each chest opened once its keys were in.
  EXPECT_GE(decorator.bought, 3) << decorator.log;
  EXPECT_GE(decorator.chests, 1) << decorator.log;
  EXPECT_GE(Number(home->room).value_or(0), Number(first->room).value_or(0) + decorator.bought - 1)
      << first->Describe() << "\n" << home->Describe();

  // On past level 14: the list's owned host opens its layer, whose node the list then sells, and a node of
  // several prices sells from its own bubble; the room comes to its last node.
  player.lastLevel = 17;
  done = false;
  for (int i = 0; i < 20000 && !done; ++i) {
    if (!decorator.Step()) break;
    done = player.seenHome && player.seenHome->level > player.lastLevel;
  }
  ASSERT_TRUE(done) << decorator.log << Shown(game);
  ASSERT_TRUE(decorator.Settle()) << Shown(game);
  home = player.SettledHome();
  ASSERT_TRUE(home) << Shown(game);
  EXPECT_GE(decorator.layers, 1) << decorator.log;
  EXPECT_EQ(home->room, "9/10") << decorator.log;
  // Nothing was bought in a shop the player closed.
  if (server) EXPECT_EQ(server->Op({{"op", "payments"}})["payments"].size(), 0u);

  // On until the room is finished: its chest, then the home screen's room button offers the next room, whose
  // window unlocks it; its bundles come from the server's resource folder and home shows the new room.
  const auto areaName = [&]() -> std::string {
    auto now = game.Dump();
    const ScreenObject* name = now ? now->Text("BottomButtonGroup/ButtonArea/Root/TextArea") : nullptr;
    return name ? name->text : "";
  };
  const std::string firstRoom = areaName();
  player.lastLevel = 30;
  bool entered = false;
  for (int i = 0; i < 8000 && !entered; ++i) {
    if (!decorator.Step()) break;
    if (i % 20 == 0 && player.SettledHome()) entered = areaName() != firstRoom && !areaName().empty();
  }
  ASSERT_TRUE(entered) << decorator.log << Shown(game);
  EXPECT_EQ(decorator.nextRooms, 1) << decorator.log;
  EXPECT_EQ(areaName(), "Room 2");
  home = player.SettledHome();
  ASSERT_TRUE(home) << Shown(game);
  EXPECT_NE(home->room, "finished") << "home shows the new room's own progress";
  if (!server) return;
  std::set<std::string> fetched;
  for (const auto& r : server->Requests())
    if (r["path"].is_string()) fetched.insert(r["path"].get<std::string>());
  for (const char* bundle : {"/res/android/v1_0_0/roomres/prefabs/room/room201.ab",
                             "/res/android/v1_0_0/roomres/configs/room/room201.ab"})
    EXPECT_TRUE(fetched.count(bundle)) << bundle;
}

TEST_F(FirstHourLongRunTest, PastTheFirstLevelsTheStarsFinishTheFirstRoomAndTheNextIsFetchedAndEntered) {
  engine::testing::GameServer::Options options;
  options.resDir = HALVORY_RES_DIR;
  engine::testing::GameServer server(options);
  HALVORY_REQUIRE_GAME_SERVER(server);
  GameProcess game(HALVORY_BINARY, dataDir, {}, ServerEnv(server, true));
  ASSERT_EQ(game.error(), "");
  PlayTheFirstRoomsOut(game, &server);
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(FirstHourLongRunTest, OfflineTheStarsFinishTheFirstRoomAndTheNextIsEntered) {
  GameProcess game(HALVORY_BINARY, dataDir);
  ASSERT_EQ(game.error(), "");
  PlayTheFirstRoomsOut(game, nullptr);
  EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
