// The triple-match pass's windows as the desktop back end draws them off-screen, kept as PNG files in the build
// folder to look at: the reward track with its level badges and slots, the purchase window, the box reward.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "tests/monetisation/PassTesting.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/passes/UIRewardCell.h"

namespace {

// The screen, the saved texture and the pixel lookup share this size and have to agree.
constexpr int kW = 360, kH = 640;

// Each test opens windows, lets them settle, then saves a picture and checks what can be measured:
// a colour, or texts staying within their images.
class SdlBattlePassDrawTest : public pass_testing::PassTest {
 protected:
  void SetUp() override {
    PassTest::SetUp();
    screen.Start();
  }
  void TearDown() override {
    // The screen stops before the base fixture is torn down, the reverse of the order in SetUp.
    halvory::testing::ShotScreen::Stop();
    PassTest::TearDown();
  }
  // Draws the current frame, saves it under the given name and returns the pixel at the centre of
  // `at`. With a null `at` only the picture is kept and the colour returned is a default one.
  engine::Color32 Shoot(const std::string& name, engine::Transform* at) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kW, kH);
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png"));
    if (!at) return {};
    auto [x, y] = halvory::testing::RectCentrePixel(at, kH);
    return screen.At(x, y);
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlBattlePassDrawTest, TheTrackThePurchaseAndTheBoxShowTheirParts) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  SetPoints(25, 0);
  store = monetisation_testing::ScriptedStore::Install({"halvory.tm.goldpass1"});
  auto* w = UIBattlePassMainController::Open();
  ASSERT_NE(w, nullptr);
  // Long enough for the opening to play its points, so the picture shows the settled track.
  RunSeconds(5.0f);
  const engine::Color32 gold = Shoot("battlepass-main", w->buyButton->transform());
  // Gold needs red well above blue: 250 against 180 passes, an even grey fails. The sum is made in
  // int, so a high blue can't wrap round.
  EXPECT_GT(gold.r, gold.b + 60) << "the golden offer";
  halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());

  auto* buy = UIBattlePassBuyController::Open(nullptr);
  ASSERT_NE(buy, nullptr);
  RunSeconds(0.6f);
  Shoot("battlepass-buy", nullptr);
  halvory::testing::ExpectTextsInsideTheirImages(buy->gameObject());
  PressBack();
  RunSeconds(0.6f);

  // The box is opened straight from a handmade parameter, so no level has to be claimed first.
  auto param = std::make_shared<TMBattlePassRewardViewParam>();
  param->itemDatas = {{50001, 40}, {50014, 1}, {50015, 1}, {50021, 1}, {50010, 2}};
  param->boxType = 3;
  auto* box = UIBattlePassRewardController::Open(param);
  ASSERT_NE(box, nullptr);
  RunSeconds(0.6f);
  Shoot("battlepass-box", nullptr);
  halvory::testing::ExpectTextsInsideTheirImages(box->gameObject());
}

TEST_F(SdlBattlePassDrawTest, TheHomePassTrackThePurchaseAndTheHelpShowTheirParts) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // The main configs are loaded before the home table, as in the home window tests.
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  auto* home = HVBattlePass::Model::Instance();
  ASSERT_TRUE(home->LoadConfig(pass_testing::kHomeTable));
  home->GetData()->SetCollectPoint(25);
  // Opened directly rather than through OpenMainWindow, so no callback has to be registered.
  auto* w = UIHVBattlePassMainController::Open();
  ASSERT_NE(w, nullptr);
  RunSeconds(5.0f);
  const engine::Color32 gold = Shoot("homepass-main", w->buyButton->transform());
  EXPECT_GT(gold.r, gold.b + 60) << "the golden offer";
  halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());

  auto* buy = UIHVBattlePassBuyController::Open();
  ASSERT_NE(buy, nullptr);
  RunSeconds(0.6f);
  Shoot("homepass-buy", nullptr);
  halvory::testing::ExpectTextsInsideTheirImages(buy->gameObject());
  // The purchase window is closed first, to keep it out of the help picture.
  PressBack();
  RunSeconds(0.6f);
  auto* help = UIHVBattlePassHelpController::Open();
  ASSERT_NE(help, nullptr);
  RunSeconds(0.6f);
  Shoot("homepass-help", nullptr);
  halvory::testing::ExpectTextsInsideTheirImages(help->gameObject());
}

}  // namespace
