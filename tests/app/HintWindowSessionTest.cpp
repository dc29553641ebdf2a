// The tutorial's hint window on coming home from the second level: the player reads its pages on the way to
// the third level, and the step is recorded, so it shows no more.
#include <gtest/gtest.h>

#include "app/PlayerSession.h"
#include "support/SdkLogCapture.h"
#include "progress/guide/GuideSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "ui/guide/GuideMissionChainController.h"

namespace {

class HintWindowSessionTest : public halvory::testing::PlayerSession {};

TEST_F(HintWindowSessionTest, TheSecondWinHomeShowsItsHintWhosePagesLeadOnToTheThirdLevel) {
  engine::testing::CaptureSdkLog(log);
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  ListenForResults();
  int32_t stars = Now().stars;
  for (int attempt = 0; attempt < 6 && Now().passed < 2; ++attempt) {
    const int before = wins;
    PlayToEnd(LiveBoard(), false);
    ASSERT_EQ(wins, before + 1) << "the bot's taps win the first levels";
    ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(++stars));
  }
  ASSERT_EQ(Now().passed, 2);
  EXPECT_TRUE(LogContains("Do Guide 202010")) << "the hint window opened";
  auto& finished = QuenlowSDK::Storage::StorageManager::Instance()
                       ->GetStorage<QuenlowSDK::Storage::StorageMain>()
                       ->Guide()
                       .FinishedGuideStep();
  EXPECT_TRUE(finished.Contains(202010)) << "the hint step is recorded";
  EXPECT_EQ(engine::FindObjectOfType<GuideMissionChainController>(), nullptr) << "the hint window closed";
  EXPECT_NE(LiveBoard(), nullptr);
}

}  // namespace
