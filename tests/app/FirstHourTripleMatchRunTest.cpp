// The first hour's way into the triple-match mode over the built game: a new player online wins match-3 levels
// by taps until the mode opens, sees its entrance at home, enters the lobby by it, and wins the mode's first
// level by tapping the items the screen shows, triple by triple.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/FirstHourPlayer.h"
#include "support/GameProcess.h"
#include "support/GameServer.h"
#include "support/TMatchPlayerBot.h"

namespace {

using engine::testing::GameProcess;
using engine::testing::Screen;
using engine::testing::ScreenObject;
using halvory::testing::TMatchPick;
using halvory::testing::TMatchPlayerBot;
using halvory::testing::firsthour::Number;
using halvory::testing::firsthour::Player;
using halvory::testing::firsthour::Shown;
using halvory::testing::firsthour::UnusualError;

// The match-3 levels a new player wins before the mode opens: one past the start level of its global row.
constexpr int32_t kLevelsToOpen = 26;
constexpr const char* kEntrance = "BottomButtonGroup/ButtonTM";
constexpr const char* kSuccess = "UISettlementSuccess (Clone)/Root/PlayButton/Button";
constexpr const char* kLobbyLevel = "UITMatchRoot (Clone)/Root/LevelButton/PlayButton";

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The windows on the way that a player moves on or declines: rewards' "tap to continue", the day's offers, a
// lost level tried again.
constexpr const char* kMoveOn[] = {
    "(Clone)/Root/TapButton",
    "(Clone)/Root/TapGroup",
    "UIMatchDefeat (Clone)/Root/MiddleGroup/ButtonTryAgain",
    "UIRVShop (Clone)/Root/ButtonClose",
    "UIMatchBuyProps (Clone)/Root/BgPopupCommonMedium/ButtonClose",
    "UITMNoADS (Clone)/Root/ContiuneButton",
    "UIWeekChallenge (Clone)/Root/CloseButton",
    // The win streak's invitation, which the lobby shows after a win while the mode's packaged streak runs.
    "UIWinStreakWait (Clone)/Root/CloseButton",
};

bool MoveOn(GameProcess& game, const Screen& s) {
  // Out of moves: five more while the diamonds pay for them, else the level is given up.
  const ScreenObject* close = nullptr;
  for (const ScreenObject& o : s.objects)
    if (!close && o.kind == "button" && o.top && o.on && o.path.find("UIMatchContinue (Clone)/Root/UIBg") != std::string::npos &&
        EndsWith(o.path, "/ButtonClose"))
      close = &o;
  if (close) {
    const ScreenObject* buy = s.Button("UIMatchContinue (Clone)/Root/MiddleGroup/ButtonBuy");
    const ScreenObject* price = s.Text("UIMatchContinue (Clone)/Root/MiddleGroup/ButtonBuy/TextCount");
    const ScreenObject* held = s.Text("UIMatchContinue (Clone)/CurrencyBarDiamondGroup/Text");
    const bool pays = buy && price && held && Number(price->text) && Number(held->text) &&
                      *Number(price->text) <= *Number(held->text);
    const ScreenObject* tap = pays ? buy : close;
    game.Tap(tap->cx(), tap->cy());
    return game.Frames(60);
  }
  for (const char* suffix : kMoveOn)
    if (const ScreenObject* b = s.Button(suffix)) {
      game.Tap(b->cx(), b->cy());
      return game.Frames(60);
    }
  return false;
}

using FirstHourTripleMatchRunTest = halvory::testing::firsthour::GameRunTest;

// The match-3 levels won by taps until home shows the mode's entrance, its lobby entered from it, and the
// mode's first level won by tapping the items the dump lists.
void PlayToATripleMatchWin(GameProcess& game) {
  // The match-3 levels, until home shows the entrance; the home's guide to it, when it points there, is the
  // player's way in as much as the entrance itself.
  Player player(game, 1);
  player.lastLevel = kLevelsToOpen;
  bool entranceSeen = false, inLobby = false;
  for (int i = 0; i < 20000 && !inLobby; ++i) {
    auto s = game.Dump();
    ASSERT_TRUE(s) << game.error();
    for (const ScreenObject& o : s->objects)
      if (o.kind != "text" && EndsWith(o.path, kEntrance)) entranceSeen = true;
    if (s->Button(kLobbyLevel)) {
      inLobby = true;
      break;
    }
    if (MoveOn(game, *s)) continue;
    if (player.seenHome && player.seenHome->level > kLevelsToOpen)
      if (const ScreenObject* entrance = s->Button(kEntrance)) {
        game.Tap(entrance->cx(), entrance->cy());
        ASSERT_TRUE(game.Frames(60));
        continue;
      }
    ASSERT_NE(player.Step(), Player::Did::Lost) << game.error();
  }
  ASSERT_TRUE(inLobby) << Shown(game);
  const size_t lobbyFrom = game.Lines().size();
  EXPECT_TRUE(entranceSeen) << "home showed no entrance to the mode";
  EXPECT_GE(player.wins, kLevelsToOpen);

  // The lobby's level button, the preparation's play, the tutorial's holes, and the items: a triple's third
  // first, else the kind the tray holds most of, the level's targets before the rest.
  TMatchPlayerBot bot(1);
  bool won = false;
  std::string lobbyLevel;
  int32_t itemTaps = 0;
  for (int i = 0; i < 4000 && lobbyLevel.empty(); ++i) {
    auto s = game.Dump();
    ASSERT_TRUE(s) << game.error();
    if (const ScreenObject* next = s->Button(kSuccess)) {
      won = true;
      game.Tap(next->cx(), next->cy());
      ASSERT_TRUE(game.Frames(60));
      continue;
    }
    if (won && s->Button(kLobbyLevel)) {
      if (const ScreenObject* text = s->Text("UITMatchRoot (Clone)/Root/LevelButton/LevelText"))
        lobbyLevel = text->text;
      ASSERT_TRUE(game.Frames(30));
      continue;
    }
    bool guided = false;
    for (const ScreenObject& o : s->objects)
      if (o.kind == "guide") {
        if (o.path == "hole")
          game.Tap(o.rect[0], o.rect[1]);
        else
          game.Tap(s->width / 2.0f, s->height / 2.0f);
        guided = true;
        break;
      }
    if (guided) {
      ASSERT_TRUE(game.Frames(40));
      continue;
    }
    if (MoveOn(game, *s)) continue;
    if (s->triple == "quiet") {
      std::vector<TMatchPick> picks;
      for (const ScreenObject& o : s->objects)
        if (o.kind == "item")
          picks.push_back({o.size, engine::Vector2(o.rect[0], o.rect[1]), o.text == "target", o.text == "booster"});
      if (auto pick = bot.Choose(s->tray, picks)) {
        game.Tap(picks[*pick].screen.x, picks[*pick].screen.y);
        ++itemTaps;
      }
      ASSERT_TRUE(game.Frames(6));
      continue;
    }
    if (!s->triple.empty()) {
      ASSERT_TRUE(game.Frames(5));
      continue;
    }
    if (const ScreenObject* play = s->Button("UILevelPreparation (Clone)/Root/Root1/PlayButton/Button")) {
      game.Tap(play->cx(), play->cy());
      ASSERT_TRUE(game.Frames(60));
      continue;
    }
    if (const ScreenObject* level = s->Button(kLobbyLevel)) {
      game.Tap(level->cx(), level->cy());
      ASSERT_TRUE(game.Frames(60));
      continue;
    }
    ASSERT_TRUE(game.Frames(30));
  }
  EXPECT_TRUE(won) << "no success window after " << itemTaps << " item taps\n" << Shown(game);
  EXPECT_EQ(Number(lobbyLevel).value_or(0), 2) << "the lobby's level after the win: " << lobbyLevel << "\n" << Shown(game);
  // The mode's own play prints no error line but its usual ones.
  std::string errors;
  const std::vector<std::string> lines = game.Lines();
  for (size_t i = lobbyFrom; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    bool usual = false;
    for (const char* mode : halvory::testing::kTMatchUsualErrorLines) usual = usual || line.find(mode) != std::string::npos;
    if (!usual && UnusualError(line)) errors += line + "\n";
  }
  EXPECT_EQ(errors, "");
}

TEST_F(FirstHourTripleMatchRunTest, TheMatch3LevelsOpenTheModeWhoseEntranceLeadsToAFirstLevelWonByTaps) {
  engine::testing::GameServer::Options options;
  options.resDir = HALVORY_RES_DIR;
  engine::testing::GameServer server(options);
  HALVORY_REQUIRE_GAME_SERVER(server);
  GameProcess game(HALVORY_BINARY, dataDir, {}, ServerEnv(server, true));
  ASSERT_EQ(game.error(), "");
  PlayToATripleMatchWin(game);
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(FirstHourTripleMatchRunTest, OfflineTheSameLevelsOpenTheModeAndItsFirstLevelIsWon) {
  GameProcess game(HALVORY_BINARY, dataDir);
  ASSERT_EQ(game.error(), "");
  PlayToATripleMatchWin(game);
  EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
