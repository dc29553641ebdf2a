// From home, the level start window's Play enters the next level behind the transition, once however often
// it is tapped.
#include <gtest/gtest.h>

#include "app/BootToBoard.h"
#include "app/ClientMgr.h"
#include "economy/UserData.h"
#include "match3/MatchGameData.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/match3/UIGameBeginController.h"

namespace {

// Play is pressed through the real boot, home and transition path here, so the scene wait below
// has to cover several seconds of frames.
class LevelStartInGameTest : public halvory::testing::BootToBoard {
 protected:
  // Steps one frame at a time and gives false once maxFrames have passed. A matching scene type is
  // not enough: no scene change may be pending, and a level also needs a board that is
  // progressing.
  bool RunUntilScene(SceneType type, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      RunFrames(1);
      // Both pointers are fetched again after each frame because either may be null while scenes
      // change.
      SceneFsm* fsm = SceneFsm::mInstance.get();
      auto* board = MatchGame::MatchGameMain::Instance();
      if (fsm && fsm->GetCurrSceneType() == type && fsm->PendingChanges() == 0 &&
          (type != SceneType::MatchGame || (board && board->isGameProgressing)))
        return true;
    }
    return false;
  }
};

TEST_F(LevelStartInGameTest, PlayTappedTwiceFromHomeEntersTheNextLevelOnce) {
  ASSERT_NE(BootToLiveBoard(), nullptr);
  auto* m3 = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  // One played level makes level 2 the next one, which the CurLevelID check expects.
  m3->SetPlayedLevelCount(1);
  ClientMgr::Instance()->BeforeEnterWorld(nullptr);
  ASSERT_TRUE(RunUntilScene(SceneType::Home, 900));
  UserData::Instance()->SetRes(ResourceId::Energy, 5);
  auto* begin = dynamic_cast<UIGameBeginController*>(UIManager::Instance()->OpenWindow(UINameConst::GameBegin));
  ASSERT_NE(begin, nullptr);
  RunFrames(2);
  // No frame runs between the two presses, so the second arrives before the window can close. Two
  // starts would leave 3 of the 5 lives instead of 4.
  begin->OnPlayClicked();
  begin->OnPlayClicked();
  ASSERT_TRUE(RunUntilScene(SceneType::MatchGame, 1200));
  EXPECT_EQ(MatchGame::MatchGameData::Instance()->CurLevelID, 2);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Energy), 4);
  EXPECT_TRUE(MatchGame::MatchGameData::Instance()->UseEnergy);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::GameBegin), nullptr);
}

}  // namespace
