// The desktop ad placeholder as the desktop back end draws it off-screen, kept as a PNG in the build folder to
// look at: the title, the stage, the countdown and the close button where a thumb finds it, texts inside their
// boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "tests/ui/ads/DesktopAdTesting.h"

namespace {

constexpr int kW = 360, kH = 640;

using SdlDesktopAdDrawTest = halvory::testing::ShotScreenTest<ads_testing::DesktopAdTest, kW, kH>;

TEST_F(SdlDesktopAdDrawTest, ARewardedVideoShowsItsCountdownAndACloseButtonAtTheBottom) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  std::vector<bool> answers;
  UIWindow* w = StartVideo(answers);
  ASSERT_NE(w, nullptr);
  RunSeconds(1.2f);
  screen.Draw(engine::DrawList::Main());
  engine::Texture2D shot(kW, kH);
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/desktop-ad.png"));
  auto* button = w->transform()->Find("Content/ButtonClose");
  ASSERT_NE(button, nullptr);
  auto [x, y] = halvory::testing::RectCentrePixel(button, kH);
  EXPECT_GT(y, kH * 3 / 4) << "the close button sits in the lower quarter";
  const engine::Color32 orange = screen.At(x - 80, y);  // beside its label
  EXPECT_GT(orange.r, orange.b + 60) << "the orange close button";
  halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());
  EXPECT_EQ(Countdown(w), "Reward in 4 s");
}

}  // namespace
