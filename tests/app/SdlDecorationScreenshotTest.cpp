// The decoration window as the desktop back end draws it off-screen over the room: a bubble over a node, then
// the choice row of the bought node, kept as PNG files in the build folder, with every text on its shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "app/DecorationHome.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "support/InputTesting.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::SdlOffscreen;

class SdlDecorationScreenshotTest : public halvory::testing::DecorationHome {
 protected:
  void SetUp() override {
    DecorationHome::SetUp();
    engine::DrawList::Enable(true);
    fs::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    DecorationHome::TearDown();
  }
  void AfterNewProcess() override { engine::DrawList::Enable(true); }
  void Shoot(const std::string& name) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
  }

  SdlOffscreen screen{kWidth, kHeight};
};

TEST_F(SdlDecorationScreenshotTest, TheBubbleAndTheChoiceRowAreDrawnWithEveryTextOnItsShape) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  RunSeconds(1.0f);
  ASSERT_TRUE(Deco()->Bubble(halvory::testing::kDecorationNode)->IsActive());
  Shoot("decoration-bubble");

  ASSERT_TRUE(TapWhenFree(BubblePath(halvory::testing::kDecorationNode)));
  ASSERT_TRUE(Deco()->PurchasePanel()->IsShown());
  RunSeconds(0.5f);
  Shoot("decoration-purchase-panel");
  halvory::testing::ExpectTextsInsideTheirImages(Deco()->PurchasePanel()->gameObject());

  ASSERT_TRUE(TapWhenFree("NodePurcharse/BuyGroup/BuyButton"));
  ASSERT_TRUE(RunUntil([] { return Deco()->SelectPanel()->IsActive(); }, 60 * 5)) << "no choice row";
  RunSeconds(1.0f);
  Shoot("decoration-choice-row");
  halvory::testing::ExpectTextsInsideTheirImages(Deco()->SelectPanel()->GameObject());
}

}  // namespace
