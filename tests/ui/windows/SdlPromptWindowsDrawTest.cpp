// The rate-us, like-us, tracking and progress-choice windows as the desktop back end draws them off-screen,
// kept as PNG files in the build folder to look at: their texts inside their panels and buttons, the buttons
// in the lower half where a thumb finds them; the not-enough-stars box with its picture and character, and the
// characters of both below their titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/UINameConst.h"
#include "network/proto/profile.pb.h"
#include "services/RateUsModel.h"
#include "storage/StorageManager.h"
#include "support/LocaleTesting.h"
#include "app/UIInterface.h"
#include "home/resources/StoryDataConfigManager.h"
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
  // Along the title's middle, beside its words and left of the close button, only `background` shows.
  void ExpectTitleRowClear(UIWindow* w, const std::string& path, engine::Color32 background) {
    auto* title = w->transform()->Find(path)->gameObject()->GetComponent<engine::Text>().get();
    ASSERT_NE(title, nullptr);
    const auto t = halvory::testing::ScreenRect(title->transform());
    // The words' width in pixels: the text's own units scaled as its rectangle is on the screen.
    const float toPixels = (t[2] - t[0]) / static_cast<engine::RectTransform*>(title->transform())->rect().width;
    const float mid = (t[0] + t[2]) / 2, half = title->preferredWidth() * toPixels / 2 + 4;
    const int y = kH - 1 - static_cast<int>((t[1] + t[3]) / 2);
    const float right = std::min(t[2], halvory::testing::ScreenRect(w->transform()->Find("Root/CloseButton"))[0]);
    int covered = 0;
    for (int x = static_cast<int>(t[0]) + 2; x < static_cast<int>(right) - 2; ++x)
      if ((x < mid - half || x > mid + half) && !screen.Near(screen.At(x, y), background, 12)) ++covered;
    EXPECT_EQ(covered, 0) << "something is drawn over the title's row of " << w->gameObject()->name;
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

// The box a purchase without enough stars opens shows its picture of stars, not a plain square, and its character
// stands below its title: along the title's middle, beside its words and left of the close button, only the
// panel shows.
TEST_F(SdlPromptWindowsDrawTest, TheNotEnoughStarsBoxShowsItsPictureAndItsTitleStandsClear) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  StoryDataConfigManager::Instance()->InitConfigs();  // the box's character
  Framework::CoroutineManager::Instance()->Init();  // the box opens a frame later
  UIInterface::Instance()->ShowLackResMsgBox(201, [] {});
  RunSeconds(0.6f);
  auto* w = M().GetOpenedWindowByPath(UINameConst::UIMsgBoxWithTexture);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->transform()->Find("Root/Middle/Person/Person")->GetChild(0), nullptr) << "no character";
  auto* picture = w->transform()->Find("Root/Icons/Golds")->gameObject()->GetComponent<engine::Image>().get();
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->sprite(), nullptr) << "the picture is a plain square";
  auto* panel = w->transform()->Find("Root");
  const engine::Color32 cream = screen.ShootAt("not-enough-stars-box", panel, 0.5f, 0.02f);
  // The picture's corners show the panel: a star, not a filled square.
  const auto p = halvory::testing::ScreenRect(picture->transform());
  EXPECT_TRUE(screen.Near(screen.At(static_cast<int>(p[0]) + 3, kH - 1 - static_cast<int>(p[3]) + 3), cream, 12));

  auto* title = w->transform()->Find("Root/TitleText")->gameObject()->GetComponent<engine::Text>().get();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Not enough stars");
  ExpectTitleRowClear(w, "Root/TitleText", cream);
}

// The rate-us window's character stands below its title as well.
TEST_F(SdlPromptWindowsDrawTest, TheRateUsWindowsCharacterStandsBelowItsTitle) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  StoryDataConfigManager::Instance()->InitConfigs();  // the window's character
  auto* w = M().OpenTarvelWindow(UINameConst::UIRateUs, UIWindowType::PopupTip, {});
  ASSERT_NE(w, nullptr);
  RunSeconds(0.6f);
  ASSERT_GT(w->transform()->Find("Root/Middle/Person")->childCount(), 0) << "no character";
  const engine::Color32 panel = screen.ShootAt("rate-us-character", w->transform()->Find("Root"), 0.5f, 0.02f);
  ExpectTitleRowClear(w, "Root/Title", panel);
  // Over the words themselves only the words show: each pixel along the title's middle is the panel, the
  // words' colour or a blend of the two at their edges.
  auto* title = w->transform()->Find("Root/Title")->gameObject()->GetComponent<engine::Text>().get();
  ASSERT_NE(title, nullptr);
  const engine::Color32 ink = title->color();
  const auto t = halvory::testing::ScreenRect(title->transform());
  const int y = kH - 1 - static_cast<int>((t[1] + t[3]) / 2);
  int foreign = 0;
  for (int x = static_cast<int>(t[0]) + 2; x < static_cast<int>(t[2]) - 2; ++x) {
    const engine::Color32 c = screen.At(x, y);
    bool blend = false;
    for (int k = 0; k <= 16 && !blend; ++k) {
      const auto mix = [&](uint8_t a, uint8_t b) { return a + (b - a) * k / 16; };
      blend = screen.Near(c, engine::Color32(mix(panel.r, ink.r), mix(panel.g, ink.g), mix(panel.b, ink.b), 255), 16);
    }
    foreign += blend ? 0 : 1;
  }
  EXPECT_EQ(foreign, 0) << "something is drawn over the title's words";
}

}  // namespace
