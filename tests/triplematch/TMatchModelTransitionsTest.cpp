// The mode model's scene transitions, canvas settings and sounds: each transition covers the screen before
// its scene change, the level's exit reports its outcome, and a missing clip is a line and -1.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "analytics/QLBI.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "storage/StorageTestSupport.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSceneRoutes.h"

namespace {

class TMatchModelTransitionsTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    saved = TMatchSceneRoutes::Served();
    canvas = engine::GameObject::Create("RootCanvas");
    // A plain pointer to a component of the canvas, good for as long as the fixture holds the
    // canvas reference.
    scaler = canvas->AddComponent<engine::CanvasScaler>().get();
    auto& routes = TMatchSceneRoutes::Served();
    routes = {};
    routes.saveExistWindows = [this] { steps.push_back("save windows"); };
    // The step is noted before the callback runs, so a scene change made inside it lands after the
    // transition in the list.
    routes.showTransition = [this](std::function<void()> start) {
      steps.push_back("transition");
      start();
    };
    routes.showTMatchTransition = [this](std::function<void()> finish) {
      steps.push_back("tmatch transition");
      finish();
    };
    // The parameter keeps its exact type inside std::any; a test must cast to that same shared
    // pointer type, or the cast throws.
    routes.changeScene = [this](SceneType type, std::any param) {
      steps.push_back(SceneTypeName(type));
      params.push_back(std::move(param));
    };
    routes.rootCanvas = [this] { return canvas.get(); };
  }
  void TearDown() override {
    // The recorders capture this fixture, so leaving them served would let later calls reach a
    // destroyed object.
    TMatchSceneRoutes::Served() = saved;
    StorageTest::TearDown();
  }
  TMatchModel* Model() { return TMatchModel::Instance(); }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }

  TMatchSceneRoutes saved;
  engine::Ref<engine::GameObject> canvas;
  engine::CanvasScaler* scaler = nullptr;
  std::vector<std::string> steps;
  std::vector<std::any> params;
};

TEST_F(TMatchModelTransitionsTest, EachTransitionCoversTheScreenBeforeItsSceneChange) {
  Model()->EnterMatchLobby();
  EXPECT_EQ(steps, (std::vector<std::string>{"save windows", "transition", SceneTypeName(SceneType::TMLobby)}));
  auto lobby = std::any_cast<std::shared_ptr<FsmParamTMatchLobby>>(params.back());
  ASSERT_NE(lobby, nullptr) << "no parameter becomes an empty lobby parameter";
  EXPECT_EQ(lobby->lastMatchLevelData, nullptr);

  steps.clear();
  // Entering a game uses the mode's own transition, where entering the lobby uses the general one.
  Model()->EnterMatchGame();
  EXPECT_EQ(steps, (std::vector<std::string>{"save windows", "tmatch transition", SceneTypeName(SceneType::TMGame)}));
  auto level = std::any_cast<std::shared_ptr<FsmParamTMatch>>(params.back());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->level, Model()->GetMainLevel());
  EXPECT_NE(level->layoutCfg, nullptr);

  steps.clear();
  // Events are counted from here, so any sent earlier do not affect the result.
  size_t sent = QLBI::SentGameEvents().size();
  Model()->ExitMatchGame(nullptr, false, 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"save windows", "tmatch transition", SceneTypeName(SceneType::TMLobby)}));
  ASSERT_EQ(QLBI::SentGameEvents().size(), sent + 1);
  const auto& exit = QLBI::SentGameEvents().back();
  EXPECT_EQ(exit.type, GameEventType::GameEventMatchExitGame);
  EXPECT_EQ(exit.data[1], "timeout");
  EXPECT_NE(std::any_cast<std::shared_ptr<FsmParamTMatchLobby>>(params.back()), nullptr);

  // The same third argument gave "timeout" above; with the success flag set, the outcome is
  // "succeeded" whatever that number says.
  Model()->ExitMatchGame(nullptr, true, 1);
  EXPECT_EQ(QLBI::SentGameEvents().back().data[1], "succeeded");

  // Unserved, a scene change is refused with a line instead of silently doing nothing.
  TMatchSceneRoutes::Served() = {};
  Model()->EnterMatchGameFsm(true);
  EXPECT_TRUE(Logged("no scene state machine to change to"));
}

TEST_F(TMatchModelTransitionsTest, TheCanvasSettingsOfTheModeAndOfTheRestOfTheGame) {
  scaler->SetReferenceResolution({720, 1280});
  Model()->originMatchTM = 0.25f;
  Model()->SetOrientationPortraitResolution();
  EXPECT_EQ(scaler->referenceResolution().x, 720.0f) << "the portrait setting keeps the resolution";
  // Either the stored 0.25 or its complement, 1 - 0.25 = 0.75, is accepted. Both are exact in
  // binary, so comparing floats with == works here.
  float match = scaler->matchWidthOrHeight();
  EXPECT_TRUE(match == 0.25f || match == 0.75f) << match;
  Model()->SetOrientationLandspaceResolution();
  EXPECT_EQ(scaler->referenceResolution().x, 1080.0f);
  EXPECT_EQ(scaler->referenceResolution().y, 1920.0f);
  EXPECT_EQ(scaler->matchWidthOrHeight(), 0.0f);
}

TEST_F(TMatchModelTransitionsTest, ASoundPlaysFromTheModesFolderAndAMissingOneIsALineAndMinusOne) {
  // 0 is what a played sound returns here, so a caller has to test for -1 and not treat zero as
  // failure.
  EXPECT_EQ(Model()->PlaySound("Yx_Botton_tip", false), 0);
  EXPECT_EQ(Model()->PlaySound("Yx_Nothing", false), -1);
  EXPECT_TRUE(Logged("Play sound failed! Asset Yx_Nothing not exist."));
}
}  // namespace
