// The room camera: its slide after the currency bar and the room snapshot.
#include <gtest/gtest.h>

#include "economy/CurrencyUtils.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"
#include "framework/core/CoroutineManager.h"
#include "ui/CameraManager.h"
#include "support/EngineTest.h"

using namespace Framework;

namespace {

class CameraManagerTest : public engine::testing::EngineTest {
 protected:
  engine::Camera* MakeMainCamera() {
    auto go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 9.6f;
    go->transform()->SetPosition({0, 0, -5});
    return cam.get();
  }
};

TEST_F(CameraManagerTest, RoomCameraFollowsTheCurrencyBarToThePageTarget) {
  engine::Screen::SetResolution(1080, 1920);
  CoroutineManager::Instance()->Init();
  engine::Camera* cam = MakeMainCamera();
  auto barGo = engine::GameObject::Create("CurrencyBar");
  auto* bar = barGo->AddComponent<engine::RectTransform>().get();
  CurrencyUtils::InsUi = barGo->AddComponent<UICurrencyGroupController>();

  RoomCameraSlideCampanion companion;
  companion.SlideX(1080, 0.4f, false);
  engine::tween::DOAnchorPosX(bar, 1080.0f, 0.4f)->SetEase(engine::Ease::Linear);
  EXPECT_FLOAT_EQ(cam->transform()->position().x, 0.0f);  // the first step does not move
  RunSeconds(0.2f);
  // Halfway through the bar's move, halfway to the target; the camera reads the bar before
  // the frame's tweens run, so it trails by one frame (0.45 units at 60 fps).
  EXPECT_NEAR(cam->transform()->position().x, -5.4f, 0.5f);
  EXPECT_NEAR(cam->transform()->position().x, bar->anchoredPosition().x / 1080.0f * -10.8f, 0.5f);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(cam->transform()->position().x, -10.8f);
  EXPECT_FLOAT_EQ(cam->transform()->position().z, -5.0f);

  companion.SlideX(0, 0.0f, false);  // a zero duration lands on the first step
  EXPECT_FLOAT_EQ(cam->transform()->position().x, 0.0f);
  companion.SlideX(-2160, 0.4f, true);
  EXPECT_FLOAT_EQ(cam->transform()->position().x, 21.6f);
}

TEST_F(CameraManagerTest, RoomSnapshotIsHalfTheScreen) {
  engine::Screen::SetResolution(1081, 1921);
  MakeMainCamera();
  CameraManager::SaveRoom2Tex();
  ASSERT_TRUE(CameraManager::RoomRT());
  EXPECT_EQ(CameraManager::RoomRT()->width, 540);
  EXPECT_EQ(CameraManager::RoomRT()->height, 960);
  EXPECT_EQ(CameraManager::BGTexture()->width, 540);
}

}  // namespace
