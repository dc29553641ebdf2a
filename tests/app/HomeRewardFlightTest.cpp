// The second level, started from the level start window and won: on the way home its star and coins fly onto
// the currency bar, whose counters end on the wallet's values, and the home checks go on after the flight; the
// star counter's earn-stars window then leads to the level start window.
#include <gtest/gtest.h>

#include "app/PlayerSession.h"
#include "economy/CurrencyUtils.h"
#include "framework/core/UINameConst.h"
#include "ui/home/UIMainGroupController.h"

namespace {

using halvory::testing::PlayerSession;

class HomeRewardFlightTest : public PlayerSession {
 protected:
  static bool Open(const std::string& path) { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }
};

TEST_F(HomeRewardFlightTest, AWonLevelsRewardFliesOntoTheBarAndTheEarnStarsWindowLeadsToTheNextLevel) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  ListenForResults();
  const int32_t stars = Now().stars;
  PlayToEnd(board, false);
  ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(stars + 1));
  PlayToEnd(LiveBoard(), false);
  ASSERT_EQ(wins, 2);
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIGameSuccess); }, 60 * 30)) << "no victory window";
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                       !Open(UINameConst::UIGameSuccess); },
                       60 * 5));
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIHomeFlyStar); }, 60 * 20)) << "no star flight at home";
  auto* bar = CurrencyUtils::InsUi.get();
  ASSERT_NE(bar, nullptr) << "the bar is up under the flight";
  EXPECT_EQ(bar->shownCoin(), Now().stars - 1) << "the counter waits for the star";
  int checks = 0;
  auto homeChecks = UIMainGroupController::ExternalCheck;
  ASSERT_TRUE(homeChecks);
  UIMainGroupController::ExternalCheck = [&checks, homeChecks] {
    ++checks;
    homeChecks();
  };
  ASSERT_TRUE(RunUntil([] { return !Open(UINameConst::UIHomeFlyStar) && !Open("Common/UIRewardFlyCoin"); }, 60 * 10))
      << "the flight never ended";
  RunSeconds(1.2f);
  EXPECT_EQ(checks, 1) << "the chain ends in the home checks";
  ASSERT_EQ(CurrencyUtils::InsUi.get(), bar);
  EXPECT_EQ(bar->shownCoin(), Now().stars);
  EXPECT_EQ(bar->shownDiamond(), Now().gold);

  // Wanting more stars: the earn-stars window, and its button to the level start window once it has closed.
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UICurrencyGroup, "Root/CoinButton") &&
                                       Open(UINameConst::GoToGame); },
                       60 * 10))
      << "the star counter opened no earn-stars window";
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::GoToGame, "Root/MiddleGroup/ButtonContinue") &&
                                       !Open(UINameConst::GoToGame); },
                       60 * 5));
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::GameBegin); }, 60 * 5)) << "no level start window";
}

}  // namespace
