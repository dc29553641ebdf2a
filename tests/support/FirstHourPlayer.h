// A player of the built game who follows what its screen offers, and what home shows once it stands still.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/GameServer.h"
#include "support/PlayerBot.h"
#include "support/RequestFailureLines.h"

namespace halvory::testing::firsthour {

using engine::testing::GameProcess;
using engine::testing::Screen;
using engine::testing::ScreenObject;

// A run over the built game on a data folder of its own: a clean one under the temp folder for each test
// (named by the suite, the process and the test), removed afterwards.
class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = std::string("halvory-") + info->test_suite_name() + "-" + std::to_string(::getpid());
    dataDir = (fs::temp_directory_path() / folder / info->name()).string();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(std::filesystem::path(dataDir).parent_path(), ec);
  }
  // The settings that point the game at the test server: its requests, and with `resources` its resource folder.
  static std::vector<std::string> ServerEnv(engine::testing::GameServer& server, bool resources = false) {
    std::vector<std::string> env = {"HALVORY_API_SERVER_URL=" + server.Url(), "HALVORY_API_SERVER_SECRET=" + server.secret()};
    if (resources) env.push_back("HALVORY_RES_SERVER_URL=" + server.Url() + "/res/");
    return env;
  }

  std::string dataDir;
};

// What home shows once nothing moves on it.
struct Home {
  int32_t level = 0;  // the level button's next level
  std::string stars, coins, room;
  bool operator==(const Home&) const = default;
  std::string Describe() const { return fmt::format("level {} stars {} coins {} room {}", level, stars, coins, room); }
};

inline std::optional<int32_t> Number(const std::string& text) {
  const size_t digit = text.find_first_of("0123456789");
  if (digit == std::string::npos) return std::nullopt;
  return std::atoi(text.c_str() + digit);
}

// What the screen shows, for a failure's message: the texts, what takes taps with its centre, and a busy board's
// holds.
inline std::string Shown(GameProcess& game) {
  auto s = game.Dump();
  std::string out;
  if (!s) return "the game is gone: " + game.error();
  if (!s->board.empty()) out += "  board " + s->board + "\n";
  for (const ScreenObject& o : s->objects) {
    if (o.kind == "text")
      out += "  text " + o.path + " " + o.text + "\n";
    else if (o.kind == "hold")
      out += "  hold " + o.text + "\n";
    else if (o.top && o.on)
      out += fmt::format("  {} {:.0f},{:.0f} {}\n", o.kind, o.cx(), o.cy(), o.path);
  }
  return out;
}

// An error line the game prints, but for those the board logs in normal play.
inline bool UnusualError(const std::string& line) {
  if (line.find("[Error]") == std::string::npos && line.find("[Exception]") == std::string::npos) return false;
  if (IsRequestFailureLine(line)) return false;
  for (const char* usual : halvory::testing::kUsualErrorLines)
    if (line.find(usual) != std::string::npos) return false;
  return true;
}

// A player who follows what the screen offers: the consent, the tutorial's holes, the stories, the name, the
// level button and its play button, the board's largest group (of a colour the level asks for first), the
// victory's continue.
class Player {
 public:
  static constexpr const char* kVictoryContinue = "UIMatchVictory (Clone)/Root/MiddleGroup/ButtonContinue";
  // The top bar's gold counter, shown while a won level's gold counts up and under its victory window.
  static constexpr const char* kGoldCounter = "TopGroup/TargetGroup/reward/Text";
  enum class Did { Acted, Waited, Lost };

  Player(GameProcess& game, uint32_t seed) : game_(game), draw_(seed) {}

  // One look at the screen and one action on it.
  Did Step() {
    auto screen = game_.Dump();
    if (!screen) return Did::Lost;
    const Screen& s = *screen;
    if (!s.Button(kVictoryContinue)) won.windowUp = false;
    if (TapButton(s, "PrivacyPolicy/UI/AgreeButton", 30)) return Did::Acted;
    for (const ScreenObject& o : s.objects)
      if (o.kind == "guide") {
        if (o.path == "hole")
          game_.Tap(o.rect[0], o.rect[1]);
        else
          game_.Tap(s.width / 2.0f, s.height / 2.0f);
        return Frames(40);
      }
    if (TapButton(s, "UIStory (Clone)/Root/MaskButton", 40)) return Did::Acted;
    // Home's checks open the mailbox while it holds unread mail; this player leaves the mail for later (a test
    // that claims it opens the mailbox itself).
    if (TapButton(s, "UIMail (Clone)/Root/ButtonClose", 30)) return Did::Acted;
    if (const ScreenObject* ok = s.Button("UIYourName (Clone)/Root/Button")) {
      for (int i = 0; i < 12; ++i) game_.Key("backspace"), game_.Frames(2);
      for (char c : name) game_.Key(std::string(1, c)), game_.Frames(2);
      auto typed = game_.Dump();
      if (typed && typed->Text("InputFieldName/Text")) typedName = typed->Text("InputFieldName/Text")->text;
      game_.Tap(ok->cx(), ok->cy());
      return Frames(40);
    }
    if (TapButton(s, "/Root/ButtonNext", 30)) return Did::Acted;
    if (const ScreenObject* next = s.Button(kVictoryContinue)) {
      ++wins;
      // A victory window seen twice (a kill before its continue took) is one victory.
      if (!won.windowUp) {
        ++won.levels;
        // The bonus played out to the window: the counter holds the level's gold. A won level brings one star.
        if (const ScreenObject* reward = s.Text(kGoldCounter)) won.coins += Number(reward->text).value_or(0);
        ++won.stars;
      }
      won.windowUp = true;
      game_.Tap(next->cx(), next->cy());
      return Frames(60);
    }
    if (!s.board.empty()) {
      // A won level's banner and bonus are watched to their end: a tap would cut the gold's count short.
      if (s.board != "quiet" || s.Text(kGoldCounter)) return Frames(5);
      // A Debug build floats its debug button over the board: a tap there would open the console.
      const ScreenObject* debugButton = s.Button("DebugOverlays/DebugButton");
      auto covered = [&](const ScreenObject& o) {
        return debugButton && o.rect[0] >= debugButton->rect[0] && o.rect[0] <= debugButton->rect[2] &&
               o.rect[1] >= debugButton->rect[1] && o.rect[1] <= debugButton->rect[3];
      };
      std::vector<const ScreenObject*> best;
      for (const ScreenObject& o : s.objects) {
        if (o.kind != "group" && o.kind != "special") continue;
        if (losing && o.kind == "special") continue;
        if (covered(o)) continue;
        // A group of a colour the level asks for before any other; a losing player takes the smallest groups.
        auto weigh = [&](const ScreenObject& g) {
          return g.kind == "special" ? specialSize : losing ? -g.size : g.size + (g.text == "goal" ? 100 : 0);
        };
        const int32_t size = weigh(o);
        const int32_t bestSize = best.empty() ? 0 : weigh(*best[0]);
        if (!best.empty() && size < bestSize) continue;
        if (!best.empty() && size > bestSize) best.clear();
        best.push_back(&o);
      }
      if (best.empty()) return Frames(5);
      const ScreenObject* pick = best[draw_() % best.size()];
      game_.Tap(pick->rect[0], pick->rect[1]);
      ++taps;
      return Frames(3);
    }
    if (TapButton(s, "UIGameBegin (Clone)/Root/MiddleGroup/ButtonPlay", 60)) return Did::Acted;
    if (const ScreenObject* level = s.Button("BottomButtonGroup/ButtonLevel/Root")) {
      seenHome = ReadHome(s);
      if (seenHome && seenHome->level > lastLevel) return Did::Waited;  // the path's end: the caller decides
      if (onHome && !onHome()) return Did::Lost;
      // What was done at home may have ended the path.
      if (seenHome && seenHome->level > lastLevel) return Did::Waited;
      game_.Tap(level->cx(), level->cy());
      return Frames(60);
    }
    return Frames(30) == Did::Acted ? Did::Waited : Did::Lost;
  }

  // Plays until home shows the level after the path's last one; the steps are a bound, not a count.
  bool PlayToTheEnd(int maxSteps = 3000) {
    for (int i = 0; i < maxSteps; ++i) {
      if (Step() == Did::Lost) return false;
      if (seenHome && seenHome->level > lastLevel) return true;
    }
    return false;
  }

  // Home once its counters stand still: two looks 60 frames apart agree, with the level button on top; none
  // when something else comes up meanwhile.
  std::optional<Home> SettledHome() {
    auto a = game_.Dump();
    for (int i = 0; a && i < 10; ++i) {
      if (!a->Button("BottomButtonGroup/ButtonLevel/Root") || !game_.Frames(60)) return std::nullopt;
      auto b = game_.Dump();
      if (!b) return std::nullopt;
      auto ha = ReadHome(*a), hb = ReadHome(*b);
      if (ha && hb && *ha == *hb && b->Button("BottomButtonGroup/ButtonLevel/Root")) return hb;
      a = std::move(b);
    }
    return std::nullopt;
  }

  static std::optional<Home> ReadHome(const Screen& s) {
    const ScreenObject* level = s.Text("ButtonLevel/Root/TextLevel");
    const ScreenObject* stars = s.Text("UICurrencyGroup (Clone)/Root/CoinButton/Root/CountText");
    const ScreenObject* coins = s.Text("UICurrencyGroup (Clone)/Root/DiamondButton/Root/CountText");
    const ScreenObject* room = s.Text("BottomButtonGroup/ButtonArea/Root/Slider/Text");
    // A finished room's button offers the next room in place of its progress.
    const bool finished = !room && s.Button("BottomButtonGroup/ButtonArea/RootUnlock");
    if (!level || !stars || !coins || (!room && !finished) || !Number(level->text)) return std::nullopt;
    return Home{*Number(level->text), stars->text, coins->text, finished ? std::string("finished") : room->text};
  }

  // The level the path plays to: home shows the level after it.
  int32_t lastLevel = 3;
  std::string name = "ana";
  std::string typedName;
  int32_t wins = 0, taps = 0;
  bool losing = false;  // plays the smallest groups, to run out of moves
  // The weight a special counts as against a group's size (a group the level asks for weighs its size + 100):
  // 1000 fires each at once, 104 as the wanted group that makes one.
  int32_t specialSize = 1000;
  std::optional<Home> seenHome;
  // The victories since home was last looked at, with their rewards as their windows showed them, and the
  // kills meanwhile (each may cut off one victory's window after its level was won).
  struct Won {
    int32_t levels = 0, coins = 0, stars = 0, kills = 0;
    bool windowUp = false;  // a victory window was up when the game was killed
  } won;
  // Called at home before the level button is tapped; false stops the run, and a `lastLevel` it lowers below
  // home's level ends the path there.
  std::function<bool()> onHome;

 private:
  Did Frames(int n) { return game_.Frames(n) ? Did::Acted : Did::Lost; }
  bool TapButton(const Screen& s, const std::string& suffix, int frames) {
    const ScreenObject* b = s.Button(suffix);
    if (!b) return false;
    game_.Tap(b->cx(), b->cy());
    game_.Frames(frames);
    return true;
  }

  GameProcess& game_;
  std::mt19937 draw_;
};

}  // namespace halvory::testing::firsthour
