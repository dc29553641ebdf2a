// A new player's first hour over the built game itself: the process is driven by taps at screen positions
// through its control channel, choosing them from the screen's objects, online against the game test server
// and offline, and killed at random moments and started again without losing or doubling anything.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/GameProcess.h"
#include "support/GameServer.h"
#include "support/FirstHourPlayer.h"
#include "support/PlayerBot.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::GameProcess;
using engine::testing::Screen;
using engine::testing::ScreenObject;

using halvory::testing::firsthour::Home;
using halvory::testing::firsthour::Number;
using halvory::testing::firsthour::Player;
using halvory::testing::firsthour::UnusualError;

class FirstHourRunTest : public halvory::testing::firsthour::GameRunTest {
 protected:
  static bool PlayToTheEnd(Player& player) { return player.PlayToTheEnd(); }

  // Taps the top-most button whose path ends with `suffix` once it shows, the player handling what comes up
  // meanwhile (at home past the path's last level it only waits).
  static bool Reach(Player& player, GameProcess& game, const std::string& suffix, int looks = 40) {
    for (int i = 0; i < looks; ++i) {
      auto s = game.Dump();
      if (!s) return false;
      if (const ScreenObject* b = s->Button(suffix)) {
        game.Tap(b->cx(), b->cy());
        return game.Frames(40);
      }
      if (player.Step() == Player::Did::Lost) return false;
    }
    return false;
  }

  // The top-most interactable buttons and the texts on screen, for a step that did not find its own.
  static std::string TopButtons(GameProcess& game) {
    auto s = game.Dump();
    std::string out;
    if (!s) return out;
    for (const ScreenObject& o : s->objects) {
      if (o.kind != "text" && o.top && o.on)
        out += "  " + o.path + "\n";
      else if (o.kind == "text" && o.rect[2] > 0 && o.rect[0] < 750)
        out += "  text " + o.text + "\n";
    }
    return out;
  }

  // From the settings page to the language `code`: home comes back through the loading screen with the page
  // bar's settings label in it and the coins as they were.
  static void SwitchLanguage(Player& player, GameProcess& game, const std::string& code, const std::string& settings,
                             const std::string& coins) {
    ASSERT_TRUE(Reach(player, game, "BottomGroup/ButtonGroup/ButtonSet")) << TopButtons(game);
    ASSERT_TRUE(Reach(player, game, "ButtonLanguage/Root")) << TopButtons(game);
    ASSERT_TRUE(Reach(player, game, fmt::format("Button_{}/Button", code))) << TopButtons(game);
    auto again = player.SettledHome();
    for (int i = 0; i < 40 && !again; ++i) {
      ASSERT_NE(player.Step(), Player::Did::Lost);
      again = player.SettledHome();
    }
    ASSERT_TRUE(again) << TopButtons(game);
    auto shown = game.Dump();
    ASSERT_TRUE(shown);
    const ScreenObject* label = shown->Text("BottomGroup/ButtonGroup/ButtonSet/Text");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, settings);
    EXPECT_EQ(again->coins, coins);
  }

  // Runs out of moves on the next level, takes the continue window's video offer and watches it to its end on
  // the desktop ad network's placeholder, which counts down: the board comes back with the video's five moves.
  // The network's loads are spaced by two seconds of wall time and fill three seconds of game time later, so the
  // run gives the first one those seconds since `started` before the level.
  static void WatchAContinueVideo(Player& player, GameProcess& game, std::chrono::steady_clock::time_point started) {
    const std::string window = "UIMatchContinue (Clone)/Root/UIBgNormal/ButtonClose";
    std::this_thread::sleep_until(started + std::chrono::milliseconds(2500));
    ASSERT_TRUE(game.Frames(60 * 4));
    player.losing = true;
    player.lastLevel = 1000;
    ASSERT_TRUE(Reach(player, game, window, 400)) << TopButtons(game);
    // The first close points at the targets still missing, the second offers the video.
    ASSERT_TRUE(Reach(player, game, window)) << TopButtons(game);
    ASSERT_TRUE(Reach(player, game, "UIMatchContinue (Clone)/Root/MiddleGroup/ButtonWatch/WatchFree", 1))
        << TopButtons(game) << [&] { std::string o; for (auto& l : game.Lines()) if (l.find("control:") == std::string::npos && (l.find("AD") != std::string::npos || l.find("ad") != std::string::npos)) o += l + "\n"; return o; }();
    auto ad = game.Dump();
    ASSERT_TRUE(ad);
    const ScreenObject* countdown = ad->Text("UIDesktopAd (Clone)/Content/Countdown");
    ASSERT_TRUE(countdown && ad->Button("UIDesktopAd (Clone)/Content/ButtonClose")) << TopButtons(game);
    const std::string first = countdown->text;
    ASSERT_TRUE(game.Frames(120));
    ad = game.Dump();
    ASSERT_TRUE(ad && ad->Text("UIDesktopAd (Clone)/Content/Countdown"));
    EXPECT_NE(ad->Text("UIDesktopAd (Clone)/Content/Countdown")->text, first) << "the countdown runs";
    ASSERT_TRUE(game.Frames(60 * 16));
    auto back = game.Dump();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->Text("UIDesktopAd (Clone)/Content/Countdown")) << TopButtons(game);
    EXPECT_FALSE(back->Button(window)) << TopButtons(game);
    const ScreenObject* moves = back->Text("TopGroup/MovesGroup/Text");
    ASSERT_TRUE(moves) << TopButtons(game);
    EXPECT_EQ(moves->text, "5");
  }

  static std::string Tail(GameProcess& game, size_t n = 60) {
    auto lines = game.Lines();
    std::string out;
    for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
  }
};

TEST_F(FirstHourRunTest, OnlineANewPlayerWinsTheFirstLevelsDecoratesClaimsAMailSwitchesLanguageAndBuys) {
  engine::testing::GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  const auto started = std::chrono::steady_clock::now();
  GameProcess game(HALVORY_BINARY, dataDir, {}, ServerEnv(server));
  ASSERT_EQ(game.error(), "");
  Player player(game, 1);
  player.lastLevel = 2;
  ASSERT_TRUE(PlayToTheEnd(player)) << game.error() << "\n" << Tail(game);
  EXPECT_TRUE(game.Printed("OnLoginResult True")) << Tail(game);
  EXPECT_FALSE(game.Printed("no network"));
  EXPECT_EQ(player.typedName, player.name);

  // A mail from the server, sent once the player has an id; the mailbox is asked for on the way home.
  std::string deviceId;
  for (const auto& r : server.Requests())
    if (r["name"] == "CLogin") deviceId = r["request"].value("device_id", "");
  ASSERT_NE(deviceId, "");
  const auto me = server.Op({{"op", "account"}, {"deviceId", deviceId}})["device"];
  ASSERT_TRUE(me.is_string() || me.is_number()) << me.dump();
  nlohmann::json mail = {{"mail_id", "welcome"},
                         {"mail_info", {{"title", "Welcome"}, {"message", "A gift for the new home"}}},
                         {"rewards", nlohmann::json::array({{{"reward_id", 101}, {"reward_value", 10}}})}};
  server.Op({{"op", "mailbox"}, {"id", me}, {"mails", nlohmann::json::array({mail})}});
  player.lastLevel = 3;
  ASSERT_TRUE(PlayToTheEnd(player)) << game.error() << "\n" << Tail(game);
  EXPECT_EQ(player.wins, player.lastLevel);
  // The mailbox may open by itself once the mail has come: the player puts it aside.
  std::optional<Home> home;
  for (int i = 0; i < 40 && !home; ++i) {
    ASSERT_NE(player.Step(), Player::Did::Lost) << Tail(game);
    home = player.SettledHome();
  }
  ASSERT_TRUE(home) << TopButtons(game);
  EXPECT_EQ(home->level, player.lastLevel + 1);
  EXPECT_NE(home->room.rfind("0/", 0), 0u) << "the guided first decoration is bought: " << home->Describe();

  ASSERT_TRUE(Reach(player, game, "LeftGroup/ButtonMail")) << TopButtons(game);
  {
    auto box = game.Dump();
    ASSERT_TRUE(box && box->HasText("A gift for the new home")) << TopButtons(game);
  }
  ASSERT_TRUE(Reach(player, game, "UIMail (Clone)/Root/MailItem/RightGroup/ButtonClaim")) << TopButtons(game);
  ASSERT_TRUE(Reach(player, game, "UIGetReward (Clone)/Root/TapButton")) << TopButtons(game);
  // The mailbox closes by itself once empty.
  EXPECT_EQ(server.Op({{"op", "mailbox"}, {"id", me}})["claimed"], nlohmann::json::array({"welcome"}));
  auto mailed = player.SettledHome();
  ASSERT_TRUE(mailed) << TopButtons(game);
  EXPECT_EQ(Number(mailed->coins), *Number(home->coins) + 10) << mailed->Describe();

  // German and back, from the settings page: the texts follow, through the loading screen.
  SwitchLanguage(player, game, "de", "Einstellungen", mailed->coins);
  SwitchLanguage(player, game, "en", "Settings", mailed->coins);
  ASSERT_TRUE(Reach(player, game, "UICurrencyGroup (Clone)/Root/DiamondButton")) << TopButtons(game);
  ASSERT_TRUE(Reach(player, game, "ShopItem (Clone)/ButtonBuy")) << TopButtons(game);
  {
    auto panel = game.Dump();
    ASSERT_TRUE(panel && panel->HasText("Handful of coins") && panel->HasText("USD 0.99")) << TopButtons(game);
  }
  ASSERT_TRUE(Reach(player, game, "UITestStore (Clone)/Content/ButtonBuy")) << TopButtons(game);
  ASSERT_TRUE(Reach(player, game, "UIGetReward (Clone)/Root/TapButton")) << TopButtons(game);
  ASSERT_TRUE(Reach(player, game, "UIShop (Clone)/Root/ButtonClose")) << TopButtons(game);
  auto bought = player.SettledHome();
  ASSERT_TRUE(bought) << TopButtons(game);
  EXPECT_EQ(Number(bought->coins), *Number(mailed->coins) + 100) << bought->Describe();
  // Booked on the server and fulfilled there once granted.
  const auto payments = server.Op({{"op", "payments"}})["payments"];
  ASSERT_EQ(payments.size(), 1u) << payments.dump();
  EXPECT_EQ(payments[0]["product_id"], "halvory.diamond1");
  EXPECT_EQ(payments[0]["status"], "FULFILLED");
  // The server's copy of the save has the player's name and levels once uploaded (within half a minute).
  ASSERT_TRUE(game.Frames(60 * 40));
  const auto held = server.Dump(me.is_string() ? me.get<std::string>() : me.dump());
  const auto save = nlohmann::json::parse(held["profile"].value("json", "{}"), nullptr, false);
  ASSERT_TRUE(save.is_object()) << held.dump().substr(0, 400);
  EXPECT_EQ(save["StorageCommon"].value("name", ""), "ana");
  EXPECT_EQ(save["StorageM3Game"].value("played_level_count", -1), bought->level - 1);

  // Out of moves on the next level, a video continues it: one video shown, one continue.
  WatchAContinueVideo(player, game, started);
  std::ifstream outbox(dataDir + "/sdk-outbox.log");
  int32_t shows = 0;
  for (std::string line; std::getline(outbox, line);) shows += line.rfind("ads: show rewarded", 0) == 0;
  EXPECT_EQ(shows, 1);

  EXPECT_EQ(game.Quit(), 0);
  for (const std::string& line : game.Lines()) EXPECT_FALSE(UnusualError(line)) << line;
}

TEST_F(FirstHourRunTest, OfflineTheSamePathPlaysThePurchaseSaysTheStoreCannotBeReachedAndOfflineIsSaidOnce) {
  const auto started = std::chrono::steady_clock::now();
  GameProcess game(HALVORY_BINARY, dataDir);
  ASSERT_EQ(game.error(), "");
  Player player(game, 2);
  ASSERT_TRUE(PlayToTheEnd(player)) << game.error() << "\n" << Tail(game);
  EXPECT_EQ(player.wins, player.lastLevel);
  // The mailbox may open by itself once the mail has come: the player puts it aside.
  std::optional<Home> home;
  for (int i = 0; i < 40 && !home; ++i) {
    ASSERT_NE(player.Step(), Player::Did::Lost) << Tail(game);
    home = player.SettledHome();
  }
  ASSERT_TRUE(home) << TopButtons(game);
  EXPECT_EQ(home->level, player.lastLevel + 1);
  SwitchLanguage(player, game, "de", "Einstellungen", home->coins);
  SwitchLanguage(player, game, "en", "Settings", home->coins);
  // Offline a purchase asks no store: it says the store cannot be reached.
  ASSERT_TRUE(Reach(player, game, "UICurrencyGroup (Clone)/Root/DiamondButton")) << TopButtons(game);
  ASSERT_TRUE(Reach(player, game, "ShopItem (Clone)/ButtonBuy")) << TopButtons(game);
  {
    auto notice = game.Dump();
    ASSERT_TRUE(notice && notice->HasText("Cannot connect to the store")) << TopButtons(game);
  }
  ASSERT_TRUE(Reach(player, game, "Notice (Clone)/Root/Button/Root")) << TopButtons(game);
  ASSERT_TRUE(Reach(player, game, "UIShop (Clone)/Root/ButtonClose")) << TopButtons(game);
  auto after = player.SettledHome();
  ASSERT_TRUE(after) << TopButtons(game);
  EXPECT_EQ(after->coins, home->coins);
  // The desktop ad network needs no server.
  WatchAContinueVideo(player, game, started);
  EXPECT_EQ(game.Quit(), 0);
  const auto lines = game.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("[Warning] no network") != std::string::npos; }),
            1);
  // The failed booking is logged as the error it is.
  for (const std::string& line : lines) {
    if (line.find("prepare product halvory.diamond1 failed") == std::string::npos &&
        line.find("halvory.diamond1 purchase failed by ProductUnavailable") == std::string::npos) {
      EXPECT_FALSE(UnusualError(line)) << line;
    }
  }
}

// Home after kills and restarts, or after levels, against home the last time: no level, star, coin or
// decoration lost, none granted twice. Between two looks at home the path wins the levels whose victories
// showed, and one more per kill whose window the kill cut off, and buys decorations with stars only.
std::string Compare(const Home& before, const Home& now, const Player::Won& won) {
  const std::string both = fmt::format("\n  before: {}\n  now:    {}\n  victories seen {} (+{} coins, +{} stars), kills {}",
                                       before.Describe(), now.Describe(), won.levels, won.coins, won.stars, won.kills);
  const auto s0 = Number(before.stars), s1 = Number(now.stars), c0 = Number(before.coins), c1 = Number(now.coins);
  const auto r0 = Number(before.room), r1 = Number(now.room);
  if (!s0 || !s1 || !c0 || !c1 || !r0 || !r1) return "home's counters do not read" + both;
  const int32_t levels = now.level - before.level;
  if (levels < won.levels) return "a won level was lost" + both;
  if (levels > won.levels + won.kills) return "a level was granted twice" + both;
  if (*r1 < *r0) return "a bought decoration was lost" + both;
  const int32_t unseen = levels - won.levels;
  if (unseen == 0 ? *c1 != *c0 + won.coins : *c1 <= *c0 + won.coins)
    return "the coins do not add up to the victories" + both;
  // A level brings one star; what the decorations took is gone.
  const int32_t stars = won.stars + unseen;
  if (*r1 == *r0 ? *s1 != *s0 + stars : *s1 >= *s0 + stars)
    return "the stars do not add up to the victories and the decorations" + both;
  return "";
}

}  // namespace

namespace {

// Killed with SIGKILL at random moments (after a random number of the player's actions, while it runs a random
// number of frames) and started again on the same data folder, online, while the server is stopped and started
// again, slow, or answering with errors at random moments: home after each restart shows the same levels,
// stars, coins and decorations, or those of the levels or decoration under way, and the server's copy of the
// save agrees at the end. HALVORY_E2E_KILLS sets how many kills (40), HALVORY_E2E_SEED the draw.
TEST_F(FirstHourRunTest, KilledAtRandomMomentsThePlayerFindsNothingLostAndNothingGrantedTwice) {
  engine::testing::GameServer::Options options;
  options.dataDir = dataDir + "/server";
  engine::testing::GameServer server(options);
  HALVORY_REQUIRE_GAME_SERVER(server);
  const std::string gameDir = dataDir + "/game";
  fs::create_directories(gameDir);
  const auto kills = static_cast<int32_t>(halvory::testing::CountFromEnv("HALVORY_E2E_KILLS", 40, 1000));
  std::mt19937 draw(static_cast<uint32_t>(halvory::testing::CountFromEnv("HALVORY_E2E_SEED", 7, 1u << 31)));
  auto uniform = [&](int32_t from, int32_t to) { return std::uniform_int_distribution<int32_t>(from, to)(draw); };
  // A new player's home: level 1, no stars, the starting coins, nothing decorated.
  Home last{1, "0", "500", "0/10"};
  Player::Won won;
  int32_t killed = 0, lives = 0, looks = 0, serverFaults = 0;
  std::string failure;
  bool done = false;
  while (!done && failure.empty()) {
    ASSERT_LT(++lives, kills + 20) << "the path does not end";
    const bool last_life = killed == kills;
    // The server's fault for this life, from a random step on: none, stopped (and started again a few steps
    // later), slow, or answering a third of the requests with errors. The last life has a sound server.
    const int32_t fault = last_life ? 0 : uniform(0, 3);
    const int32_t faultAt = uniform(0, 10), faultEnd = faultAt + uniform(1, 15);
    GameProcess game(HALVORY_BINARY, gameDir, {}, ServerEnv(server));
    ASSERT_EQ(game.error(), "");
    Player player(game, static_cast<uint32_t>(draw()));
    player.won = won;
    // Played past level 3 once every kill is spent.
    player.lastLevel = last_life ? 3 : 1000;
    player.onHome = [&] {
      auto home = player.SettledHome();
      if (!home) return true;  // looked at the next time
      ++looks;
      failure = Compare(last, *home, player.won);
      if (!failure.empty()) failure += fmt::format("\n  after {} kills and {} server faults", killed, serverFaults);
      last = *home;
      player.won = {};
      return failure.empty();
    };
    auto endFault = [&] {
      if (!server.running()) {
        ASSERT_TRUE(server.Start()) << server.error();
      }
      server.Faults(nlohmann::json::object());
    };
    const int32_t killAt = last_life ? -1 : uniform(1, 25);
    for (int32_t step = 0;; ++step) {
      if (fault && step == faultAt) {
        ++serverFaults;
        if (fault == 1)
          server.Stop(uniform(0, 1) == 1);
        else if (fault == 2)
          server.Faults({{"delay", uniform(100, 600)}});
        else
          server.Faults({{"errorRate", 0.34}, {"seed", uniform(1, 1000)}, {"status", 500}});
      }
      if (fault && step == faultEnd) endFault();
      if (step == killAt) {
        game.Send(fmt::format("frames {}", uniform(1, 120)));
        std::this_thread::sleep_for(std::chrono::microseconds(uniform(0, 3000)));
        game.Kill();
        ++killed;
        break;
      }
      ASSERT_LT(step, 3000) << Tail(game);
      if (player.Step() == Player::Did::Lost) {
        ASSERT_FALSE(failure.empty()) << game.error() << "\n" << Tail(game);
        break;
      }
      if (player.seenHome && player.seenHome->level > player.lastLevel) {
        done = true;
        break;
      }
    }
    if (fault) endFault();
    won = player.won;
    if (!done) ++won.kills;
    if (done) {
      auto home = player.SettledHome();
      ASSERT_TRUE(home) << Tail(game);
      failure = Compare(last, *home, player.won);
      ++looks;
      // The server's copy of the save, uploaded within half a minute of game time, has the levels home shows.
      ASSERT_TRUE(game.Frames(60 * 40));
      // The server's only player, its first: this device's.
      const auto held = server.Dump("1000");
      ASSERT_EQ(held["account"]["devices"].size(), 1u) << held.dump().substr(0, 400);
      const auto save = nlohmann::json::parse(held["profile"].value("json", "{}"), nullptr, false);
      ASSERT_TRUE(save.is_object()) << held.dump().substr(0, 400);
      EXPECT_EQ(save["StorageM3Game"].value("played_level_count", -1), home->level - 1) << home->Describe();
      EXPECT_EQ(game.Quit(), 0);
      EXPECT_TRUE(game.Printed("OnLoginResult True"));
      for (const std::string& line : game.Lines()) EXPECT_FALSE(UnusualError(line)) << line;
    }
  }
  EXPECT_EQ(failure, "");
  EXPECT_EQ(killed, kills);
  EXPECT_GE(looks, 2);
}

}  // namespace

namespace {

// A mail claim and a purchase, each killed with SIGKILL at a random moment of its taps and started again:
// the coins grow by the mail's 10 for the one claim the server records, and by 100 for each payment the server
// records as fulfilled, never more; at the end the mail is claimed once and a payment fulfilled.
// HALVORY_E2E_KILLS also sets how many of these kills there are, at most 10 (4 unless it is set).
TEST_F(FirstHourRunTest, AMailClaimAndAPurchaseKilledAtRandomMomentsAreGrantedOnce) {
  engine::testing::GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  const auto kills = static_cast<int32_t>(
      std::min<uint64_t>(10, halvory::testing::CountFromEnv("HALVORY_E2E_KILLS", 4, 1000)));
  std::mt19937 draw(static_cast<uint32_t>(halvory::testing::CountFromEnv("HALVORY_E2E_SEED", 7, 1u << 31)));
  auto uniform = [&](int32_t from, int32_t to) { return std::uniform_int_distribution<int32_t>(from, to)(draw); };
  const std::string me = "1000";  // the server's first player: this device's
  std::optional<Home> start;
  {
    GameProcess game(HALVORY_BINARY, dataDir, {}, ServerEnv(server));
    ASSERT_EQ(game.error(), "");
    Player player(game, 3);
    player.lastLevel = 2;
    ASSERT_TRUE(PlayToTheEnd(player)) << Tail(game);
    nlohmann::json mail = {{"mail_id", "gift"},
                           {"mail_info", {{"title", "Gift"}, {"message", "Ten coins"}}},
                           {"rewards", nlohmann::json::array({{{"reward_id", 101}, {"reward_value", 10}}})}};
    server.Op({{"op", "mailbox"}, {"id", me}, {"mails", nlohmann::json::array({mail})}});
    player.lastLevel = 3;
    ASSERT_TRUE(PlayToTheEnd(player)) << Tail(game);
    for (int i = 0; i < 40 && !start; ++i) {
      ASSERT_NE(player.Step(), Player::Did::Lost) << Tail(game);
      start = player.SettledHome();
    }
    ASSERT_TRUE(start) << TopButtons(game);
    game.Kill();
  }
  auto claimed = [&] { return server.Op({{"op", "mailbox"}, {"id", me}})["claimed"].size(); };
  auto fulfilled = [&] {
    size_t n = 0;
    const auto all = server.Op({{"op", "payments"}});
    for (const auto& p : all["payments"]) n += p["status"] == "FULFILLED";
    return n;
  };
  // One life: home, then the claim while the mail is listed, else a purchase while none is fulfilled; killed
  // after a random number of the flow's looks unless it is the last.
  auto life = [&](bool last) {
    GameProcess game(HALVORY_BINARY, dataDir, {}, ServerEnv(server));
    ASSERT_EQ(game.error(), "");
    Player player(game, static_cast<uint32_t>(draw()));
    player.lastLevel = 0;  // only waits at home
    int32_t looks = last ? 1 << 30 : uniform(1, 12);
    auto reach = [&](const std::string& suffix) { return looks-- > 0 && Reach(player, game, suffix, 20); };
    std::optional<Home> home;
    for (int i = 0; i < 40 && !home; ++i) {
      ASSERT_NE(player.Step(), Player::Did::Lost) << Tail(game);
      home = player.SettledHome();
    }
    ASSERT_TRUE(home) << TopButtons(game);
    // The claim sent before a kill is settled at the next fetch of the mailbox; home from a start fetches it.
    if (claimed() == 0 && reach("LeftGroup/ButtonMail")) {
      if (reach("UIMail (Clone)/Root/MailItem/RightGroup/ButtonClaim")) reach("UIGetReward (Clone)/Root/TapButton");
    } else if (fulfilled() == 0 && reach("UICurrencyGroup (Clone)/Root/DiamondButton")) {
      if (reach("ShopItem (Clone)/ButtonBuy") && reach("UITestStore (Clone)/Content/ButtonBuy"))
        if (reach("UIGetReward (Clone)/Root/TapButton")) reach("UIShop (Clone)/Root/ButtonClose");
    }
    if (!last) {
      game.Send(fmt::format("frames {}", uniform(1, 120)));
      std::this_thread::sleep_for(std::chrono::microseconds(uniform(0, 3000)));
      game.Kill();
      return;
    }
    // What a kill left open (a payment to confirm, a claim to settle) ends within a few seconds of game time.
    ASSERT_TRUE(game.Frames(60 * 10));
    auto end = player.SettledHome();
    ASSERT_TRUE(end) << TopButtons(game);
    EXPECT_EQ(claimed(), 1u);
    EXPECT_GE(fulfilled(), 1u) << server.Op({{"op", "payments"}}).dump();
    EXPECT_EQ(Number(end->coins), *Number(start->coins) + 10 * static_cast<int32_t>(claimed()) +
                                      100 * static_cast<int32_t>(fulfilled()))
        << "start " << start->Describe() << "\nend " << end->Describe();
    EXPECT_EQ(game.Quit(), 0);
  };
  for (int32_t k = 0; k < kills; ++k) {
    life(false);
    if (HasFatalFailure()) return;
  }
  // Both done at last, the one still due in a life of its own.
  life(false);
  life(true);
  if (claimed() == 0 || fulfilled() == 0) life(true);
}

}  // namespace

namespace {

// The free reward button of the home pass window's row for pass level `level`, with its row's level text.
const ScreenObject* FreeRewardOfLevel(const Screen& s, const std::string& level) {
  for (const ScreenObject& o : s.objects) {
    if (o.kind != "text" || o.text != level || o.path.find("UIHVBattlePassMain (Clone)/") == std::string::npos)
      continue;
    const size_t row = o.path.find("/Root/CountBG");
    if (row == std::string::npos) continue;
    const std::string free = o.path.substr(0, row) + "/Root/Free";
    for (const ScreenObject& b : s.objects)
      if (b.kind == "button" && b.on && b.path == free) return &b;
  }
  return nullptr;
}

// The home pass from the server's activity list: a won level brings its first free reward (50 coins), claimed
// by taps in the pass window from home's entrance; the coins grow by it once, and after a kill and a restart
// they are still there and a tap on the reward grants nothing more.
TEST_F(FirstHourRunTest, OnlineAWonLevelBringsAHomePassRewardClaimedOnceByTaps) {
  engine::testing::GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  server.Op({{"op", "liveops"}, {"name", "activities"}, {"file", "activities_home_pass.json"}});
  const std::string entrance = "RightGroup/Entrance_MatchBattlePass";
  const std::string window = "UIHVBattlePassMain (Clone)/Root/CloseButton";
  // Home once nothing comes up on it any more.
  auto settle = [](Player& player) {
    auto home = player.SettledHome();
    for (int i = 0; i < 40 && !home; ++i) {
      if (player.Step() == Player::Did::Lost) return home;
      home = player.SettledHome();
    }
    return home;
  };
  // Opens the pass from home's entrance and taps the first level's free reward once its window stands still.
  auto tapReward = [&](Player& player, GameProcess& game) {
    if (!Reach(player, game, entrance)) return false;
    for (int i = 0; i < 40; ++i) {
      auto s = game.Dump();
      if (!s) return false;
      if (const ScreenObject* free = FreeRewardOfLevel(*s, "1")) {
        // Its lower edge, which a row scrolled to the top of the list keeps in view.
        game.Tap(free->cx(), free->rect[1] + 10);
        return game.Frames(60);
      }
      if (!game.Frames(30)) return false;
    }
    return false;
  };
  auto coins = [](const Home& h) { return Number(h.coins).value_or(-1); };
  auto offersClaim = [&](const Screen& s) {
    return std::any_of(s.objects.begin(), s.objects.end(), [&](const ScreenObject& o) {
      return o.kind == "text" && o.text == "Claim" && o.path.find(entrance + "/") != std::string::npos;
    });
  };
  std::optional<Home> claimed;
  {
    GameProcess game(HALVORY_BINARY, dataDir, {}, ServerEnv(server));
    ASSERT_EQ(game.error(), "");
    Player player(game, 4);
    player.lastLevel = 2;
    ASSERT_TRUE(PlayToTheEnd(player)) << game.error() << "\n" << Tail(game);
    auto before = settle(player);
    ASSERT_TRUE(before) << TopButtons(game);
    {
      auto s = game.Dump();
      ASSERT_TRUE(s && s->Button(entrance)) << TopButtons(game);
      EXPECT_TRUE(offersClaim(*s)) << "the entrance offers the reward the won levels reached\n" << TopButtons(game);
    }
    ASSERT_TRUE(tapReward(player, game)) << TopButtons(game);
    ASSERT_TRUE(Reach(player, game, window)) << TopButtons(game);
    claimed = settle(player);
    ASSERT_TRUE(claimed) << TopButtons(game);
    EXPECT_EQ(coins(*claimed), coins(*before) + 50) << before->Describe() << "\n" << claimed->Describe();
    // The claim is kept by the commit that granted it: a kill right after loses nothing.
    game.Kill();
  }
  GameProcess game(HALVORY_BINARY, dataDir, {}, ServerEnv(server));
  ASSERT_EQ(game.error(), "");
  Player player(game, 5);
  player.lastLevel = 0;  // only waits at home
  auto again = settle(player);
  ASSERT_TRUE(again) << TopButtons(game) << Tail(game);
  EXPECT_EQ(coins(*again), coins(*claimed)) << again->Describe();
  // The entrance no longer offers a claim, and the claimed reward tapped again grants nothing.
  {
    auto s = game.Dump();
    ASSERT_TRUE(s && s->Button(entrance)) << TopButtons(game);
    EXPECT_FALSE(offersClaim(*s)) << TopButtons(game);
  }
  ASSERT_TRUE(tapReward(player, game)) << TopButtons(game);
  ASSERT_TRUE(Reach(player, game, window)) << TopButtons(game);
  auto after = settle(player);
  ASSERT_TRUE(after) << TopButtons(game);
  EXPECT_EQ(coins(*after), coins(*claimed)) << after->Describe();
  EXPECT_EQ(game.Quit(), 0);
  for (const std::string& line : game.Lines()) EXPECT_FALSE(UnusualError(line)) << line;
}

}  // namespace
