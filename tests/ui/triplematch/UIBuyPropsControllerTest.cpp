// The triple-match booster buy popup: it shows the bundle and its price, buys and closes, opens the shop
// when short of coins, and every way out (close, "No, thanks", the back key) runs the opener's close action.
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/ItemModel.h"
#include "engine/ui/Text.h"
#include "framework/core/StandInCalls.h"
#include "services/CommonUtilsDifficultyText.h"
#include "services/LocalizationManager.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "triplematch/TMatchModel.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/ui/WindowTesting.h"
#include "ui/triplematch/UIBuyPropsController.h"
#include "ui/triplematch/UITMatchStoreBase.h"

namespace {
constexpr int32_t kMagnet = 50010, kCoin = 50001;

// Each test gets new storage records and a loaded item table, and the window's close action adds
// to one counter, so a test can tell both that the popup went away and how often the opener was
// told.
class UIBuyPropsControllerTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The records are created anew for each test, so the coin and magnet counts checked below
    // start at zero.
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    // The two texts compared later are set here, so the checks rest on these values and not on a
    // language table.
    LocalizationManager::Instance()->SetText("UI_item_name_magnet", "Magnet");
    LocalizationManager::Instance()->SetText("UI_tm_buyprops_no_thanks", "No, thanks");
  }
  // The item must be in the config, since the lookup is dereferenced unchecked. Two frames run
  // before the window is returned; callers still have to test it for null.
  UIBuyPropsController* Open() {
    UITMatchBuyPropsData data;
    data.inItem = *ItemModel::Instance()->GetConfigById(kMagnet);
    auto* window = UIBuyPropsController::Open(data, [this] { ++closes; });
    RunFrames(2);
    return window;
  }
  static std::string TextOf(UIWindow* w, const char* path) {
    return w->FindObj(path)->GetComponent<engine::Text>()->text();
  }
  bool IsOpen() { return M().GetOpenedWindowByPath(UIBuyPropsController::Path) != nullptr; }
  int closes = 0;
};

TEST_F(UIBuyPropsControllerTest, ItShowsTheBundleBuysItAndClosesOrOpensTheShopWhenShort) {
  auto* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(window, "Root/MiddleGroup/NumberText"), "x3");
  EXPECT_EQ(TextOf(window, "Root/ButtonGroup/BtnBuy/Button/Text"), "270");
  EXPECT_EQ(TextOf(window, "Root/BGGroup/Title"), "Magnet");
  EXPECT_EQ(TextOf(window, "Root/MiddleGroup/Text/Label"), "No, thanks");
  EXPECT_FALSE(window->FindObj("Root/ButtonGroup/BtnAd")->activeSelf());

  // The price is 270, so 269 coins is the closest balance that must still lead to the shop.
  ItemModel::Instance()->Add(kCoin, 269);
  TapAt(window, "Root/ButtonGroup/BtnBuy/Button");
  auto* shop = M().GetOpenedWindowByPath(UITMatchShopPopupController::Path);
  ASSERT_NE(shop, nullptr);
  shop->CloseWindowWithinUIMgr(true);
  RunFrames(40);
  EXPECT_TRUE(IsOpen()) << "it stays open under the shop";
  EXPECT_EQ(closes, 0);

  // 269 + 1 = 270, exactly the price: the purchase must accept an equal balance and leave 0 coins.
  ItemModel::Instance()->Add(kCoin, 1);
  TapAt(window, "Root/ButtonGroup/BtnBuy/Button");
  RunFrames(30);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kMagnet), 3);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 0);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(closes, 1);
}

// The title takes the material of the main level's difficulty as the window opens; each difficulty names its own.
TEST_F(UIBuyPropsControllerTest, TheTitleTakesTheMaterialOfTheMainLevelsDifficulty) {
  auto* window = Open();
  ASSERT_NE(window, nullptr);
  auto title = window->FindObj("Root/BGGroup/Title")->GetComponent<LocalizeTextMeshProUGUI>();
  ASSERT_TRUE(title);
  auto* model = TMatchModel::Instance();
  // The material table starts at the first difficulty, so value 1 reads entry 0. The difficulty
  // must be at least 1, because 0 - 1 would wrap in size_t.
  const auto difficulty = static_cast<size_t>(model->GetDifficulty(model->GetMainLevel()));
  EXPECT_EQ(title->m_Matrial, CommonUtils::TMatchTextEndNameByDifficulty[difficulty - 1]);
  const std::pair<TMatchDifficulty, const char*> cases[] = {{TMatchDifficulty::Hard, "Shadow Puper"},
                                                            {TMatchDifficulty::Demon, "Shadow Red"},
                                                            {TMatchDifficulty::Normal, "Shadow Blue"}};
  // Each step asks for a material other than the one just set, so a call that did nothing would
  // fail at Demon and at Normal.
  for (const auto& [level, material] : cases) {
    CommonUtils::TMatchRefreshTextByDifficulty(title.get(), level);
    EXPECT_EQ(title->m_Matrial, material);
  }
  // A missing title must be tolerated.
  CommonUtils::TMatchRefreshTextByDifficulty(nullptr, TMatchDifficulty::Demon);
  EXPECT_EQ(TextOf(window, "Root/BGGroup/Title"), "Magnet") << "the text stays";
}

TEST_F(UIBuyPropsControllerTest, EveryWayOutRunsTheOpenersCloseAction) {
  for (const char* way : {"Root/BGGroup/CloseButton", "Root/MiddleGroup/Text", "back"}) {
    SCOPED_TRACE(way);
    // The counter is never reset between the three passes, so each pass compares with its own
    // starting value.
    int before = closes;
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    // "back" is no object path; it stands for calling the window's own back handler, which must
    // also report the key as handled.
    if (std::string(way) == "back")
      EXPECT_TRUE(window->OnBack());
    else
      TapAt(window, way);
    RunFrames(30);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(closes, before + 1);
    // Leaving must not buy: the count stays 0 through all three passes.
    EXPECT_EQ(ItemModel::Instance()->GetNum(kMagnet), 0);
  }
}
}  // namespace
