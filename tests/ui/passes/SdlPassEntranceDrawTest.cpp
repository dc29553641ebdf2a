// The triple-match pass's entrance in the lobby's left column after a won level, its "+N" and claim button
// shown, as the desktop back end draws it off-screen, kept as a PNG file in the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "economy/ItemModel.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "framework/core/EventDispatcher.h"
#include "progress/activity/Model.h"
#include "progress/entrances/ControlCenterModel.h"
#include "storage/records/StorageTMatch.h"
#include "tests/monetisation/PassTesting.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/RewardTesting.h"
#include "ui/passes/UIPassEntrance.h"
#include "ui/triplematch/UITMatchRootController.h"

namespace {

// Stages one won level for a running pass activity and saves the lobby's picture of it. The
// fixture puts items, match progress and the activity list into shared singletons before it starts
// the off-screen target. The test then opens the lobby, moves the pass's points through its model
// and dispatches the result event. It checks what the entrance shows before the frame is drawn and
// written.
constexpr int kW = 360, kH = 640;

class SdlPassEntranceDrawTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(5);
    ControlCenterModel::Instance()->Init();
    Activity::Model::Instance()->Init(nullptr);
    const int64_t now = clock->NowUtcMs();
    QuenlowSDK::Network::API::Protocol::SGetResActivities list;
    auto* e = list.add_activities();
    e->set_activity_type(TMBattlePass::Model::kActivityType);
    e->set_activity_id("tm-pass-draw");
    // The times are in milliseconds around the test clock: started one hour ago, ends in one day,
    // rewards end in two. The pass is therefore open at "now", which the test asserts first.
    e->set_start_time(static_cast<uint64_t>(now - 3600000));
    e->set_end_time(static_cast<uint64_t>(now + 86400000));
    e->set_reward_end_time(static_cast<uint64_t>(now + 2 * 86400000));
    e->set_config(pass_testing::kSmallTable);
    Activity::Model::Instance()->ParseForTest(list);
    screen.Start();
  }
  void TearDown() override {
    // The target is stopped before the base fixture takes down what it was drawing.
    halvory::testing::ShotScreen::Stop();
    RewardTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlPassEntranceDrawTest, TheLobbyColumnShowsThePassGaugeItsPointsAndTheClaimButton) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto* pass = TMBattlePass::Model::Instance();
  ASSERT_TRUE(pass->IsActivityOpened(true));
  auto* lobby = UITMatchRootController::Open();
  ASSERT_NE(lobby, nullptr);
  RunSeconds(0.6f);
  auto entrance = lobby->gameObject()->GetComponentInChildren<TMBattlePass::UIEntrance>();
  ASSERT_TRUE(entrance) << "the pass's entrance joins the lobby's left column";

  pass->GetData()->SetCollectPoint(0);
  // At 0 points the rows that ask for 0 are already reached. Marking them claimed first leaves the
  // claim button to depend on the points won below.
  for (const auto& row : pass->GetRewardsConfigList())
    if (row.Point == 0) pass->ClaimedSuccess(row, 0);
  pass->SetEnterDifficult(2);  // 15 points: level 1 reached
  // The difficulty is set before the level is entered and the win follows the entry, so the 15
  // points belong to this one level.
  pass->OnGameEnter();
  pass->OnGameWin();
  auto level = std::make_shared<TMatchLevelData>();
  level->win = true;
  // The win changes the model; this event carries the level's result, and the entrance is checked
  // after it has had two seconds to play its gain.
  Framework::EventDispatcher::Instance()->DispatchEvent(
      std::make_shared<TMatch::TMatchResultExecuteEvent>(level, TMatch::TMatchResultExecuteType::Last));
  RunSeconds(2.0f);
  EXPECT_EQ(entrance->AddText(), "+15");
  EXPECT_TRUE(entrance->ClaimShown());
  screen.Draw(engine::DrawList::Main());
  // Same size as the target, and made after the draw, so the saved picture is this frame.
  engine::Texture2D shot(kW, kH);
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/pass-entrance-lobby.png"));
  halvory::testing::ExpectTextsInsideTheirImages(entrance->gameObject());
}

}  // namespace
