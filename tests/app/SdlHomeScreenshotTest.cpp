// The home screen as the desktop back end draws it off-screen for a returning player: the home page over the
// room, the room page and the settings page, kept as PNG files in the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "app/BootToBoard.h"
#include "app/SceneFsm.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "home/story/StorySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "support/InputTesting.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "economy/EnergyModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "support/InputTesting.h"
#include "ui/windows/NoticeController.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::SdlOffscreen;
using QuenlowSDK::Storage::StorageManager;

class SdlHomeScreenshotTest : public halvory::testing::BootToBoard {
 protected:
  void SetUp() override {
    BootToBoard::SetUp();
    engine::DrawList::Enable(true);
    fs::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    BootToBoard::TearDown();
  }
  static SceneType Scene() {
    return SceneFsm::mInstance ? SceneFsm::mInstance->GetCurrSceneType() : SceneType::Loading;
  }
  // A player who has won a level comes back: the boot goes home.
  UIMainGroupController* BootHome() {
    if (!engine::SceneManager::LoadScene("Boot")) return nullptr;
    for (int i = 0; i < 60 * 30 && Scene() != SceneType::MatchGame; ++i) RunFrames(1);
    if (Scene() != SceneType::MatchGame) return nullptr;
    StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(6);
    if (!StorageManager::Instance()->SaveToLocal()) return nullptr;
    NewProcessOnTheSameData();
    engine::DrawList::Enable(true);
    if (!engine::SceneManager::LoadScene("Boot")) return nullptr;
    int quiet = 0;
    for (int i = 0; i < 60 * 40 && quiet < 90; ++i) {
      RunFrames(1);
      FollowGuide();
      // The opening story this player has not seen, and its name window, skipped by the back key.
      const bool story = StorySubSystem::Instance()->IsShowing() ||
                         UIManager::Instance()->GetOpenedWindowByPath(StorySubSystem::kNameWindow);
      if (story && i % 30 == 0) engine::testing::PressKey(engine::KeyCode::Escape);
      int shown = 0;
      for (int32_t layer = 0; layer < static_cast<int32_t>(UIWindowLayer::Max); ++layer)
        for (UIWindow* w : UIManager::Instance()->LayerWindows(static_cast<UIWindowLayer>(layer)))
          shown += w && w->gameObject()->activeInHierarchy() ? 1 : 0;
      const bool home = Scene() == SceneType::Home && UIMainGroupController::Instance && !story &&
                        !GuideSubSystem::Instance()->IsRunning() && shown <= 3;
      quiet = home ? quiet + 1 : 0;
    }
    return quiet >= 90 ? UIMainGroupController::Instance.get() : nullptr;
  }
  // Draws the screen, keeps it as a PNG and returns the colour at its centre (a quarter of the width in from the
  // left: the first node's bubble sits in the middle).
  engine::Color Shoot(const std::string& name) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
    return shot.GetPixel(kWidth / 4, kHeight / 2);
  }
  void TapCentre(engine::Transform* t) {
    auto [x, y] = halvory::testing::RectCentrePixel(t, kHeight);
    engine::testing::Tap(engine::Vector2(static_cast<float>(x), static_cast<float>(kHeight - 1 - y)));
  }

  SdlOffscreen screen{kWidth, kHeight};
};

TEST_F(SdlHomeScreenshotTest, TheHomeScreenAndItsTwoSidePagesAreDrawnWithEveryTextOnItsShape) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  UIMainGroupController* home = BootHome();
  ASSERT_NE(home, nullptr) << "home was never reached";
  RunSeconds(1.0f);
  // The home page is see-through in its middle: the room's floor shows there, not an empty black screen.
  const engine::Color middle = Shoot("home-screen");
  EXPECT_GT(middle.r + middle.g + middle.b, 1.5f) << "the room is not drawn behind the home page";
  halvory::testing::ExpectTextsInsideTheirImages(home->gameObject());
  EXPECT_EQ(home->BottomSlider()->CurPage(), 1);

  TapCentre(home->transform()->Find("BottomGroup/ButtonGroup/ButtonArea"));
  RunSeconds(0.8f);
  ASSERT_EQ(home->BottomSlider()->CurPage(), 0) << "the room page button answers a tap where it is drawn";
  Shoot("home-room-page");
  ASSERT_NE(home->ChooseRoomPart(), nullptr);
  halvory::testing::ExpectTextsInsideTheirImages(home->ChooseRoomPart()->gameObject());

  TapCentre(home->transform()->Find("BottomGroup/ButtonGroup/ButtonSet"));
  RunSeconds(0.8f);
  ASSERT_EQ(home->BottomSlider()->CurPage(), 2);
  Shoot("home-settings-page");
  ASSERT_NE(home->SetPart(), nullptr);
  halvory::testing::ExpectTextsInsideTheirImages(home->SetPart()->gameObject());
}

// The notice a player gets when what they asked for needs a shipped file that does not read, over home.
TEST_F(SdlHomeScreenshotTest, TheNoticeOfAFileThatDoesNotReadShowsItsWholeText) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_NE(BootHome(), nullptr) << "home was never reached";
  NoticeController* notice = CommonUtils::OpenUnreadableDataNotice();
  ASSERT_NE(notice, nullptr);
  RunSeconds(1.0f);
  Shoot("notice-unreadable-data");
  ASSERT_TRUE(notice->DescText);
  // The description wraps inside its panel (the picture); the text is the localised one, not its key.
  EXPECT_NE(notice->DescText->text().find("cannot be read"), std::string::npos) << notice->DescText->text();
  ASSERT_TRUE(notice->TitleLabel);
  EXPECT_EQ(notice->TitleLabel->text(), "Notice");
}

// The windows a player meets at home, each kept as a picture: the top bar while lives refill, the room's
// decoration list with its chest row, and the box the back key opens. Nothing of one part lies over another.
TEST_F(SdlHomeScreenshotTest, TheTopBarTheRoomListAndTheQuitBoxAreLaidOutWithoutOverlaps) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  UIMainGroupController* home = BootHome();
  ASSERT_NE(home, nullptr) << "home was never reached";
  ASSERT_TRUE(EnergyModel::Instance()->SetEnergy(3));
  UserData::Instance()->SetRes(ResourceId::Coin, 3);
  RunSeconds(1.5f);
  Shoot("home-lives-refilling");
  auto* bar = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UICurrencyGroup);
  ASSERT_NE(bar, nullptr);
  engine::Transform* root = bar->transform()->Find("Root");
  ASSERT_NE(root, nullptr);
  halvory::testing::ExpectNoOverlap(root->Find("EnergyButton/Root/ButtonAdd"), root->Find("CoinButton/Root/Image"));
  // The lives count reads on its heart: drawn, its digit changes the pixels it lies over.
  engine::Transform* count = root->Find("EnergyButton/Root/CountText");
  ASSERT_NE(count, nullptr);
  auto drawnBox = [&] {
    RunFrames(1);
    screen.Draw(engine::DrawList::Main());
    const auto r = halvory::testing::ScreenRect(count);
    std::vector<engine::Color32> pixels;
    for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[3]); ++y)
      for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[2]); ++x) pixels.push_back(screen.At(x, kHeight - 1 - y));
    return pixels;
  };
  const auto withDigit = drawnBox();
  count->gameObject()->SetActive(false);
  const auto without = drawnBox();
  count->gameObject()->SetActive(true);
  int changed = 0;
  for (size_t i = 0; i < withDigit.size() && i < without.size(); ++i)
    changed += SdlOffscreen::Near(withDigit[i], without[i], 40) ? 0 : 1;
  EXPECT_GT(changed, 20) << "the lives count does not show on its heart";
  // The add buttons draw their plus in their picture; the bar has no text laid over an image.
  for (const char* add : {"EnergyButton/Root/ButtonAdd", "DiamondButton/Root/ButtonAdd"}) {
    auto sprite = root->Find(add)->gameObject()->GetComponent<engine::Image>()->sprite();
    EXPECT_TRUE(sprite && sprite->texture) << add << " is a plain placeholder";
  }

  auto* list = UIManager::Instance()->OpenWindow(UINameConst::UINodesPanel);
  ASSERT_NE(list, nullptr);
  RunSeconds(1.0f);
  Shoot("home-room-list");
  halvory::testing::ExpectNoOverlap(list->transform()->Find("Root/TopGroup/StarButton"), root->Find("EnergyButton"));
  halvory::testing::ExpectTextsInsideTheirImages(list->gameObject());
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunSeconds(1.0f);
  ASSERT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UINodesPanel), nullptr);

  engine::testing::PressKey(engine::KeyCode::Escape);
  RunSeconds(1.0f);
  auto* box = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIMsgBox);
  ASSERT_NE(box, nullptr) << "the back key asks to quit";
  Shoot("home-quit-box");
  halvory::testing::ExpectTextsInsideTheirImages(box->gameObject());
  engine::Transform* buttons = box->transform()->Find("GeneralPopupContent/ButtonGroup");
  ASSERT_NE(buttons, nullptr);
  EXPECT_FALSE(buttons->Find("ButtonCancel")->gameObject()->activeInHierarchy()) << "the box names OK only";
  EXPECT_TRUE(buttons->Find("ButtonOK")->gameObject()->activeInHierarchy());
}

}  // namespace
