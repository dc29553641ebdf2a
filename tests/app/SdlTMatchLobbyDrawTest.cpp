// The triple-match lobby as the desktop back end draws it off-screen: the lobby scene's sky behind the lobby
// window, and the play button drawn where a tap finds it.
#include <gtest/gtest.h>

#include "economy/ItemModel.h"
#include "services/LocaleConfigManager.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/app/BoardPixels.h"
#include "tests/ui/WindowTesting.h"
#include "triplematch/TMatchLobbySystem.h"
#include "triplematch/TMatchModel.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/triplematch/UILevelPreparationController.h"
#include "ui/triplematch/UIOutLivesController.h"
#include "ui/triplematch/UITMatchGetRewardView.h"
#include "ui/triplematch/UITMatchRootController.h"

#include <cstdio>
#include <functional>
#include <filesystem>

namespace {

// Draws the lobby and the windows opened over it into a 360 by 640 picture, then checks them by
// pixel colour, by label text or by where their rectangles lie. The fixture loads storage, items
// and the mode's model before a test opens a window. A test then opens its windows, lets time run
// so they can settle, and draws. The tests that keep a picture build the draw list and draw it
// before they save. Pixel rows count down from the top, while screen rectangles run left, bottom,
// right, top with y upwards.
constexpr int kW = 360, kH = 640;

class SdlTMatchLobbyDrawTest : public ui_testing::WindowTest {
 protected:
  // The base fixture comes first, then the storage records, the item table and the mode's model,
  // so a test body can open windows at once.
  void SetUp() override {
    WindowTest::SetUp();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    engine::testing::SdlOffscreen::Start(kW, kH);
  }
  // Undoes the setup in reverse: the off-screen back end stops before the base fixture is taken
  // down.
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    WindowTest::TearDown();
  }
  // Built with the fixture, so it exists before SetUp runs; each test asks ok() first and ends
  // there if it failed.
  engine::testing::SdlOffscreen screen{kW, kH};
};

TEST_F(SdlTMatchLobbyDrawTest, TheLobbySceneAndItsPlayButtonAreDrawn) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto lobby = TMatchLobbySystem::CreateTMatchLobbySystem();
  lobby->Enter();
  ASSERT_NE(lobby->lobby(), nullptr);
  auto* root = UITMatchRootController::Open();
  ASSERT_NE(root, nullptr);
  RunSeconds(0.6f);
  screen.Draw(engine::DrawList::Main());
  // Behind the window's buttons the lobby shows a landscape, not a flat colour: a sky that deepens upwards
  // over green hills.
  const auto sky = screen.At(kW / 2, kH / 10), lowSky = screen.At(kW / 2, kH / 2), hill = screen.At(kW / 20, kH * 19 / 20);
  // The margins compare channels instead of fixing exact colours: with red at 100, blue must be at
  // least 141.
  EXPECT_GT(sky.b, sky.r + 40) << "a blue sky above";
  // The channel sum stands for brightness; 30 more in the sum is about 10 a channel.
  EXPECT_GT(lowSky.r + lowSky.g + lowSky.b, sky.r + sky.g + sky.b + 30) << "the sky is lighter lower down";
  EXPECT_GT(hill.g, hill.b + 20) << "green hills below";
  // The height turns the button's upward y into a picture row, so the colour is read at the
  // button's own centre.
  auto [x, y] = halvory::testing::RectCentrePixel(root->FindObj("Root/LevelButton/PlayButton")->transform(), kH);
  auto play = screen.At(x, y);
  EXPECT_GT(play.g, play.r + 30) << "the play button is drawn green where it is";
  lobby->Exit(false);
}

// The star chest's reward window, kept as a picture: each reward's picture with its amount under it.
TEST_F(SdlTMatchLobbyDrawTest, TheChestRewardWindowShowsEachRewardWithItsAmount) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  LocaleConfigManager::Instance()->InitConfigs();
  auto param = std::make_shared<TMatchGetRewardParam>();
  // Pairs of item id and amount; their order decides which slot must show which amount below.
  param->itemDatas = {{50001, 120}, {50010, 2}, {50014, 1}};
  param->fly = false;
  auto* view = UITMatchGetStarsRewardView::Open(param);
  ASSERT_NE(view, nullptr);
  RunSeconds(1.0f);
  // Three rewards are expected in the odd-numbered slots, in the order given: 120 in the first, 2
  // in the third, 1 in the fifth.
  const char* shown[] = {"UICommonItem1", "UICommonItem3", "UICommonItem5"};
  const char* amounts[] = {"120", "2", "1"};
  for (int i = 0; i < 3; ++i) {
    auto* t = view->transform()->Find(std::string("Root/RewardGroup/Root/") + shown[i] + "/NumberText");
    ASSERT_NE(t, nullptr) << shown[i];
    EXPECT_TRUE(t->gameObject()->activeInHierarchy()) << shown[i];
    EXPECT_EQ(t->gameObject()->GetComponent<engine::Text>()->text(), amounts[i]) << shown[i];
  }
  engine::DrawList::Main().Build();
  screen.Draw(engine::DrawList::Main());
  // Makes missing parent folders too, and does nothing when the folder is already there.
  std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  engine::Texture2D shot(kW, kH);
  const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/tmatch-chest-reward.png";
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
  std::printf("screenshot: %s\n", path.c_str());
}

// The pass's golden ticket bought in the lobby: its reward window's "Tap to continue" stands clear of the
// lobby's level and Play, kept as a picture.
TEST_F(SdlTMatchLobbyDrawTest, TheGoldenTicketsTapHintStandsClearOfTheLobbysLevel) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  LocaleConfigManager::Instance()->InitConfigs();
  auto lobby = TMatchLobbySystem::CreateTMatchLobbySystem();
  lobby->Enter();
  auto* root = UITMatchRootController::Open();
  ASSERT_NE(root, nullptr);
  RunSeconds(0.6f);
  // Opened while the lobby window stays open, so both can be measured in the same screen space.
  UIWindow* reward = UIBattlePassBuyRewardController::Open();
  ASSERT_NE(reward, nullptr);
  RunSeconds(1.0f);
  engine::DrawList::Main().Build();
  screen.Draw(engine::DrawList::Main());
  engine::Texture2D shot(kW, kH);
  const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/tmatch-golden-ticket-reward.png";
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
  std::printf("screenshot: %s\n", path.c_str());
  // The hint is checked against the level's text and the button separately, so a failure in one
  // does not hide the other.
  for (const char* part : {"Root/LevelButton/LevelText", "Root/LevelButton/PlayButton"})
    halvory::testing::ExpectNoOverlap(reward->transform()->Find("Root/Tap"), root->transform()->Find(part));
  lobby->Exit(false);
}

// The pop-ups the level preparation opens over itself show one close cross, their own over the
// preparation's; kept as pictures.
TEST_F(SdlTMatchLobbyDrawTest, APopUpOverTheLevelPreparationShowsOneCloseCross) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  LocaleConfigManager::Instance()->InitConfigs();
  auto lobby = TMatchLobbySystem::CreateTMatchLobbySystem();
  lobby->Enter();
  ASSERT_NE(UITMatchRootController::Open(), nullptr);
  auto* prep = UILevelPreparationController::Open();
  ASSERT_NE(prep, nullptr);
  RunSeconds(0.6f);
  // The name goes into the picture's file name and the failure messages; the cross is a path
  // inside the pop-up, since the two windows keep theirs in different places.
  struct Over {
    const char* name;
    std::function<UIWindow*()> open;
    const char* cross;
  };
  for (const Over& over : {Over{"help", [] { return static_cast<UIWindow*>(UITMatchGoldenHatterHelp::Open()); }, "Root/BGGroup/CloseButton"},
                           Over{"out-of-lives", [] { return static_cast<UIWindow*>(UIOutLivesController::Open()); }, "Root/CloseButton"}}) {
    UIWindow* popup = over.open();
    ASSERT_NE(popup, nullptr) << over.name;
    RunSeconds(1.0f);
    engine::DrawList::Main().Build();
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kW, kH);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/tmatch-preparation-" + over.name + ".png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
    // The preparation is still open underneath, so its cross has a rectangle to measure even when
    // covered.
    const auto below = halvory::testing::ScreenRect(prep->transform()->Find("Root/Root1/BGGroup/CloseButton"));
    const auto top = halvory::testing::ScreenRect(popup->transform()->Find(over.cross));
    // The lower cross must lie within the upper one, give or take a pixel a side: if the upper
    // starts at x 300, the lower may start at 299 but not at 298.
    EXPECT_TRUE(below[0] >= top[0] - 1 && below[1] >= top[1] - 1 && below[2] <= top[2] + 1 && below[3] <= top[3] + 1)
        << over.name << " leaves the preparation's cross beside its own";
    // Closed and given time to go before the next round, so the second pop-up opens over the
    // preparation and not over the first.
    UIManager::Instance()->CloseWindow(popup->WindowName(), true);
    RunSeconds(0.6f);
  }
  lobby->Exit(false);
}

}  // namespace
