// A player out of moves buys the continue with diamonds from the shipped price list and plays on: the price
// is taken once, the moves come back and the board takes taps again until the level ends.
#include <gtest/gtest.h>

#include "app/PlayerSession.h"
#include "economy/DiamondModel.h"
#include "framework/core/UINameConst.h"
#include "match3/MatchConfigManager.h"
#include "ui/home/UIMainGroupController.h"

namespace {

class ContinueSessionTest : public halvory::testing::PlayerSession {};

TEST_F(ContinueSessionTest, AContinueBoughtWithDiamondsGivesMovesAndTheLevelPlaysOn) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  ListenForResults();
  // The first level won, then levels played badly until one is lost.
  PlayToEnd(board, false);
  ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(1));
  const int32_t price = MatchGame::MatchConfigManager::Instance()->GlobalData()->GetAddFiveStepCost(0);
  ASSERT_GT(price, 0) << "the shipped first continue has a price";
  // Enough diamonds for one continue, as a shop purchase would leave them.
  DiamondModel::Instance()->AddDiamond(price, ItemChangeReason::Iap);
  ASSERT_NO_FATAL_FAILURE(PlayBadlyUntilALoss());
  ASSERT_EQ(losses, 1) << "no level was lost";
  ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIAddFiveStep); }, 60 * 5));
  const int32_t diamonds = DiamondModel::Instance()->DiamondNumber();
  ASSERT_GE(diamonds, price);
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIAddFiveStep, "Root/MiddleGroup/ButtonBuy") &&
                                       !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIAddFiveStep); },
                       60 * 5))
      << "the buy button did not take the tap";
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), diamonds - price) << "the price is taken once";
  ASSERT_TRUE(RunUntil([] { return LiveBoard() != nullptr; }, 60 * 10)) << "the board takes taps again";
  EXPECT_GT(GoalStepManager::Instance()->LeftStep(), 0) << "the continue gave moves";
  const int ended = wins + losses;
  PlayToEnd(LiveBoard(), true);
  EXPECT_EQ(wins + losses, ended + 1) << "the level plays on to its end";
}

}  // namespace
