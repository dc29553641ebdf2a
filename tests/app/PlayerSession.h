// A player's session in the real game for tests: boots, taps at screen positions, plays a level to its end
// with the player bot, and reads where the player stands. The board and windows are read to choose taps,
// never called.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/BootToBoard.h"
#include "app/SceneFsm.h"
#include "economy/UserData.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "match3/ConstData.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "support/InputTesting.h"
#include "support/PlayerBot.h"
#include "framework/core/UINameConst.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"

namespace halvory::testing {

// What a player sees of their progress between sessions.
struct Progress {
  int32_t passed = 0, stars = 0, gold = 0, lives = 0;
  bool operator==(const Progress&) const = default;
};
inline void PrintTo(const Progress& p, std::ostream* os) {
  *os << "passed " << p.passed << ", stars " << p.stars << ", gold " << p.gold << ", lives " << p.lives;
}

class PlayerSession : public BootToBoard {
 protected:
  using GoalStepManager = MatchGame::GoalStepManager;
  using MatchGameMain = MatchGame::MatchGameMain;

  // Counts the board's results; listened to once the game has booted.
  void ListenForResults() {
    auto* events = Framework::EventDispatcher::Instance();
    events->AddEventListener(MatchGame::ConstData::EventGameWin, Framework::EventListener([this](Framework::BaseEvent&) { ++wins; }));
    events->AddEventListener(MatchGame::ConstData::EventGameLose, Framework::EventListener([this](Framework::BaseEvent&) { ++losses; }));
  }

  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      RunFrames(1);
      FollowGuide();
    }
    return done();
  }

  static engine::GameObject* Child(const std::string& window, const std::string& path) {
    UIWindow* w = UIManager::Instance()->GetOpenedWindowByPath(window);
    auto* t = w ? w->transform()->Find(path) : nullptr;
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
  }

  // A tap on the middle of the button where it is drawn; false when it is not on screen.
  bool TapButton(const std::string& window, const std::string& path) {
    engine::GameObject* go = Child(window, path);
    auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    if (!rt) return false;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    engine::testing::Tap(engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    RunFrames(3);
    return true;
  }

  void TapCell(MatchGameMain* board, int32_t x, int32_t y) {
    const engine::Vector3 at = board->CellToScreen(x, y);
    engine::testing::Tap(engine::Vector2(at.x, at.y));
    RunFrames(3);
  }

  static bool Quiet(MatchGameMain* board) {
    return board && board->isGameProgressing && !board->IsInputLock() && !board->IsPause() && board->IsAllObjNormal() &&
           !GoalStepManager::Instance()->IsDecisionPending();
  }

  // Taps until the level ends: the largest group each turn, or to lose, a smallest group away from the targets.
  void PlayToEnd(MatchGameMain* board, bool toLose) {
    const int before = wins + losses;
    halvory::testing::PlayerBot bot(7);
    for (int tap = 0; tap < 200 && wins + losses == before; ++tap) {
      // A tutorial step pauses the board's input; the bot taps where its hole is.
      ASSERT_TRUE(RunUntil([&] { return wins + losses != before || Quiet(board); }, 900))
          << "the board took no taps after tap " << tap;
      if (wins + losses != before) break;
      std::optional<std::pair<int32_t, int32_t>> cell = toLose ? PoorestGroup(*board) : bot.Choose(*board);
      ASSERT_TRUE(cell) << "nothing to tap after tap " << tap;
      TapCell(board, cell->first, cell->second);
    }
    ASSERT_NE(wins + losses, before) << "the level did not end";
  }

  // The smallest group of two or more whose colour the level does not ask for (a target colour only when nothing
  // else is left), found on the cells as they stand, so that the steps run out.
  static std::optional<std::pair<int32_t, int32_t>> PoorestGroup(const MatchGameMain& board) {
    using MatchGame::GameBaseObject;
    const auto targets = GoalStepManager::Instance()->GetLevelTargets();
    auto top = [&](int32_t x, int32_t y) -> const GameBaseObject* {
      const MatchGame::BoardBlock* b = board.GetBlock(x, y);
      const GameBaseObject* o = b ? b->GetFilledObjectFromTop() : nullptr;
      return o && MatchGame::ConstData::IsMatchItem(o->ObjectType) &&
                     o->CurState == MatchGame::GameBaseObjectCurrentState::Normal
                 ? o
                 : nullptr;
    };
    std::optional<std::pair<int32_t, int32_t>> pick;
    size_t best = SIZE_MAX;
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int32_t x = board.xMin(); x <= board.xMax(); ++x)
      for (int32_t y = board.yMin(); y <= board.yMax(); ++y) {
        const GameBaseObject* o = top(x, y);
        if (!o || std::find(seen.begin(), seen.end(), std::make_pair(x, y)) != seen.end()) continue;
        std::vector<std::pair<int32_t, int32_t>> group{{x, y}};
        seen.push_back({x, y});
        for (size_t i = 0; i < group.size(); ++i)
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const std::pair<int32_t, int32_t> n{group[i].first + dx, group[i].second + dy};
            const GameBaseObject* q = top(n.first, n.second);
            if (!q || q->ObjectType != o->ObjectType || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
            seen.push_back(n);
            group.push_back(n);
          }
        if (group.size() < 2) continue;
        const bool wanted = std::find(targets.begin(), targets.end(), o->ObjectType) != targets.end();
        const size_t score = group.size() + (wanted ? 1000 : 0);
        if (score < best) best = score, pick = group.front();
      }
    return pick;
  }

  static SceneType Scene() {
    SceneFsm* fsm = SceneFsm::mInstance.get();
    return fsm && fsm->PendingChanges() == 0 ? fsm->GetCurrSceneType() : SceneType::Loading;
  }

  static MatchGameMain* LiveBoard() {
    auto* board = MatchGameMain::Instance();
    return Scene() == SceneType::MatchGame && Quiet(board) ? board : nullptr;
  }

  static Progress Now() {
    auto* wallet = UserData::Instance();
    return {InGameLevelSubSystem::Instance()->GetPassedLevelCount(), wallet->GetRes(ResourceId::Coin),
            wallet->GetRes(ResourceId::Diamond), wallet->GetRes(ResourceId::Energy)};
  }


  // From a won board: the victory window (with one more star), home, the play button, the level start window,
  // and the next level's board taking taps, with one life spent.
  void AfterWinToNextBoard(int32_t stars) {
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess); }, 60 * 30))
        << "no victory window";
    EXPECT_EQ(Now().stars, stars) << "a won level adds a star";
    ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                         !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess); },
                         60 * 5))
        << "the victory window's continue did not take the tap";
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::Home && UIMainGroupController::Instance; }, 60 * 20))
        << "the player did not land home after the win";
    // The player watches the level's reward land on the bar; the home checks go on after it.
    ASSERT_TRUE(RunUntil([] { return !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIHomeFlyStar) &&
                                     !UIManager::Instance()->GetOpenedWindowByPath("Common/UIRewardFlyCoin"); },
                         60 * 10))
        << "the reward flight home never ended";
    ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath) &&
                                         UIManager::Instance()->GetOpenedWindowByPath(UINameConst::GameBegin); },
                         60 * 5))
        << "the home play button opened no level start window" << [] {
             std::string out;
             for (auto l : {UIWindowLayer::Normal, UIWindowLayer::ForeGround, UIWindowLayer::Tips, UIWindowLayer::Notice, UIWindowLayer::Guide, UIWindowLayer::Waiting})
               for (auto* w : UIManager::Instance()->LayerWindows(l)) out += " " + w->WindowName() + (w->gameObject()->activeInHierarchy() ? "+" : "-");
             return out;
           }();
    const int32_t lives = Now().lives;
    // The tutorial may press play itself (its step on the level start window); either way the window goes.
    ASSERT_TRUE(RunUntil([this] {
      TapButton(UINameConst::GameBegin, "Root/MiddleGroup/ButtonPlay");
      return !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::GameBegin);
    }, 60 * 5))
        << "the level start window's play did not take the tap";
    ASSERT_TRUE(RunUntil([] { return LiveBoard() != nullptr; }, 60 * 30)) << "the next level never took taps";
    EXPECT_EQ(Now().lives, lives - 1) << "a level start spends a life";
  }

  // From the level after a win: levels played badly until one is lost (an easy level may still be won through
  // its cascades, and then the next is tried), up to `lastLevel`.
  void PlayBadlyUntilALoss(int lastLevel = 8) {
    for (int level = InGameLevelSubSystem::Instance()->GetCurLevelCount(); level <= lastLevel && losses == 0; ++level) {
      const int before = wins;
      const int32_t stars = Now().stars;
      PlayToEnd(LiveBoard(), true);
      if (wins == before) break;
      ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(stars + 1));
    }
  }

  int wins = 0, losses = 0;
};

}  // namespace halvory::testing
