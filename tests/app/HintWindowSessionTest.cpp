// The mission-chain tip in the real game: a home without the chain's panel says nothing of it; the first home
// that shows the panel opens the tip, whose pages the player reads, and the step is recorded, so it shows no more.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/DecorationHome.h"
#include "support/SdkLogCapture.h"
#include "storage/records/StorageMain.h"
#include "ui/guide/GuideMissionChainController.h"
#include "ui/home/UIMainGroupController.h"

namespace {

using QuenlowSDK::Storage::StorageManager;
constexpr int32_t kTip = 202010;

class HintWindowSessionTest : public halvory::testing::DecorationHome {
 protected:
  static bool TipRecorded() {
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->Guide().FinishedGuideStep().Contains(kTip);
  }
  size_t TipsShown() const {
    return std::count_if(log.begin(), log.end(), [](const auto& l) { return l.text.find("Do Guide 202010") != std::string::npos; });
  }
};

TEST_F(HintWindowSessionTest, TheFirstWinsHomeShowsNoPanelAndSaysNothingOfIt) {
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
  EXPECT_EQ(TipsShown(), 0u) << "the tip spoke of a panel home does not show";
  EXPECT_FALSE(TipRecorded());
  EXPECT_NE(LiveBoard(), nullptr);
}

// The mission-chain check only shows the chain: its tip is no step of the home checks.
TEST_F(HintWindowSessionTest, AHomeWithThePanelShowsNoTipFromItsChecks) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30));
  auto* storage = StorageManager::Instance();
  storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(12);
  ASSERT_TRUE(storage->SaveToLocal() && storage->WaitForSaves());
  NewProcessOnTheSameData();
  engine::testing::CaptureSdkLog(log);
  ASSERT_TRUE(LandHome());
  ASSERT_NE(UIMainGroupController::Instance->MissionChainPart(), nullptr) << "home shows the chain's panel";
  EXPECT_EQ(TipsShown(), 0u);
  EXPECT_FALSE(TipRecorded());
}

}  // namespace
