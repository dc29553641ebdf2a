// The test store's panel as the desktop back end draws it off-screen over a purchase: its texts inside their
// buttons, each localised and standing out from what is under it, kept as a PNG file in the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "app/BoardPixels.h"
#include "app/TextContrast.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "framework/core/UINameConst.h"
#include "monetisation/IapDataConfigManager.h"
#include "sdk/store/DesktopTestStore.h"
#include "services/LocalizationManager.h"
#include "support/LocaleTesting.h"
#include "ui/RewardTesting.h"

namespace {

// Starts a purchase in the desktop test store and examines the panel it puts up, once in English
// and once in German. The fixture starts and stops the off-screen back end, and the test makes its
// own screen object to draw and read with. The store needs its config, its listener and its
// product list before a purchase can begin. In each round the purchase opens the panel, the texts
// and their contrast are checked, a picture is saved and the back key cancels, which leaves the
// store free for the next round.
constexpr int kWidth = 540, kHeight = 960;

class SdlTestStorePanelScreenshotTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    engine::testing::SdlOffscreen::Start(kWidth, kHeight);
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    RewardTest::TearDown();
  }
};

// The least a store listener can be. The test cancels its purchases, so nothing here has to record
// or grant anything; the methods exist because the interface asks for them.
struct Listener : IStoreListener {
  void OnInitialized() override {}
  void OnInitializeFailed(InitializationFailureReason, const std::string&) override {}
  PurchaseProcessingResult ProcessPurchase(const IAPProductInfo&) override { return PurchaseProcessingResult::Complete; }
  void OnPurchaseFailed(const IAPProductInfo&, PurchaseFailureReason) override {}
  void OnDeferred(const IAPProductInfo&) override {}
};

// The panel titles the pack as the game's shops name it, in the player's language, never by its product id.
TEST_F(SdlTestStorePanelScreenshotTest, ThePanelShowsThePacksTitleItsPriceAndThreeLocalisedButtons) {
  engine::testing::SdlOffscreen screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ok()) << screen.error();
  halvory::testing::LoadShippedLocaleTables();
  // The store gets a folder of its own under the system's temporary directory, which keeps the
  // test apart from a real desktop store folder. It is removed again at the end of the test.
  const std::string folder = (std::filesystem::temp_directory_path() / "panel-store").string();
  auto store = std::make_shared<QuenlowSDK::DesktopTestStore>(folder);
  IStoreService::Use(store);
  // Held in a local so that the listener lives as long as the purchases below.
  auto listener = std::make_shared<Listener>();
  // The config ties the product id to a pack of 100 of item 101. The panel's title is expected to
  // come from the game's texts for that pack, so the id alone would not be enough.
  IapDataConfigManager::Instance()->InitConfigsFromText(R"({"all": [{"id": 1001, "product_id": "halvory.diamond1",
      "price": 0.99, "bundleItemList": [101], "bundleItemCountList": [100]}], "shopmain": [], "privilege": []})");
  store->Initialize(listener, {{"halvory.diamond1", StoreProductType::Consumable}});
  RunFrames(1);
  // The language and the title are plain character pointers. The comparisons below still compare
  // contents, because the other side is a string object.
  for (const auto& [language, title] : {std::pair{"en", "Handful of coins"}, std::pair{"de", "Handvoll Münzen"}}) {
    SCOPED_TRACE(language);
    // The first round may already be in its language, so the switch is made, and its success
    // demanded, only when the locale really changes.
    if (LocalizationManager::Instance()->GetCurrentLocale() != language) {
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(language));
    }
    store->InitiatePurchase("halvory.diamond1", "");
    RunSeconds(1.0f);
    auto* panel = M().GetOpenedWindowByPath(UINameConst::UITestStore);
    ASSERT_NE(panel, nullptr);
    auto product = panel->transform()->Find("Content/Product")->gameObject()->GetComponent<engine::Text>();
    ASSERT_TRUE(product);
    EXPECT_EQ(product->text(), title);
    halvory::testing::ExpectTextsInsideTheirImages(panel->gameObject());
    // FaintLabels counts in read how many labels it examined. The count must be above zero, or an
    // empty list of faint labels would prove nothing.
    size_t read = 0;
    const auto faint = halvory::testing::TextContrast(screen, kWidth, kHeight).FaintLabels(panel, read);
    EXPECT_GT(read, 0u);
    EXPECT_TRUE(faint.empty()) << faint.size() << " of " << read << " labels hard to read:"
                               << halvory::testing::TextContrast::Listed(faint);
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    // Creates the folder if it is missing and does nothing if it is there, so the second round
    // passes through unharmed.
    std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/" + language + "-test-store-panel.png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
    // The cancellation is expected at once, before another frame runs. The half second afterwards
    // lets the panel close, so that the next round finds a new one.
    PressBack();
    EXPECT_FALSE(store->Asking()) << "the back key cancels";
    RunSeconds(0.5f);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
