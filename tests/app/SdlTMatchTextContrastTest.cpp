// The triple-match labels a player reads over pictures and panels, drawn off-screen at the window's size: each
// text's strokes stand out from what is drawn under them as far as a reader needs (3:1 for large type on the
// screen, 4.5:1 for smaller), overlays drawn over them counted, and the shop's close cross stands out from its disc.
#include <gtest/gtest.h>

#include "app/UISubSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/hub/TMatchLevelConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetisation/IapDataConfigManager.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTMatch.h"
#include "tests/app/BoardPixels.h"
#include "tests/ui/WindowTesting.h"
#include "triplematch/TMatchModel.h"
#include "ui/triplematch/UILevelPreparationController.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/triplematch/UITMatchStoreBase.h"

namespace {

constexpr int kW = 720, kH = 1280;

using halvory::testing::Luminance;

class SdlTMatchTextContrastTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    LocaleConfigManager::Instance()->InitConfigs();
    engine::testing::SdlOffscreen::Start(kW, kH);
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    WindowTest::TearDown();
  }
  std::vector<engine::Color32> Band(const std::array<float, 4>& r) {
    std::vector<engine::Color32> out;
    const int x0 = std::max(0, static_cast<int>(r[0])), x1 = std::min(kW, static_cast<int>(r[2]));
    const int y0 = std::max(0, kH - static_cast<int>(r[3])), y1 = std::min(kH, kH - static_cast<int>(r[1]));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(screen.At(x, y));
    return out;
  }
  // The strongest contrast between a pixel of the text's box drawn with its words and without them.
  double StrokeContrast(engine::Text* text) {
    const auto box = halvory::testing::ScreenRect(text->transform());
    engine::DrawList::Main().Build();
    screen.Draw(engine::DrawList::Main());
    const auto with = Band(box);
    const engine::Color colour = text->color();
    text->SetColor(engine::Color(colour.r, colour.g, colour.b, 0.0f));
    engine::DrawList::Main().Build();
    screen.Draw(engine::DrawList::Main());
    const auto without = Band(box);
    text->SetColor(colour);
    double best = 1.0;
    for (size_t k = 0; k < with.size() && k < without.size(); ++k) {
      const double a = Luminance(with[k]), b = Luminance(without[k]);
      best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    return best;
  }
  void ExpectReadable(UIWindow* window, const std::string& path, const std::string& words = {}) {
    SCOPED_TRACE(window->WindowName() + " " + path);
    auto* node = window->FindObj(path);
    ASSERT_NE(node, nullptr);
    for (auto* t = node->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
    auto text = node->GetComponent<engine::Text>();
    ASSERT_TRUE(text);
    if (!words.empty()) text->SetText(words);
    RunFrames(1);
    const auto box = halvory::testing::ScreenRect(text->transform());
    const float onScreen = text->fontSizeUsedForBestFit() * (box[2] - box[0]) / text->rectTransform()->rect().width;
    const double needed = onScreen >= 24.0f ? 3.0 : 4.5;
    EXPECT_GE(StrokeContrast(text.get()), needed) << "\"" << text->text() << "\" at " << onScreen << " px";
  }
  static QuenlowSDK::Storage::StorageTMatch* Record() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
  }
  engine::testing::SdlOffscreen screen{kW, kH};
};

TEST_F(SdlTMatchTextContrastTest, TheLobbyPreparationHelpAndShopLabelsStandOutFromWhatIsUnderThem) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  Record()->SetMainLevel(40);
  Record()->GlodenHatter().SetWinningStreakCnt(2);
  auto* root = UITMatchRootController::Open();
  RunSeconds(0.6f);
  ASSERT_NE(root, nullptr);
  ExpectReadable(root, "Root/ButtonBack/Text");
  ExpectReadable(root, "Root/WeekChallengeGroup/Play/TaskSlider/RewardGroup/NumberText", "x50");
  auto* prep = UILevelPreparationController::Open();
  RunSeconds(0.6f);
  ASSERT_NE(prep, nullptr);
  ExpectReadable(prep, "Root/Root1/Layout/Root2/InsideGroup/Item1/Label");
  auto* help = UITMatchGoldenHatterHelp::Open();
  RunSeconds(0.6f);
  ASSERT_NE(help, nullptr);
  // The stage reached glows: its label and counts read over the glow.
  ExpectReadable(help, "Root/InsideGroup/InsideGroup/Item1/Label");
  ExpectReadable(help, "Root/InsideGroup/InsideGroup/Item1/Prop1/NumberText");
  ExpectReadable(help, "Root/InsideGroup/InsideGroup/Item2/Prop1/NumberText");
  UISubSystem::WindowsBack();
  RunSeconds(0.8f);
  UISubSystem::WindowsBack();
  RunSeconds(0.8f);

  IapDataConfigManager::Instance()->InitConfigs();
  TMatchLevelConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);  // the shipped shop rows
  auto* shop = UITMatchStoreController::Open();
  RunSeconds(0.6f);
  ASSERT_NE(shop, nullptr);
  // Each pack's first booster count, the list moved to bring the pack to the middle of the screen.
  size_t packs = 0;
  auto* list = static_cast<engine::RectTransform*>(shop->content->transform());
  for (const auto& view : shop->shopPackItemViews) {
    auto* slot = view->Node()->transform()->Find("Root/ItemsGroup/Items/Item1/NumberText");
    if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
    auto* card = static_cast<engine::RectTransform*>(view->Node()->transform());
    const auto r = halvory::testing::ScreenRect(card);
    const float perUnit = (r[3] - r[1]) / card->rect().height;
    const auto at = list->anchoredPosition();
    list->SetAnchoredPosition(engine::Vector2(at.x, at.y + (kH / 2.0f - (r[1] + r[3]) / 2) / perUnit));
    ++packs;
    auto text = slot->gameObject()->GetComponent<engine::Text>();
    EXPECT_GE(StrokeContrast(text.get()), 4.5) << view->Node()->name << " \"" << text->text() << "\"";
  }
  EXPECT_GE(packs, 2u) << "the shop sells packs on both cards";
  // The close cross against its disc: the centre against a point of the disc between two arms.
  const auto close = halvory::testing::ScreenRect(shop->FindObj("Root/CloseButton")->transform());
  engine::DrawList::Main().Build();
  screen.Draw(engine::DrawList::Main());
  const int cx = static_cast<int>((close[0] + close[2]) / 2), cy = kH - static_cast<int>((close[1] + close[3]) / 2);
  const int rimY = kH - static_cast<int>(close[3] - (close[3] - close[1]) * 0.2f);
  const double a = Luminance(screen.At(cx, cy)), b = Luminance(screen.At(cx, rimY));
  EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 3.0) << "the close cross melts into its disc";
}

}  // namespace
