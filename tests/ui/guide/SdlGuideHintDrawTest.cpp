// The tip windows as the desktop back end draws them off-screen, every page kept as a PNG file in the build
// folder to look at: each page's picture is a drawn scene of its own, not a flat panel, and lies on the window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/BoardPixels.h"
#include "framework/core/CoroutineManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "ui/widgets/UICustomeGuideBase.h"
#include "../WindowTesting.h"

using QuenlowSDK::Storage::StorageManager;

namespace {

constexpr int kW = 540, kH = 960;

class SdlGuideHintDrawTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Framework::CoroutineManager::Instance()->Init();
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    UIRoot::Instance();
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    WindowTest::TearDown();
  }
  // The picture's colours on a grid of points over it, each channel cut to 32 steps.
  std::vector<int> Sample(engine::Transform* picture) const {
    const auto r = halvory::testing::ScreenRect(picture);
    std::vector<int> colours;
    for (int j = 0; j < 12; ++j)
      for (int i = 0; i < 18; ++i) {
        const int x = static_cast<int>(r[0] + (i + 0.5f) / 18 * (r[2] - r[0]));
        const int y = kH - 1 - static_cast<int>(r[1] + (j + 0.5f) / 12 * (r[3] - r[1]));
        const engine::Color32 c = screen.At(x, y);
        colours.push_back((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
      }
    return colours;
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlGuideHintDrawTest, EveryTipPageShowsAPictureOfItsOwn) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  const std::vector<std::pair<std::string, int>> windows = {
      {"GuideGameHint1", 3}, {"GuideGameHint2", 1}, {"GuideGameHint3", 1}, {"GuideGameHint4", 1},
      {"GuideGameHint5", 1}, {"GuideGameHint6", 1}, {"GuideGameHint7", 1}, {"GuideGameHint8", 1},
      {"GuideGameHint9", 1}, {"GuideMissionChain", 2}, {"GuideSelectUI", 1}};
  std::set<std::vector<int>> seen;
  for (const auto& [name, pages] : windows) {
    SCOPED_TRACE(name);
    engine::Ref<UICustomeGuideBase> w = dynamic_cast<UICustomeGuideBase*>(
        M().OpenTarvelWindow("Story/" + name, UIWindowLayer::Guide, UIWindowType::PopupTip, {}));
    ASSERT_TRUE(w);
    RunSeconds(1.7f);  // its opening and a page's shortest stay
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(page);
      ASSERT_EQ(w->CurHint(), page);
      engine::Transform* picture = w->transform()->Find("Root/" + std::to_string(page) + "/Picture");
      ASSERT_NE(picture, nullptr);
      screen.Shoot("guide-hint-" + name + "-" + std::to_string(page), picture);
      const std::vector<int> colours = Sample(picture);
      EXPECT_GE(std::set<int>(colours.begin(), colours.end()).size(), 8u) << "a flat panel, not a picture";
      EXPECT_TRUE(seen.insert(colours).second) << "the same picture as another page";
      halvory::testing::ExpectNoOverlap(picture, w->transform()->Find("Root/" + std::to_string(page) + "/Text"));
      halvory::testing::ExpectNoOverlap(picture, w->transform()->Find("Root/Title"));
      w->OnNextClicked();
      RunSeconds(1.7f);
    }
    EXPECT_FALSE(w) << "the last page passed closes the window";
  }
}

}  // namespace
