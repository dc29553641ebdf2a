// A triple-match level played through the game's states and windows: its time runs out and a continue is
// bought for coins, which adds time; then it is won, the success window shows, and closing it goes back to
// the lobby with the won level handed to the lobby's tasks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SceneFsm.h"
#include "app/SceneFsmStates.h"
#include "app/TMatchGameStates.h"
#include "economy/ItemModel.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Screen.h"
#include "framework/core/Main.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UISettlementTimeoutController.h"
#include "ui/triplematch/UITMatchSuccessController.h"

namespace {

using namespace storage_testing;
using QuenlowSDK::Storage::StorageTMatch;
constexpr int32_t kCoin = 50001;

class TestGame : public Framework::Game {
 protected:
  void _InitSubSystems() override {}
};

class TMatchSettlementSessionTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    clock->SetUtcMs(1767139200000);
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    engine::Screen::SetResolution(1080, 1920);
    UIManager::Instance()->Init();
    game.Init();
    Get<StorageTMatch>()->SetMainLevel(5);
    // Level 5 teaches the second booster; that guide pauses the clock, and these sessions play past it.
    Get<StorageTMatch>()->Guide().GuideFinished().Set("GUIDE_112", "GUIDE_112");
    auto go = engine::GameObject::Create("SceneFsm");
    engine::DontDestroyOnLoad(go);
    scenes = go->AddComponent<SceneFsm>().get();
    RunFrames(1);
  }
  // Frames of the game: the player loop and the state machine's tick.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      RunFrames(1);
      game.Update();
    }
    return done();
  }
  static bool IsOpen(const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened();
  }
  TestGame game;
  SceneFsm* scenes = nullptr;
};

TEST_F(TMatchSettlementSessionTest, ATimeOutIsContinuedForCoinsAndAWinGoesThroughTheSuccessWindowToTheLobby) {
  ItemModel::Instance()->Add(kCoin, 100);
  game.ChangeState(StateLoading::Instance(), true, nullptr, false, std::any{});
  RunSeconds(0.25f);
  game.ChangeState(StateTMatchLobby::Instance(), true, nullptr, false, std::make_shared<FsmParamTMatchLobby>());
  RunSeconds(0.3f);
  auto param = TMatchModel::Instance()->GetCurTMatchParam();
  ASSERT_TRUE(param && param->layoutCfg);
  auto layout = std::make_shared<Quenlow::Config::TMatch::Layout>(*param->layoutCfg);
  layout->LevelTimes = 3;  // a short level, so that its time runs out
  param->layoutCfg = layout;
  game.ChangeState(StateTMatch::Instance(), true, nullptr, true, param);

  ASSERT_TRUE(RunUntil([] { return IsOpen(UISettlementTimeoutController::Path); }, 20.0f)) << "no time-out offer";
  auto* controller = TMatchSystem::LevelController;
  ASSERT_NE(controller, nullptr);
  EXPECT_LE(controller->LevelData()->LastTimes, 0.0f);
  UIManager::Instance()->GetOpenedWindowByPath(UISettlementTimeoutController::Path)
      ->SimulateButtonClick("Root/layout2/PlayButton");
  ASSERT_TRUE(RunUntil([] { return !IsOpen(UISettlementTimeoutController::Path); }, 2.0f));
  RunUntil([] { return false; }, 0.5f);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10) << "the continue cost 90 coins";
  EXPECT_GT(controller->LevelData()->LastTimes, 20.0f) << "the revive clock added 30 s";
  EXPECT_FALSE(controller->LevelData()->isSettlement);

  // The head-up window reports the last target card finished.
  TMatch::Dispatch(TMatch::TMatchEventName::TARGET_FINISH);
  ASSERT_TRUE(RunUntil([] { return IsOpen(UITMatchSuccessController::Path); }, 3.0f));
  EXPECT_EQ(Get<StorageTMatch>()->MainLevel(), 6);
  UIManager::Instance()->GetOpenedWindowByPath(UITMatchSuccessController::Path)->SimulateButtonClick("Root/PlayButton/Button");
  ASSERT_TRUE(RunUntil([this] { return scenes->PendingChanges() == 0 && scenes->GetCurrSceneType() == SceneType::TMLobby; },
                       5.0f))
      << "the success window leads back to the lobby";
  EXPECT_TRUE(RunUntil([] { return !IsOpen(UITMatchSuccessController::Path); }, 1.0f));
  auto stored = TMatchLevelData::Parse(engine::Prefs::GetString(TMatchLevelData::kResultKey), "session");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->level, 5);
  EXPECT_TRUE(stored->win);
}

}  // namespace
