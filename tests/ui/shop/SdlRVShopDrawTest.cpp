// The rewarded-video shop window in each shipped language, as the desktop back end draws it off-screen, in its
// in-progress and finished views: every text sits inside its shape, the watch buttons and their locks are drawn
// as such; the pictures stay in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "framework/core/UINameConst.h"
#include "monetisation/AdSubSystem.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "tests/engine/backends/sdl2/SdlOffscreen.h"
#include "tests/monetisation/AdTableTesting.h"
#include "ui/RewardTesting.h"

namespace ui_testing {
namespace {

// Runs one scenario per locale: the fixture switches the language, starts the off-screen back end
// and installs a small ad table, and the test opens the window twice. The first opening has one
// step claimed and the second has the list index past the end of the chain, which gives the
// finished view. Shoot draws, saves the picture and checks the texts, and the test then reads
// single pixels of the frame just drawn. Rectangles are left, bottom, right, top with y growing
// upwards, while pixel rows are counted from the top, so y is flipped before a pixel is read.
constexpr int kW = 540, kH = 960;

class SdlRVShopDrawTest : public RewardTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // The locale and the ad table must be in place before the window opens, because its texts and
  // rows are built from them. The locale is switched only when it differs from the current one, so
  // a false result can count as a failure.
  void SetUp() override {
    RewardTest::SetUp();
    if (GetParam() != LocalizationManager::Instance()->current_locale) {
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(GetParam()));
    }
    screen.Start();
    // In a list, commas separate steps and "#" joins the bonuses of one step: "5,6,5#6,7,8#6"
    // makes five steps, matching the five entries of its colorlist. The chain names two lists, so
    // index 0 and 1 are lists and 2 lies past the end.
    ad_testing::UseAdTable(nlohmann::json::parse(R"({
      "bonus": [{"id": 5, "rewardid": 101, "num": 7}, {"id": 6, "rewardid": 201, "num": 30},
                {"id": 7, "rewardid": 1, "num": 1}, {"id": 8, "rewardid": 302, "num": 1800}],
      "rvshoplist": [{"id": 10, "list": "5,6,5#6,7,8#6", "colorlist": [0, 0, 1, 0, 0]},
                     {"id": 11, "list": "5#7", "colorlist": [1]}],
      "rvshopchain": [{"id": 1, "chain": [10, 11]}],
      "global": [{"RVShopOpenLevel": 0}],
      "control": [{"user_type": 100, "order": 1, "rvshop_chains": "1"}]})"));
    AdSubSystem::Instance()->UpdateRVShopState();
    // With a video ready the open rows show their watch button. Without one they show the loading
    // button, and the test would find no watch buttons to sample.
    AdSubSystem::Instance()->rvReady = true;
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    RewardTest::TearDown();
  }
  // The file name starts with the locale and ends with the view, so the five languages and two
  // views don't overwrite each other. The text check comes last and works on the window's objects,
  // not on the picture.
  void Shoot(UIWindow* window, const std::string& view) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kW, kH);
    EXPECT_TRUE(halvory::testing::SaveScreenPng(
        shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + GetParam() + "-UIRVShop-" + view + ".png"));
    halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_P(SdlRVShopDrawTest, BothViewsKeepTheirTextsInsideTheirShapes) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto& ad = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->AdData();
  // Claim index 1 puts the first list partway through, so the window has steps still to come and
  // therefore locked buttons to look at.
  ad.SetCurRVShopListClaimIndex(1);
  UIWindow* window = M().OpenWindow(UINameConst::UIRVShop);
  ASSERT_NE(window, nullptr);
  RunSeconds(1.0f);
  Shoot(window, "list");
  // The watch buttons are drawn as buttons in their green, beside their label too, and a locked one's lock is
  // a padlock, not a filled square.
  const std::string items = "Root/NextRewardMiddleGroup/Viewport/Content/";
  const auto view = halvory::testing::ScreenRect(window->transform()->Find("Root/NextRewardMiddleGroup/Viewport"));
  int locks = 0;
  for (engine::Transform* item : window->transform()->Find(items)->children()) {
    engine::Transform* watch = item->Find("ButtonWatch/Root");
    if (!watch || !watch->gameObject()->activeInHierarchy()) continue;
    const auto r = halvory::testing::ScreenRect(watch);
    // A row cut off by the viewport's lower or upper edge is skipped, since the sampled pixel
    // could belong to whatever covers it.
    if (r[1] < view[1] || r[3] > view[3]) continue;  // scrolled out of the view
    // The sample lies 22% in from the left and 85% up, inside the button but away from its centre.
    // For a button from (100, 200) to (300, 260) that is x = 144 and y = 251, which is pixel row
    // 960 - 1 - 251 = 708.
    const engine::Color32 side = screen.At(static_cast<int>(r[0] + 0.22f * (r[2] - r[0])), kH - 1 - static_cast<int>(r[1] + 0.85f * (r[3] - r[1])));
    EXPECT_TRUE(screen.Near(side, engine::Color32(0x3C, 0xB0, 0x43, 255), 40)) << item->gameObject()->name << ": " << side;
    engine::Transform* lock = item->Find("ButtonWatch/Root/UILock");
    if (!lock || !lock->gameObject()->activeInHierarchy()) continue;
    ++locks;
    const auto l = halvory::testing::ScreenRect(lock);
    const auto [lx, ly] = halvory::testing::RectCentrePixel(lock, kH);
    // One pixel in from the left edge and one down from the top: a lock whose top is at y = 500 is
    // read at row 960 - 1 - 500 + 1 = 460.
    const engine::Color32 corner = screen.At(static_cast<int>(l[0]) + 1, kH - 1 - static_cast<int>(l[3]) + 1);
    // A filled square has the same colour in its corner as in its centre, while a padlock shape
    // leaves the corner to what is behind it.
    EXPECT_FALSE(screen.Near(corner, screen.At(lx, ly), 24)) << item->gameObject()->name << "'s lock is a plain square";
  }
  // The loop skips rows without a visible lock, so without this count it could pass having checked
  // nothing.
  EXPECT_GT(locks, 0) << "no locked row to look at";
  M().CloseWindow(UINameConst::UIRVShop, true);
  RunSeconds(1.0f);
  // Index 2 is one past the chain's two lists. It is set while the window is closed, so that the
  // next opening builds the finished view.
  ad.SetCurRVShopListIndex(2);
  window = M().OpenWindow(UINameConst::UIRVShop);
  ASSERT_NE(window, nullptr);
  RunSeconds(1.0f);
  Shoot(window, "finished");
}

// The parameter doubles as the test's name suffix. Googletest accepts only letters, digits and
// underscores there, so a locale code with a hyphen would need converting.
INSTANTIATE_TEST_SUITE_P(Languages, SdlRVShopDrawTest, ::testing::Values("en", "de", "fr", "pt", "es"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ui_testing
