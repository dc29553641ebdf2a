// Inside a level the buy windows hold the board's input while open, each once, and closing them from outside
// gives it back without a report.
#include <gtest/gtest.h>

#include "app/BootToBoard.h"
#include "ui/UIManager.h"
#include "ui/match3/UIMatchBuyPropsADSController.h"
#include "ui/match3/UIMatchBuyPropsController.h"

namespace {

class BuyPropsInLevelTest : public halvory::testing::BootToBoard {};

TEST_F(BuyPropsInLevelTest, EachOpenBuyWindowHoldsTheInputOnceAndAnOutsideCloseReleasesItSilently) {
  auto* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  int reports = 0;
  auto report = [&](bool) { ++reports; };
  ASSERT_NE(UIMatchBuyPropsController::Show(5, report), nullptr);
  ASSERT_NE(UIMatchBuyPropsController::Show(5, report), nullptr);  // shown again: still one hold
  ASSERT_NE(UIMatchBuyPropsADSController::Show(1, report, true), nullptr);
  RunFrames(2);
  EXPECT_TRUE(board->IsInputLock());
  UIManager::Instance()->CloseWindow(UIMatchBuyPropsController::Path, true);
  EXPECT_TRUE(board->IsInputLock());
  UIManager::Instance()->CloseWindow(UIMatchBuyPropsADSController::Path, true);
  EXPECT_FALSE(board->IsInputLock());
  RunFrames(2);
  EXPECT_EQ(reports, 0);
}

}  // namespace
