// App helpers: screen-shape checks, sign names, the lack-of-resource box and its handlers, message boxes one
// frame later, and the return to login only from home or a play scene.
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/SceneFsm.h"
#include "app/TarvelDataUtils.h"
#include "app/UIInterface.h"
#include "engine/core/GameObject.h"
#include "framework/core/CoroutineManager.h"
#include "engine/ui/Screen.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "ui/UIManager.h"

namespace {

class AppHelpersTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UIManager::Instance()->Init();
    Framework::CoroutineManager::Instance()->Init();  // the routine host the game sets up first
    engine::testing::CaptureSdkLog(log);
  }
};

TEST_F(AppHelpersTest, APadIsAScreenShorterThanTenBySixteen) {
  struct Case {
    int32_t w, h;
    bool pad;
  } cases[] = {{1536, 2048, true}, {1000, 1600, false}, {750, 1334, false}, {1080, 2340, false}};
  for (const auto& c : cases) {
    engine::Screen::SetResolution(c.w, c.h);
    EXPECT_EQ(Global::IsPadScreen(), c.pad) << c.w << "x" << c.h;
  }
}

TEST_F(AppHelpersTest, OnlyPrizeAndNewHaveASignPicture) {
  EXPECT_EQ(Global::GetSignResName("prize"), "ui_public_pic_prize_bg");
  EXPECT_EQ(Global::GetSignResName("new"), "ui_public_pic_new_bg");
  EXPECT_EQ(Global::GetSignResName(""), "");
  EXPECT_EQ(Global::GetSignResName("Prize"), "");
}

TEST_F(AppHelpersTest, ALackOfDiamondsShowsNothingUnlessAHandlerIsRegistered) {
  auto* ui = UIInterface::Instance();
  ui->ShowLackResMsgBox(UIInterface::kDiamond, nullptr);
  RunFrames(2);
  EXPECT_EQ(UIManager::Instance()->GetCurWindowCount(), 0);

  int handled = 0;
  ui->RegResLack(UIInterface::kDiamond, [&](std::function<void()> cb) {
    ++handled;
    if (cb) cb();
  });
  ui->RegResLack(UIInterface::kDiamond, [](std::function<void()>) {});
  EXPECT_TRUE(LogContains("resource 101 already has a handler"));
  int continued = 0;
  ui->ShowLackResMsgBox(UIInterface::kDiamond, [&] { ++continued; });
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(continued, 1);
}

TEST_F(AppHelpersTest, TwoMessageBoxesAskedInOneFrameOpenInTheNext) {
  UIMsgBoxController::PopupInfo first, second;
  first.content = "first";
  second.content = "second";
  UIInterface::Instance()->ShowMsgBox(first);
  UIInterface::Instance()->ShowMsgBox(second);
  EXPECT_EQ(UIManager::Instance()->GetCurWindowCount(), 0);
  RunFrames(1);
  auto* box = UIManager::Instance()->GetOpenedWindowByPath("Home/UIMsgBox");
  EXPECT_NE(box, nullptr);
}

TEST_F(AppHelpersTest, BackToLoginFromTheLoadingSceneDoesNothing) {
  auto go = engine::GameObject::Create("SceneFsm");
  auto* fsm = go->AddComponent<SceneFsm>().get();
  TarvelDataUtils::Instance()->BackToLogin();  // no scene yet
  EXPECT_EQ(fsm->PendingChanges(), 0u);
}

}  // namespace
