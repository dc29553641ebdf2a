// The rate-us, like-us, tracking and progress-choice windows as the desktop back end draws them off-screen,
// kept as PNG files in the build folder to look at: their texts inside their panels and buttons, the buttons
// in the lower half where a thumb finds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/core/UINameConst.h"
#include "network/proto/profile.pb.h"
#include "services/RateUsModel.h"
#include "storage/StorageManager.h"
#include "support/LocaleTesting.h"
#include "ui/RewardTesting.h"
#include "ui/windows/UIChooseProgressController.h"

namespace {

constexpr int kW = 360, kH = 640;

class SdlPromptWindowsDrawTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    halvory::testing::LoadShippedLocaleTables();
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    RewardTest::TearDown();
  }
  void Shoot(const std::string& name) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kW, kH);
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png"));
  }
  // The button's centre lies in the lower half of the screen.
  static void ExpectLow(UIWindow* w, const std::string& path) {
    auto* rt = dynamic_cast<engine::RectTransform*>(w->transform()->Find(path));
    ASSERT_NE(rt, nullptr) << path;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_LT((c[0].y + c[2].y) / 2, kH / 2.0f) << path;
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlPromptWindowsDrawTest, ThePromptsShowTheirTextsAndButtons) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  struct Case {
    std::string path, shot;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {UINameConst::UIRateUs, "rate-us-window", {"Root/LikeUsButton", "Root/RateUsButton"}},
      {UINameConst::UILikeUs, "like-us-window", {"Root/LikeUsButton", "Root/LaterButton"}},
      {UINameConst::UIIDFA, "tracking-window", {"Root/UI/ButtonGroup/ButtonContinue", "Root/UI/ButtonGroup/ButtonNotThisTime"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto* w = M().OpenTarvelWindow(c.path, UIWindowType::PopupTip, {});
    ASSERT_NE(w, nullptr);
    RunSeconds(0.6f);
    Shoot(c.shot);
    halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());
    for (const auto& b : c.buttons) ExpectLow(w, b);
    M().CloseWindow(c.path, true);
    RunSeconds(1.0f);
  }
  auto profile = std::make_shared<QuenlowSDK::Network::API::Protocol::Profile>();
  profile->set_json(QuenlowSDK::Storage::StorageManager::Instance()->ToJson());
  auto* choose = dynamic_cast<UIChooseProgressController*>(
      M().OpenTarvelWindow(UINameConst::UIChooseProgress, UIWindowType::PopupTip, {}));
  ASSERT_NE(choose, nullptr);
  choose->SetData(profile);
  RunSeconds(0.6f);
  Shoot("choose-progress-window");
  halvory::testing::ExpectTextsInsideTheirImages(choose->gameObject());
  ExpectLow(choose, "Root/Middle/LeftGroup/Button");
}

}  // namespace
